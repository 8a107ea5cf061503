// A database of the earlier schema, made from the script kept beside the tests.
#include "schema/olddatabase.h"

#include "db/query.h"
#include "db/scriptrunner.h"
#include "db/transaction.h"

#include <QDir>
#include <stdexcept>

namespace nolt {

// Throws if the temporary folder could not be made. mDir is declared before mPath and mConnection,
// so it is ready before they are used. The database file is created inside it and the old schema
// script is then run on the new connection.
OldDatabase::OldDatabase()
{
    if (!mDir.isValid())
        throw std::runtime_error("cannot create a temporary folder for the old database");
    mPath = QDir(mDir.path()).filePath(QStringLiteral("old.fdb"));
    db::ConnectionParams p = params();
    // Only this creation uses forcedWrites off; params() itself leaves that field at its default.
    p.forcedWrites = false;
    mConnection.create(p);
    // The script path is fixed at build time by NOLT_OLD_SCHEMA_SQL.
    db::ScriptRunner::runFile(mConnection, QStringLiteral(NOLT_OLD_SCHEMA_SQL));
}

OldDatabase::~OldDatabase()
{
    // Members are destroyed in reverse order, so the connection closes and goes before mDir
    // removes the folder with the file.
    close();
}

db::ConnectionParams OldDatabase::params() const
{
    // Sets only the file and the user; every other field keeps its default.
    db::ConnectionParams p;
    p.database = mPath;
    p.user = QStringLiteral("SYSDBA");
    return p;
}

void OldDatabase::close()
{
    // Checks first, so calling it again after a test has already closed the connection does
    // nothing.
    if (mConnection.isOpen())
        mConnection.close();
}

namespace {

// Turns each result row into one line: every column as a string, trimmed, joined with '|'. For
// example, a sequence row gives "sequence|GEN_TABLE_ID". Trimming removes the padding of
// fixed-length catalogue names, so two databases compare by content alone.
void addRows(db::Transaction &tr, const QString &sql, QStringList &out)
{
    db::Query q(tr);
    q.execute(sql);
    while (q.next()) {
        QStringList parts;
        for (int i = 0; i < q.columnCount(); ++i)
            parts << q.value(i).toString().trimmed();
        out << parts.join(QLatin1Char('|'));
    }
}

} // namespace

QStringList catalogueSnapshot(db::Transaction &tr)
{
    QStringList out;
    // Columns of user tables only. Nullability takes the column flag, then the domain flag, then
    // 0. Source domains whose names start with RDB$ are blanked, so generated names that differ
    // between databases still compare equal. RDB$FIELD_POSITION is not selected.
    addRows(tr, QStringLiteral(
        "select 'column', rf.RDB$RELATION_NAME, rf.RDB$FIELD_NAME, f.RDB$FIELD_TYPE, "
        "f.RDB$FIELD_LENGTH, f.RDB$CHARACTER_LENGTH, f.RDB$FIELD_SCALE, f.RDB$FIELD_SUB_TYPE, "
        "f.RDB$SEGMENT_LENGTH, coalesce(rf.RDB$NULL_FLAG, f.RDB$NULL_FLAG, 0), "
        "iif(rf.RDB$FIELD_SOURCE starting with 'RDB$', '', rf.RDB$FIELD_SOURCE) "
        "from RDB$RELATION_FIELDS rf join RDB$FIELDS f on f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
        "join RDB$RELATIONS r on r.RDB$RELATION_NAME = rf.RDB$RELATION_NAME "
        "where coalesce(r.RDB$SYSTEM_FLAG, 0) = 0"), out);
    addRows(tr, QStringLiteral(
        "select 'domain', f.RDB$FIELD_NAME, f.RDB$FIELD_TYPE, f.RDB$FIELD_LENGTH, "
        "f.RDB$CHARACTER_LENGTH, f.RDB$NULL_FLAG from RDB$FIELDS f "
        "where f.RDB$FIELD_NAME starting with 'DOM_'"), out);
    // Primary, foreign and unique constraints, with their update and delete rules, the index they
    // refer to, and their index columns gathered with list().
    addRows(tr, QStringLiteral(
        "select 'constraint', c.RDB$CONSTRAINT_NAME, c.RDB$CONSTRAINT_TYPE, c.RDB$RELATION_NAME, "
        "c.RDB$INDEX_NAME, rc.RDB$UPDATE_RULE, rc.RDB$DELETE_RULE, i.RDB$FOREIGN_KEY, "
        "(select list(trim(s.RDB$FIELD_NAME)) from RDB$INDEX_SEGMENTS s "
        " where s.RDB$INDEX_NAME = c.RDB$INDEX_NAME) "
        "from RDB$RELATION_CONSTRAINTS c "
        "left join RDB$REF_CONSTRAINTS rc on rc.RDB$CONSTRAINT_NAME = c.RDB$CONSTRAINT_NAME "
        "left join RDB$INDICES i on i.RDB$INDEX_NAME = c.RDB$INDEX_NAME "
        "where c.RDB$CONSTRAINT_TYPE in ('PRIMARY KEY', 'FOREIGN KEY', 'UNIQUE')"), out);
    addRows(tr, QStringLiteral(
        "select 'index', RDB$INDEX_NAME, RDB$RELATION_NAME, RDB$UNIQUE_FLAG from RDB$INDICES "
        "where coalesce(RDB$SYSTEM_FLAG, 0) = 0"), out);
    addRows(tr, QStringLiteral(
        "select 'sequence', RDB$GENERATOR_NAME from RDB$GENERATORS "
        "where coalesce(RDB$SYSTEM_FLAG, 0) = 0"), out);
    addRows(tr, QStringLiteral(
        "select 'procedure', RDB$PROCEDURE_NAME, RDB$PROCEDURE_SOURCE from RDB$PROCEDURES "
        "where coalesce(RDB$SYSTEM_FLAG, 0) = 0"), out);
    addRows(tr, QStringLiteral(
        "select 'parameter', RDB$PROCEDURE_NAME, RDB$PARAMETER_NAME, RDB$PARAMETER_TYPE, "
        "RDB$PARAMETER_NUMBER from RDB$PROCEDURE_PARAMETERS where coalesce(RDB$SYSTEM_FLAG, 0) = 0"),
            out);
    addRows(tr, QStringLiteral(
        "select 'trigger', RDB$TRIGGER_NAME, RDB$RELATION_NAME, RDB$TRIGGER_TYPE, "
        "RDB$TRIGGER_SEQUENCE, RDB$TRIGGER_INACTIVE, RDB$TRIGGER_SOURCE from RDB$TRIGGERS "
        "where coalesce(RDB$SYSTEM_FLAG, 0) = 0"), out);
    // Sorting makes the snapshot independent of the order in which the catalogue returns rows.
    out.sort();
    return out;
}

} // namespace nolt
