#pragma once
// Generator: draws values from a generator (sequence) by its fixed name,
// written as in SQL: GEN_DIV_ID, gen_div_id or the quoted "GEN_DIV_ID".
#include <QString>
#include <QtGlobal>

namespace nolt::db {

class Transaction;

class Generator {
public:
    // GEN_ID(name, increment); throws DbError for a name that is not a
    // plain identifier or a quoted one, and for an unknown generator.
    static qint64 next(Transaction &transaction, const QString &name, qint64 increment = 1);
    // The current value without changing it.
    static qint64 current(Transaction &transaction, const QString &name);
};

} // namespace nolt::db
