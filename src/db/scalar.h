#pragma once
// Scalar: "the first row's first column" of a query — counts, existence
// checks, single lookups. An empty result gives an invalid QVariant.
#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace nolt::db {

class Transaction;

class Scalar {
public:
    static QVariant value(Transaction &transaction, const QString &sql, const QVariantMap &params = {});
    // The value as an integer; `fallback` for no row or NULL.
    static qint64 integer(Transaction &transaction, const QString &sql, const QVariantMap &params = {},
                          qint64 fallback = 0);
};

} // namespace nolt::db
