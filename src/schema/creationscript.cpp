// The creation script as a string; its text is generated from create.sql.
#include "schema/creationscript.h"

namespace nolt {

QString CreationScript()
{
    return QString::fromUtf8(creationScriptText());
}

} // namespace nolt
