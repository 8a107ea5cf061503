// Entry point of nolt2005-cli, the command-line tool for headless batch work.
#include "cli/clirunner.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <cstring>
#include <memory>

int main(int argc, char **argv)
{
    // The pivot and auto-transpose commands paint PDF pages, which needs the
    // GUI module's fonts:
    // it runs a QGuiApplication on the offscreen platform, so no display is
    // needed.
    std::unique_ptr<QCoreApplication> app;
    if (argc > 1 && (std::strcmp(argv[1], "pivot") == 0 || std::strcmp(argv[1], "auto-transpose") == 0)) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    return nolt::runCli(args);
}
