// Entry point of nolt2005-cli, the command-line tool for headless batch work.
#include "cli/clirunner.h"

#include <QCoreApplication>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    return nolt::runCli(args);
}
