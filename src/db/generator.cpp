#include "db/generator.h"

#include "db/identifier.h"
#include "db/query.h"

namespace nolt::db {

qint64 Generator::next(Transaction &transaction, const QString &name, qint64 increment)
{
    // Only a checked name and a number go into the text.
    Query q(transaction, QStringLiteral("select gen_id(%1, %2) from rdb$database")
                             .arg(checkedIdentifier(name))
                             .arg(increment));
    q.execute();
    q.next();
    return q.value(0).toLongLong();
}

qint64 Generator::current(Transaction &transaction, const QString &name)
{
    return next(transaction, name, 0);
}

} // namespace nolt::db
