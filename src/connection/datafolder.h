// GetDataFolder: the folder of the database list and the settings file, from
// the "DataFolder" setting of the user, then of the system, then the program's
// own folder when the list file lies there; empty means the current directory.
#pragma once

#include <QString>

namespace nolt {

// Looked up anew at every call. A non-empty result ends in "/".
QString GetDataFolder();
// The same with the program folder given (tests, and callers that know it).
QString GetDataFolder(const QString& programFolder);

} // namespace nolt
