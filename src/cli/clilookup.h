// What the commands that work on a database share: the connection options
// (--db, --user, --password). Reports and periods named on the command line
// are found through the shared look-ups (ReportByName, PeriodByName).
#pragma once

#include "db/connection.h"

namespace nolt {

class CliArgs;

// --db (required), --user (SYSDBA when absent) and --password.
db::ConnectionParams cliConnectionParams(CliArgs& args);

} // namespace nolt
