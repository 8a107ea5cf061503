#include "db/identifier.h"

#include "db/dberror.h"

#include <QRegularExpression>

namespace nolt::db {

namespace {

bool isQuoted(const QString &name)
{
    static const QRegularExpression quoted(QStringLiteral(R"(^"[^"]{1,63}"$)"));
    return quoted.match(name).hasMatch();
}

} // namespace

QString checkedIdentifier(const QString &name)
{
    static const QRegularExpression plain(QStringLiteral(R"(^[A-Za-z][A-Za-z0-9_$]{0,62}$)"));
    if (plain.match(name).hasMatch() || isQuoted(name))
        return name;
    throw DbError(QStringLiteral("Invalid database object name: %1").arg(name));
}

QString storedIdentifier(const QString &name)
{
    const QString checked = checkedIdentifier(name);
    return isQuoted(checked) ? checked.mid(1, checked.size() - 2) : checked.toUpper();
}

} // namespace nolt::db
