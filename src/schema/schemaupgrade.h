// TSchemaUpgrade: brings a database made for an earlier version of the
// program up to the current schema at every start. A fixed, ordered list of
// steps: some always run (they replace the trigger and procedures the
// program relies on, or widen a domain), the others first look their object
// up in the system tables and run only when it is missing, so the upgrade is
// harmless on a current database. No version number is kept.
//
// It works in the main transaction it is given, committing after every step,
// and stops at the first failing statement with the database's error; only
// the unique keys on names, which stored data may not allow yet, are left
// out with a warning instead.
#pragma once

#include "db/query.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace nolt {

class TRunFeedback;
namespace db {
class Connection;
class Transaction;
}

class TSchemaUpgrade {
public:
    // feedback (optional) gets one information line per step that executed.
    explicit TSchemaUpgrade(db::Transaction& mainTransaction, TRunFeedback* feedback = nullptr);

    // Runs the steps in order and returns the numbers of those that executed.
    // Throws db::DbError with the database's text when a statement fails; the
    // steps before it stay committed, the failing step is rolled back whole.
    QList<int> Run();

    // The look-ups and the column addition the steps use. Names are
    // compared in upper case, whatever case the caller writes.
    bool ColumnExists(const QString& table, const QString& column);
    bool TableExists(const QString& table);
    bool ConstraintExists(const QString& constraint);
    // Up to 20 non-null values stored more than once in table.column, each
    // as "value" (count).
    QStringList RepeatedValues(const QString& table, const QString& column);
    // Adds the unique key unless it exists; when stored values repeat (or
    // the statement fails) the step is left out with a warning naming them,
    // and the upgrade goes on. True when the key was added.
    bool AddUniqueKey(int step, const QString& table, const QString& column, const QString& constraint);
    // "ALTER TABLE <table> ADD <column> <type>", committed retaining. The
    // names and the type are fixed texts of the steps, never user input.
    void AddColumn(const QString& table, const QString& column, const QString& type);

private:
    void EnsureStarted();
    void Execute(const QString& sql);
    void CommitAndStart();
    void ExecutedStep(int step, const QString& what);

    db::Transaction& m_transaction;
    TRunFeedback* m_feedback;
    // The one statement object; parameter checking is off while it carries
    // procedure and trigger bodies, whose ":name" references are native.
    db::Query m_statement;
    QList<int> m_executed;
};

// The upgrade as the program runs it after the logon.
void UpgradeSchema(db::Connection& connection, db::Transaction& mainTransaction);

// The creation script's own text of the statement that creates or alters the
// named procedure or trigger, so the upgrade installs exactly what a new
// database gets. Throws std::logic_error when the script has none.
QString CreationStatement(const QString& objectName);

} // namespace nolt
