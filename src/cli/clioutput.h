// Writing the tool's messages: UTF-8 on stdout and stderr, whatever the locale.
#pragma once

#include <QString>

namespace nolt {

// Writes text and a line end to standard output.
void cliOut(const QString &text);
// Writes text and a line end to standard error.
void cliErr(const QString &text);

} // namespace nolt
