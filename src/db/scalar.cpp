/*
 * Runs a query through a temporary Query and keeps only the first column of its first row;
 * integer() converts that value to qint64.
 */
#include "db/scalar.h"

#include "db/query.h"

namespace nolt::db {

QVariant Scalar::value(Transaction &transaction, const QString &sql, const QVariantMap &params)
{
    Query q(transaction);
    q.execute(sql, params);
    if (!q.next() || q.columnCount() == 0)
        return QVariant();
    return q.value(0);
}

qint64 Scalar::integer(Transaction &transaction, const QString &sql, const QVariantMap &params, qint64 fallback)
{
    const QVariant v = value(transaction, sql, params);
    if (v.isNull())
        return fallback;
    bool ok = false;
    // A value that does not convert, such as the text "abc", also gives the fallback.
    const qint64 n = v.toLongLong(&ok);
    return ok ? n : fallback;
}

} // namespace nolt::db
