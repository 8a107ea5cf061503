// GetDataFolder: the folder of the database list and the settings file, from
// the "DataFolder" setting of the user, then of the system, then the program's
// own folder when the list file lies there. An installed program (one whose
// desktop entry lies in the data folder beside its bin folder) then keeps the
// list in the user's XDG data folder and the settings in the XDG config
// folder; a program run from its build folder uses the current directory.
#pragma once

#include <QString>

namespace nolt {

// Where the database list and the settings file live. Non-empty folders end in
// "/"; empty means the current directory.
struct TDataFolders {
    QString data;     // the database list; also what "%db_path%" means
    QString settings; // "FormSettings.xml"
};

// Looked up anew at every call; the XDG folders are created when chosen.
TDataFolders GetDataFolders(const QString& programFolder);
TDataFolders GetDataFolders();

// The data folder alone.
QString GetDataFolder();
QString GetDataFolder(const QString& programFolder);

// True when programFolder is the bin folder of an installed tree.
bool IsInstalledProgramFolder(const QString& programFolder);

} // namespace nolt
