// One command of nolt2005-cli and the table of all of them.
#pragma once

#include <span>

namespace nolt {

class CliArgs;

struct CliCommand
{
    const char *name;     // as typed: "create-db"
    const char *usage;    // the options, for the help listing
    const char *summary;  // one line saying what it does
    // Runs the command; returns the exit code (0 = success). Errors are
    // thrown: CliUsageError for a bad command line, any other
    // std::exception with the text for stderr.
    int (*run)(CliArgs &args);
};

// Every command, in the order of the help listing (clicommands.cpp).
std::span<const CliCommand> cliCommands();

} // namespace nolt
