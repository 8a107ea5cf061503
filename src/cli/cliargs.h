// The options of one command: "--name value", "--name=value" and "--flag".
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace nolt {

// Each command asks for the options it knows and then calls finish(), which
// rejects whatever it did not ask for, so a mistyped option is never ignored.
class CliArgs
{
public:
    explicit CliArgs(const QStringList &args);

    // The value of --name, or fallback when the option is absent.
    QString value(const QString &name, const QString &fallback = QString());
    // The value of --name; throws CliUsageError when it is absent or empty.
    QString required(const QString &name);
    // True when --name is given without a value.
    bool flag(const QString &name);
    // Arguments that do not start with "--", in order.
    QStringList positional();
    // Throws CliUsageError naming the first argument nobody asked for.
    void finish() const;

private:
    int find(const QString &name) const;

    QStringList mArgs;
    std::vector<bool> mUsed;
};

} // namespace nolt
