#pragma once
// Query: one SQL statement on a transaction — prepared once, executed many
// times. Statements use `:name` parameters (see NamedParams); setParamCheck(false)
// turns the translation off for DDL that carries procedure or trigger bodies,
// where `:var` is native PSQL. Parameters are given as QVariant by name
// (case-insensitive; every occurrence of the name gets the value) or by
// position; result columns are read by name (case-insensitive) or index.
//
// Values cross as: SMALLINT/INTEGER -> int, BIGINT -> qlonglong,
// NUMERIC/DECIMAL -> double rounded to the scale (numeric() gives the exact
// value), DOUBLE/FLOAT -> double, CHAR/VARCHAR -> QString (CHAR without its
// trailing blanks), DATE -> QDate, TIME -> QTime, TIMESTAMP -> QDateTime,
// BOOLEAN -> bool, text BLOB -> QString, other BLOB -> QByteArray,
// NULL -> an invalid QVariant. Parameters accept the matching Qt types and
// convert text and numbers as needed; NUMERIC parameters take double, integer,
// text ("12.34") or Numeric.
//
// A select keeps its cursor open: execute(), then next() row by row (a grid
// may fetch lazily), or fetchAll(). EXECUTE PROCEDURE yields its one output
// row the same way. Committing or rolling back the transaction (without
// retaining) closes the cursor.
#include "db/numeric.h"

#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <memory>

namespace nolt::db {

class Transaction;

class Query {
public:
    explicit Query(Transaction &transaction);
    Query(Transaction &transaction, const QString &sql);
    ~Query();
    Query(const Query &) = delete;
    Query &operator=(const Query &) = delete;

    // On by default. Must be set before prepare()/setSql().
    void setParamCheck(bool on);
    bool paramCheck() const;

    // Sets the text and prepares it (throws DbError with the database's text).
    // Preparing starts the transaction when it is not active.
    void prepare(const QString &sql);
    bool isPrepared() const;
    QString sql() const;

    // Parameters (cleared to NULL only by clearParams(); values stay across
    // executions so a loop sets only what changes).
    int paramCount() const;            // positions (a repeated name counts once per position)
    QStringList paramNames() const;    // distinct names in order of first appearance
    bool hasParam(const QString &name) const;
    void setParam(const QString &name, const QVariant &value);   // throws on an unknown name
    void setParam(int position, const QVariant &value);
    void setParams(const QVariantMap &values);
    void clearParams();

    // Runs the statement (a select opens its cursor; any cursor still open
    // is closed first). Starts the transaction when it is not active.
    void execute();
    // Convenience: prepare and execute in one go.
    void execute(const QString &sql, const QVariantMap &params = {});
    bool next();                       // moves to the next row; false at the end
    bool isOpen() const;               // a cursor is open
    void close();                      // closes the cursor (the statement stays prepared)
    // Remaining rows of the open cursor, each as a list of column values.
    QList<QVariantList> fetchAll();
    qint64 rowsAffected() const;       // of the last execute() (insert/update/delete)
    bool isSelect() const;             // the statement returns rows through a cursor

    // Columns of the result.
    int columnCount() const;
    QString columnName(int index) const;   // alias as the database gives it
    int columnIndex(const QString &name) const;  // -1 when absent
    QMetaType columnType(int index) const;  // type value() returns
    int columnScale(int index) const;       // digits after the point for NUMERIC, else 0

    // Values of the current row.
    QVariant value(int index) const;
    QVariant value(const QString &name) const;   // throws on an unknown column
    bool isNull(int index) const;
    bool isNull(const QString &name) const;
    Numeric numeric(int index) const;             // exact value of a NUMERIC/integer column (0 for NULL)
    Numeric numeric(const QString &name) const;
    QVariantMap row() const;                      // column name -> value

    Transaction &transaction() const;
    // Called by the layer when the transaction object or its connection goes
    // away: the statement and cursor are freed; after the transaction object
    // is gone (`transactionDestroyed`) every further use throws.
    void releaseHandles(bool transactionDestroyed);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace nolt::db
