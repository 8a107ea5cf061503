#include "intake/nextgeneratorvalue.h"

#include "db/query.h"
#include "intake/intakeerror.h"

#include <QRegularExpression>

namespace nolt {

qint64 NextGeneratorValue(db::Transaction& transaction, const QString& generatorName, qint64 step)
{
    // The name goes into the statement's text: only identifiers pass (\A and
    // \z, since "$" alone would also accept a trailing line break).
    static const QRegularExpression identifier(QStringLiteral("\\A[A-Za-z][A-Za-z0-9_$]{0,62}\\z"));
    if (!identifier.match(generatorName).hasMatch())
        throw TIntakeError(QStringLiteral("Невалидно име на генератор: %1").arg(generatorName));

    db::Query query(transaction);
    query.execute(QStringLiteral("SELECT GEN_ID ( \"") + generatorName + QStringLiteral("\", ")
                  + QString::number(step) + QStringLiteral(" ) FROM RDB$DATABASE"));
    query.next();
    return query.value(QStringLiteral("GEN_ID")).toLongLong();
}

} // namespace nolt
