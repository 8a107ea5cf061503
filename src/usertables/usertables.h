// TUserTables: user-defined table definitions in the caller's transaction —
// reading and saving TABLES and TBL_STRUCT rows with their checks, and the
// database objects behind them: creating TBL_<n> with its foreign key,
// generator and trigger ("Създаване"), adding and dropping columns of a
// created table, deleting a table with its objects. The editor window and
// the command-line tool both work through it.
#pragma once

#include "usertables/tabledefinition.h"

#include <QVector>
#include <QtGlobal>

#include <optional>

namespace nolt {

namespace db { class Transaction; }

class TUserTables {
public:
    explicit TUserTables(db::Transaction& transaction) : m_transaction(transaction) {}

    // The report's tables, by TBL_ID.
    QVector<TTableDefinition> Tables(qint64 reportId);
    // The table with that key; nullopt when there is none.
    std::optional<TTableDefinition> Table(qint64 tblId);
    // The report's first table named exactly so.
    std::optional<TTableDefinition> TableByName(qint64 reportId, const QString& name);
    // The table's columns in TS_CELL order.
    QVector<TTableColumn> Columns(qint64 tblId);

    // Inserts (tblId 0: a new key from GEN_TABLE_ID) or updates a table row;
    // throws TUserTableError with the collected messages when it is incomplete.
    void SaveTable(TTableDefinition& table);

    // Whether another column of the table (not tsId) reads sheet column cell.
    bool ColumnExists(qint64 tblId, int cell, qint64 tsId);
    // Inserts (tsId 0) or updates a column row after its checks; a new column
    // of a created table is added to TBL_<n> first. Of an existing column of
    // a created table only the caption changes.
    void SaveColumn(const TTableDefinition& table, TTableColumn& column);
    // Deletes a column row; on a created table its database column goes first.
    void DeleteColumn(const TTableDefinition& table, const TTableColumn& column);

    enum class CreateResult { Created, AlreadyExists };
    // "Создаване": creates TBL_<n> with the columns in TS_CELL order, its
    // foreign key, generator and trigger, marks the table created and active
    // and commits retaining. A table already created is left alone.
    CreateResult Create(qint64 tblId);

    // Deletes a table row; for a created table its trigger, generator,
    // column rows and TBL_<n> go first, and if the database refuses any of
    // them TUserTableError (UserTableMessages::CannotDelete) leaves the row.
    // Deleting a created table commits the transaction (retaining): see
    // DropDatabaseTable.
    void DeleteTable(qint64 tblId);

    // The statements run on their own by the editor's data sets.
    // Before a new column row of a created table is written:
    static void AddDatabaseColumn(db::Transaction& transaction, qint64 tblId, const TTableColumn& column);
    // Before a column row of a created table is deleted:
    static void DropDatabaseColumn(db::Transaction& transaction, qint64 tblId, int cell);
    // Drops TBL_<n> with its foreign key, trigger, generator and column
    // rows and clears its created mark, throwing CannotDelete (with nothing
    // dropped) when the database refuses. The database applies such changes
    // only at commit, so this commits the transaction (retaining) before,
    // during and after the drop.
    static void DropDatabaseTable(db::Transaction& transaction, qint64 tblId);

private:
    db::Transaction& m_transaction;
};

// The report's created tables, by TBL_ID.
QVector<qint64> CreatedUserTables(db::Transaction& transaction, qint64 reportId);

// Deleting a report: the TBL_<n> tables of its created user tables, with
// their triggers and generators, must not stay behind. Drop them before the
// delete procedure runs, in the same action:
//     DropReportUserTables(tr, reportId);
//     ... execute procedure DELETE_REPORT(reportId) ..., commit
// A refused drop throws TUserTableError (UserTableMessages::CannotDelete)
// and the report stays whole, its tables created before the refusal
// excepted. Not afterwards: the database keeps a table whose rows a stored
// procedure deleted through the foreign key in use for the rest of the
// session. Commits the transaction (retaining), see DropDatabaseTable.
void DropReportUserTables(db::Transaction& transaction, qint64 reportId);

} // namespace nolt
