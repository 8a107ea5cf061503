// Integer attributes of definition documents and template descriptors are
// texts; this reads them the way the program always has.
#pragma once

#include <QString>

namespace nolt {

// The trimmed text as an integer; anything else raises TReportDefError
// "'<text>' is not a valid integer value".
int IntegerFromText(const QString& text);

} // namespace nolt
