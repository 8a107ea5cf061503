#pragma once
// StoredProc: runs an executable stored procedure with its inputs and outputs
// by name, like `PROC_FILES` (DIV_ID, REPORT_ID, PERIOD_ID, FILE_NAME ->
// FILE_ID). The parameter list is read from the database once, when the
// object is made; inputs not set are passed as NULL. Selectable procedures
// are used through Query ("select PID from proc_add_period(:period_name)").
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <memory>

namespace nolt::db {

class Query;
class Transaction;

class StoredProc {
public:
    // `name` is a fixed procedure name (unquoted identifiers fold to upper case).
    StoredProc(Transaction &transaction, const QString &name);
    ~StoredProc();

    QStringList inputNames() const;
    QStringList outputNames() const;
    void setParam(const QString &name, const QVariant &value);   // throws on an unknown input
    void clearParams();
    // Executes; afterwards the outputs are read with value().
    void execute();
    QVariant value(const QString &name) const;                   // throws on an unknown output
    QVariantMap outputs() const;

private:
    std::unique_ptr<Query> m_query;
    QStringList m_inputs;
    QStringList m_outputs;
};

} // namespace nolt::db
