// Runs nolt2005-cli (NOLT_CLI_PATH, defined by the test target) as a process
// with a UTF-8 locale (file names with Cyrillic letters need one, as on any
// desktop) and returns its exit code and output.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace nolt::test {

struct CliRun {
    int exitCode = -1;  // -1 when the process crashed or did not end in time
    QString out;
    QString err;
};

inline CliRun RunCli(const QStringList& args, int timeoutMs = 120000)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(NOLT_CLI_PATH), args);
    p.waitForFinished(timeoutMs);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

} // namespace nolt::test
