// The options of one command: lookup by name and the check for leftovers.
#include "cli/cliargs.h"

#include "cli/clierror.h"

namespace nolt {

// mUsed starts with one false per argument; value, flag and positional set the entries they
// consume, and finish reports the first entry still false.
CliArgs::CliArgs(const QStringList &args)
    : mArgs(args), mUsed(args.size(), false)
{
}

// Matches only "--name" exactly or "--name=..." so "--dbx" never answers for "--db"; only the
// first occurrence is found, so a repeated option leaves its second copy unused and finish rejects
// it.
int CliArgs::find(const QString &name) const
{
    const QString option = QStringLiteral("--") + name;
    for (int i = 0; i < mArgs.size(); ++i) {
        if (mArgs[i] == option || mArgs[i].startsWith(option + QLatin1Char('=')))
            return i;
    }
    return -1;
}

QString CliArgs::value(const QString &name, const QString &fallback)
{
    const int i = find(name);
    if (i < 0)
        return fallback;
    mUsed[i] = true;
    const QString &arg = mArgs[i];
    // Splits at the first '=': "--sheet=a=b" gives "a=b", and "--name=" gives an empty value,
    // which required then refuses.
    const qsizetype eq = arg.indexOf(QLatin1Char('='));
    if (eq >= 0)
        return arg.mid(eq + 1);
    // The separate form takes the next argument whatever it holds, even one starting with "--",
    // and marks both as used.
    if (i + 1 >= mArgs.size())
        throw CliUsageError("option --" + name.toStdString() + " needs a value");
    mUsed[i + 1] = true;
    return mArgs[i + 1];
}

QString CliArgs::required(const QString &name)
{
    const QString v = value(name);
    if (v.isEmpty())
        throw CliUsageError("option --" + name.toStdString() + " is required");
    return v;
}

bool CliArgs::flag(const QString &name)
{
    const int i = find(name);
    if (i < 0)
        return false;
    if (mArgs[i].contains(QLatin1Char('=')))
        throw CliUsageError("option --" + name.toStdString() + " takes no value");
    mUsed[i] = true;
    return true;
}

QStringList CliArgs::positional()
{
    QStringList result;
    for (int i = 0; i < mArgs.size(); ++i) {
        // Skips arguments already taken as option values, so it must run after the value and flag
        // calls; called first, it would claim those values as positional.
        if (!mUsed[i] && !mArgs[i].startsWith(QLatin1String("--"))) {
            mUsed[i] = true;
            result << mArgs[i];
        }
    }
    return result;
}

void CliArgs::finish() const
{
    for (int i = 0; i < mArgs.size(); ++i) {
        if (!mUsed[i])
            throw CliUsageError("unexpected argument " + mArgs[i].toStdString());
    }
}

} // namespace nolt
