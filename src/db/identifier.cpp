/*
 * Validates object names against two anchored patterns and derives the stored form from the
 * validated name.
 */
#include "db/identifier.h"

#include "db/dberror.h"

#include <QRegularExpression>

namespace nolt::db {

namespace {

bool isQuoted(const QString &name)
{
    // \A and \z: "$" would also match before a final line break.
    static const QRegularExpression quoted(QStringLiteral(R"(\A"[^"]{1,63}"\z)"));
    return quoted.match(name).hasMatch();
}

} // namespace

QString checkedIdentifier(const QString &name)
{
    // Plain: a letter, then up to 62 letters, digits, _ or $; quoted: 1 to 63 characters with no
    // inner quote.
    static const QRegularExpression plain(QStringLiteral(R"(\A[A-Za-z][A-Za-z0-9_$]{0,62}\z)"));
    if (plain.match(name).hasMatch() || isQuoted(name))
        return name;
    throw DbError(QStringLiteral("Invalid database object name: %1").arg(name));
}

QString storedIdentifier(const QString &name)
{
    const QString checked = checkedIdentifier(name);
    // Example: gen_div_id gives GEN_DIV_ID; "Gen" gives Gen.
    return isQuoted(checked) ? checked.mid(1, checked.size() - 2) : checked.toUpper();
}

} // namespace nolt::db
