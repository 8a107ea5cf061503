// Command dispatch and error reporting of the command-line tool.
#include "cli/clirunner.h"

#include "cli/cliargs.h"
#include "cli/clicommand.h"
#include "cli/clierror.h"
#include "cli/clioutput.h"

#include <exception>

namespace nolt {

namespace {

const QString kProgram = QStringLiteral("nolt2005-cli");

void printHelp()
{
    // The embedded "\n\n" leaves a blank line between the usage line and the command list; help
    // always goes to standard output.
    cliOut(QStringLiteral("Usage: %1 COMMAND [OPTIONS]\n\nCommands:").arg(kProgram));
    for (const CliCommand &c : cliCommands()) {
        cliOut(QStringLiteral("  %1 %2").arg(QString::fromUtf8(c.name), QString::fromUtf8(c.usage)));
        cliOut(QStringLiteral("      %1").arg(QString::fromUtf8(c.summary)));
    }
}

// Exact, case-sensitive comparison against each table entry; nullptr when nothing matches.
const CliCommand *findCommand(const QString &name)
{
    for (const CliCommand &c : cliCommands()) {
        if (name == QLatin1String(c.name))
            return &c;
    }
    return nullptr;
}

} // namespace

int runCli(const QStringList &args)
{
    // An empty command line prints the help but exits 2, because nothing was asked; an explicit
    // help word exits 0.
    if (args.isEmpty()) {
        printHelp();
        return 2;
    }
    const QString &name = args.first();
    if (name == QLatin1String("help") || name == QLatin1String("--help")
        || name == QLatin1String("-h")) {
        printHelp();
        return 0;
    }
    const CliCommand *command = findCommand(name);
    if (!command) {
        cliErr(QStringLiteral("%1: unknown command \"%2\"; try %1 --help").arg(kProgram, name));
        return 2;
    }
    // "COMMAND --help" (or -h) prints that command's usage, whatever else
    // the line holds, so a user can ask before knowing the required options.
    const QStringList rest = args.mid(1);
    // Any "--help" or "-h" after the command wins, even one that was meant as an option's value,
    // e.g. "--password -h".
    if (rest.contains(QLatin1String("--help")) || rest.contains(QLatin1String("-h"))) {
        cliOut(QStringLiteral("usage: %1 %2 %3").arg(kProgram, name, QString::fromUtf8(command->usage)));
        cliOut(QStringLiteral("  %1").arg(QString::fromUtf8(command->summary)));
        return 0;
    }
    // CliUsageError derives from std::runtime_error, so it has to be caught before std::exception;
    // the other way round it would exit 1 without the usage line.
    try {
        CliArgs options(rest);
        return command->run(options);
    } catch (const CliUsageError &e) {
        cliErr(QStringLiteral("%1 %2: %3").arg(kProgram, name, QString::fromUtf8(e.what())));
        cliErr(QStringLiteral("usage: %1 %2 %3")
                   .arg(kProgram, name, QString::fromUtf8(command->usage)));
        return 2;
    } catch (const std::exception &e) {
        cliErr(QStringLiteral("%1 %2: %3").arg(kProgram, name, QString::fromUtf8(e.what())));
        return 1;
    } catch (...) {
        cliErr(QStringLiteral("%1 %2: unexpected error").arg(kProgram, name));
        return 1;
    }
}

} // namespace nolt
