// Path macros of stored template paths: "%app_path%" stands for the running
// program's folder, "%db_path%" for the data folder, so that a template path
// survives moving the installation or the data to another place.
#pragma once

#include <QString>

namespace nolt {

struct PathMacroFolders {
    QString appFolder;   // the executable's folder, without trailing separator
    QString dataFolder;  // the data folder, without trailing separator; may be empty
    // The folders of this process: the executable's folder and GetDataFolder().
    static PathMacroFolders current(const QString& dataFolder);
};

// Replaces the first "%app_path%" by the program folder with a trailing
// separator, then the first "%db_path%" by the data folder with a trailing
// separator (or by nothing when there is no data folder). Case-sensitive.
QString ExpandPathMacros(const QString& path, const PathMacroFolders& folders);

// Replaces the program folder by "%app_path%" when the path begins with it
// (as whole segments), else the data folder by "%db_path%" likewise.
// Case-sensitive; a path under neither folder comes back unchanged.
QString CollapsePathMacros(const QString& path, const PathMacroFolders& folders);

} // namespace nolt
