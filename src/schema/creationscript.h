// The text of the creation script create.sql, compiled into the library.
#pragma once

#include <QString>

namespace nolt {

// The script as UTF-8 text, exactly as create.sql holds it.
const char *creationScriptText();

// The script as a string, ready for the script runner.
QString CreationScript();

} // namespace nolt
