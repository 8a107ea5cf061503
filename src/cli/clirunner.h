// Runs one invocation of nolt2005-cli: picks the command, reports errors.
#pragma once

#include <QStringList>

namespace nolt {

// args: the arguments after the program name. Returns the exit code:
// 0 success, 1 the command failed, 2 the command line was not understood.
int runCli(const QStringList &args);

} // namespace nolt
