// The table of commands. Adding one: write cmd_<name>.cpp with a function
// "int nolt::runXxx(CliArgs &args)" and add one line to the list below.
#include "cli/clicommand.h"

#include "cli/cliargs.h"

// Function, name, options, summary.
#define NOLT_CLI_COMMANDS(X)                                                 \
    X(runBackup, "backup", "--db DB --file FILE.fbk [--user U] [--password P] [--log]", \
      "back the database up through the server's service manager")         \
    X(runRestore, "restore", "--file FILE.fbk --db DB [--replace] [--user U] [--password P] [--log]", \
      "restore a backup into a new database, or over DB with --replace")   \
    X(runCells, "cells", "FILE [--sheet NAME] [--reader native|automation]", \
      "print a workbook's cells (.xls, .xlsx, .ods) as the reader sees them") \
    X(runAutoTranspose, "auto-transpose",                                    \
      "--db DB --report NAME --period NAME --sheet NAME --column CODE "     \
      "[--divisions CODE,...] --out FILE",                                   \
      "one sheet column transposed: a row per file, a column per cell (.csv, .xlsx, .ods, .pdf)") \
    X(runColumnInquiry, "column-inquiry",                                    \
      "--db DB --report NAME --period NAME --sheet NAME --inquiry NAME --out FILE", \
      "fill a column inquiry's template: the column side by side for every file") \
    X(runCreateDb, "create-db", "--db FILE [--user U] [--password P]",       \
      "create a new, empty database file")                                 \
    X(runConsolidate, "consolidate",                                         \
      "--db DB --report NAME --period NAME [--template FILE] --out FILE "    \
      "[--override-formulas]",                                               \
      "fill the consolidation template with a period's sums, save to FILE") \
    X(runDeleteReport, "delete-report", "--db DB --report NAME [--data-only]", \
      "delete a report with everything of it, or only its collected data") \
    X(runDemo, "demo", "DIR",                                                \
      "write a realistic sample (templates, workbooks, database) into DIR")  \
    X(runImport, "import",                                                   \
      "--db DB (--xml FILE | --template FILE --name NAME [--description TEXT]) " \
      "[--add-to-existing] [--reader native|automation]",                    \
      "import a report definition (XML document or template workbook)")     \
    X(runIntake, "intake",                                                   \
      "--db DB --report NAME --period NAME --dir DIR [--reader native|automation] " \
      "[--overwrite] [--overwrite-period] [--mode position|regex|content|name] " \
      "[--position N] [--regex EXPR] [--mask MASK]",                         \
      "take a folder of division workbooks (.xls, .xlsx, .ods, .zip) into the database") \
    X(runPivot, "pivot",                                                     \
      "--db DB --report NAME --period NAME [--sheet NAME | --table NAME] "    \
      "--rows FIELD,... "                                                    \
      "[--columns FIELD,...] [--measure sum|count|min|max|avg] "             \
      "[--layout SAVED-INQUIRY] [--save-as NAME] --out FILE",                \
      "pivot a sheet's values (or a user table) into .csv, .xlsx, .ods, .pdf") \
    X(runStatus, "status", "--db DB --report NAME --period NAME",            \
      "list the divisions and whether each has submitted (Да/Не)")          \
    X(runTableCreate, "table-create", "--db DB --report NAME --definition FILE", \
      "define and create the user tables a JSON document describes")         \
    X(runTableRows, "table-rows",                                            \
      "--db DB --report NAME --period NAME --table NAME [--division CODE] [--csv FILE]", \
      "list a user table's rows (division first; tab-separated or CSV)")     \
    X(runUpgradeDb, "upgrade-db", "--db DB [--user U] [--password P]",       \
      "bring the database up to the current schema, printing each step run")

namespace nolt {

// Each entry of the list expands to a declaration of its run function in namespace nolt, e.g. "int
// runBackup(CliArgs &args);", so the table below can take the functions' addresses; a listed
// function that is declared here but defined nowhere fails at link time rather than at run time.
// Commas inside the string literals of an entry do not split macro arguments, and the helper macro
// is undefined right after use so its name does not leak.
#define NOLT_CLI_DECLARE(fn, name, usage, summary) int fn(CliArgs &args);
NOLT_CLI_COMMANDS(NOLT_CLI_DECLARE)
#undef NOLT_CLI_DECLARE

std::span<const CliCommand> cliCommands()
{
// The same list expanded a second time gives one CliCommand per entry. The name, usage and summary
// are string literals with static storage, so the const char pointers in the table never dangle.
// Adjacent literals, such as the three pieces of the auto-transpose usage, are joined by the
// compiler into one string.
#define NOLT_CLI_ENTRY(fn, name, usage, summary) CliCommand{name, usage, summary, &fn},
    // A function-local static array, built once on the first call with thread-safe initialisation;
    // its order is the order of the list, which the help listing follows, and a lookup that stops
    // at the first match would hide a later duplicate name.
    static const CliCommand commands[] = {NOLT_CLI_COMMANDS(NOLT_CLI_ENTRY)};
#undef NOLT_CLI_ENTRY
    // The array converts to a span over all its entries; the span refers to the static array
    // itself, so it stays valid for the whole run.
    return commands;
}

} // namespace nolt
