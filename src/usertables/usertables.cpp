/*
 * Reads and writes user-defined table definitions (TABLES rows) and their columns (TBL_STRUCT
 * rows) through the one transaction TUserTables was given, and creates or drops the TBL_<n>
 * objects those rows describe. Saves validate first and throw TUserTableError with the messages. A
 * zero TBL_ID or TS_ID means an insert with a key from a generator; any other value means an
 * update. Create runs the statements from UserTableDdl inside a savepoint so a failure leaves
 * nothing behind, then commits retaining. DropDatabaseTable checks dependencies, then commits in
 * stages; DropReportUserTables calls it for each created table of a report.
 */
#include "usertables/usertables.h"

#include "db/dberror.h"
#include "db/generator.h"
#include "db/query.h"
#include "db/transaction.h"
#include "usertables/usertableddl.h"
#include "usertables/usertableerror.h"
#include "usertables/usertablenames.h"

#include <QVariant>

namespace nolt {

namespace {

// The fourteen TABLES columns in one fixed order, shared by the select, insert and update
// statements below; the insert's value list repeats them by name, so adding a column means
// changing both places and ReadTable.
const QString kTableColumns = QStringLiteral(
    "TBL_ID, REPORT_ID, TBL_NAME, SHEET_NAME, TBL_ORIENT, CRIT_CELL, CRIT_EXP, TBL_BEGIN, TBL_END, "
    "SHEET_SPR_NAME, SHEET_SPR_BEGIN, DIV_INFO_COL, GENERATED, TBL_ACTIVE");

// Copies the current row of a query that selected kTableColumns into a definition, reading each
// field by column name, so the order of the select list does not matter here.
TTableDefinition ReadTable(const db::Query& q)
{
    TTableDefinition t;
    t.tblId = q.value(QStringLiteral("TBL_ID")).toLongLong();
    t.reportId = q.value(QStringLiteral("REPORT_ID")).toLongLong();
    t.name = q.value(QStringLiteral("TBL_NAME")).toString();
    t.sheetName = q.value(QStringLiteral("SHEET_NAME")).toString();
    t.orient = q.value(QStringLiteral("TBL_ORIENT")).toInt();
    t.critCell = q.value(QStringLiteral("CRIT_CELL")).toInt();
    t.critExp = q.value(QStringLiteral("CRIT_EXP")).toString();
    // TBL_BEGIN and TBL_END are assigned only when not NULL, so a missing bound keeps the
    // definition's default; SaveTable's checks read that state back.
    if (!q.isNull(QStringLiteral("TBL_BEGIN")))
        t.begin = q.value(QStringLiteral("TBL_BEGIN")).toLongLong();
    if (!q.isNull(QStringLiteral("TBL_END")))
        t.end = q.value(QStringLiteral("TBL_END")).toLongLong();
    t.sprSheet = q.value(QStringLiteral("SHEET_SPR_NAME")).toString();
    t.sprBegin = q.value(QStringLiteral("SHEET_SPR_BEGIN")).toLongLong();
    t.divInfoCol = q.value(QStringLiteral("DIV_INFO_COL")).toInt();
    // GENERATED and TBL_ACTIVE count as set only when exactly 1; a NULL reads as 0 and so as
    // false.
    t.generated = q.value(QStringLiteral("GENERATED")).toInt() == 1;
    t.active = q.value(QStringLiteral("TBL_ACTIVE")).toInt() == 1;
    return t;
}

// The three overloads turn "no value" into a NULL parameter: an empty string, a zero number or an
// empty optional all give an invalid QVariant, so for example a DIV_INFO_COL of 0 is stored as
// NULL rather than 0.
QVariant Nullable(const QString& text) { return text.isEmpty() ? QVariant() : QVariant(text); }
QVariant Nullable(qint64 number) { return number == 0 ? QVariant() : QVariant(number); }
QVariant Nullable(const std::optional<qint64>& number) { return number ? QVariant(*number) : QVariant(); }

// Runs one statement built as text, in a fresh query on the given transaction, with parameter
// checking turned off; nothing is bound to it.
void Execute(db::Transaction& transaction, const QString& sql)
{
    db::Query query(transaction);
    query.setParamCheck(false);
    query.execute(sql);
}

// Runs a sequence of statements all or nothing: a failure undoes the ones
// before it, so a half-created or half-dropped table never stays behind.
template <typename Work>
void AllOrNothing(db::Transaction& transaction, const QString& savepoint, Work&& work)
{
    // Everything work() executes on the transaction after this point can be undone back to here
    // without ending the transaction itself.
    Execute(transaction, QStringLiteral("SAVEPOINT ") + savepoint);
    try {
        work();
    } catch (...) {
        // The rollback has its own try so that a failure there cannot replace the exception from
        // work(); the bare throw then rethrows that original exception.
        try {
            Execute(transaction, QStringLiteral("ROLLBACK TO SAVEPOINT ") + savepoint);
        } catch (const std::exception&) {
            // The transaction itself is gone; the original error says why.
        }
        throw;
    }
    // Released only when work() succeeded, so the savepoint does not stay open for later
    // statements.
    Execute(transaction, QStringLiteral("RELEASE SAVEPOINT ") + savepoint);
}

} // namespace

// Gives an empty vector for a report without tables; each row goes through ReadTable.
QVector<TTableDefinition> TUserTables::Tables(qint64 reportId)
{
    db::Query q(m_transaction);
    q.execute(QStringLiteral("select ") + kTableColumns
                  + QStringLiteral(" from TABLES where REPORT_ID = :report_id order by TBL_ID"),
              {{QStringLiteral("report_id"), reportId}});
    QVector<TTableDefinition> tables;
    while (q.next())
        tables.append(ReadTable(q));
    return tables;
}

std::optional<TTableDefinition> TUserTables::Table(qint64 tblId)
{
    db::Query q(m_transaction);
    q.execute(QStringLiteral("select ") + kTableColumns + QStringLiteral(" from TABLES where TBL_ID = :tbl_id"),
              {{QStringLiteral("tbl_id"), tblId}});
    if (!q.next())
        return std::nullopt;
    return ReadTable(q);
}

// Searches the TBL_ID-ordered list from Tables, so among duplicate names the lowest TBL_ID wins;
// the comparison is case-sensitive.
std::optional<TTableDefinition> TUserTables::TableByName(qint64 reportId, const QString& name)
{
    for (const TTableDefinition& t : Tables(reportId))
        if (t.name == name)
            return t;
    return std::nullopt;
}

// TS_ID breaks ties between rows sharing a TS_CELL, which keeps the order stable. Size and scale
// read 0 when NULL, the reverse of how SaveColumn stores 0.
QVector<TTableColumn> TUserTables::Columns(qint64 tblId)
{
    db::Query q(m_transaction);
    q.execute(QStringLiteral("select * from TBL_STRUCT where TBL_ID = :tbl_id order by TS_CELL, TS_ID"),
              {{QStringLiteral("tbl_id"), tblId}});
    QVector<TTableColumn> columns;
    while (q.next()) {
        TTableColumn c;
        c.tsId = q.value(QStringLiteral("TS_ID")).toLongLong();
        c.tblId = tblId;
        c.cell = q.value(QStringLiteral("TS_CELL")).toInt();
        c.type = q.value(QStringLiteral("TS_TYPE")).toString();
        c.size = q.value(QStringLiteral("TS_SIZE")).toInt();
        c.scale = q.value(QStringLiteral("TS_SCALE")).toInt();
        c.name = q.value(QStringLiteral("TS_NAME")).toString();
        columns.append(c);
    }
    return columns;
}

void TUserTables::SaveTable(TTableDefinition& table)
{
    // Validation runs before a key is drawn, so a rejected row consumes no generator value; the
    // two flags tell whether the begin and end bounds are missing.
    const QString errors = TableRowErrors(table.sheetName, !table.begin, !table.end);
    if (!errors.isEmpty())
        throw TUserTableError(errors);
    // The generated key is written back into the caller's definition, so after a save of a new
    // table the caller holds its TBL_ID.
    const bool isNew = table.tblId == 0;
    if (isNew)
        table.tblId = db::Generator::next(m_transaction, QStringLiteral("GEN_TABLE_ID"));
    // One parameter map serves both the insert and the update; GENERATED is stored as 1 or NULL,
    // and TBL_ACTIVE as 1 or 0.
    const QVariantMap params{
        {QStringLiteral("TBL_ID"), table.tblId},
        {QStringLiteral("REPORT_ID"), table.reportId},
        {QStringLiteral("TBL_NAME"), Nullable(table.name)},
        {QStringLiteral("SHEET_NAME"), Nullable(table.sheetName)},
        {QStringLiteral("TBL_ORIENT"), table.orient},
        {QStringLiteral("CRIT_CELL"), table.critCell},
        {QStringLiteral("CRIT_EXP"), Nullable(table.critExp)},
        {QStringLiteral("TBL_BEGIN"), Nullable(table.begin)},
        {QStringLiteral("TBL_END"), Nullable(table.end)},
        {QStringLiteral("SHEET_SPR_NAME"), Nullable(table.sprSheet)},
        {QStringLiteral("SHEET_SPR_BEGIN"), Nullable(table.sprBegin)},
        {QStringLiteral("DIV_INFO_COL"), Nullable(qint64(table.divInfoCol))},
        {QStringLiteral("GENERATED"), table.generated ? QVariant(1) : QVariant()},
        {QStringLiteral("TBL_ACTIVE"), table.active ? 1 : 0},
    };
    db::Query q(m_transaction);
    if (isNew) {
        q.execute(QStringLiteral("insert into TABLES (") + kTableColumns
                      + QStringLiteral(") values (:TBL_ID, :REPORT_ID, :TBL_NAME, :SHEET_NAME, :TBL_ORIENT, "
                                       ":CRIT_CELL, :CRIT_EXP, :TBL_BEGIN, :TBL_END, :SHEET_SPR_NAME, "
                                       ":SHEET_SPR_BEGIN, :DIV_INFO_COL, :GENERATED, :TBL_ACTIVE)"),
                  params);
    } else {
        q.execute(QStringLiteral("update TABLES set REPORT_ID = :REPORT_ID, TBL_NAME = :TBL_NAME, "
                                 "SHEET_NAME = :SHEET_NAME, TBL_ORIENT = :TBL_ORIENT, CRIT_CELL = :CRIT_CELL, "
                                 "CRIT_EXP = :CRIT_EXP, TBL_BEGIN = :TBL_BEGIN, TBL_END = :TBL_END, "
                                 "SHEET_SPR_NAME = :SHEET_SPR_NAME, SHEET_SPR_BEGIN = :SHEET_SPR_BEGIN, "
                                 "DIV_INFO_COL = :DIV_INFO_COL, GENERATED = :GENERATED, "
                                 "TBL_ACTIVE = :TBL_ACTIVE where TBL_ID = :TBL_ID"),
                  params);
    }
}

// tsId excludes the row being edited, so re-saving a column with its own cell does not collide
// with itself; a new column passes 0.
bool TUserTables::ColumnExists(qint64 tblId, int cell, qint64 tsId)
{
    db::Query q(m_transaction);
    q.execute(QStringLiteral("select ts_id from TBL_STRUCT where tbl_id=:tbl_id and ts_cell=:ts_cell and ts_id<>:ts_id"),
              {{QStringLiteral("tbl_id"), tblId}, {QStringLiteral("ts_cell"), cell}, {QStringLiteral("ts_id"), tsId}});
    return q.next();
}

void TUserTables::SaveColumn(const TTableDefinition& table, TTableColumn& column)
{
    // The column takes its table's key before anything else, so the insert below writes the right
    // TBL_ID.
    column.tblId = table.tblId;
    const QString error = ColumnRowError(column.cell, column.type, column.size, column.scale);
    if (!error.isEmpty())
        throw TUserTableError(error);
    // Two columns of one table may not read the same sheet column: a second column with cell 5 on
    // a table that already has one is refused, whatever its type.
    if (ColumnExists(table.tblId, column.cell, column.tsId))
        throw TUserTableError(UserTableMessages::ColumnExists());

    db::Query q(m_transaction);
    // For a new column of a created table the database column is added before the row is written,
    // so if the database refuses, no TBL_STRUCT row is inserted and no TS_ID is drawn.
    if (column.tsId == 0) {
        if (table.generated)
            AddDatabaseColumn(m_transaction, table.tblId, column);
        column.tsId = db::Generator::next(m_transaction, QStringLiteral("GEN_TBL_STRUCT_ID"));
        q.execute(QStringLiteral("insert into TBL_STRUCT (TS_ID, TBL_ID, TS_CELL, TS_TYPE, TS_SIZE, TS_SCALE, TS_NAME) "
                                 "values (:TS_ID, :TBL_ID, :TS_CELL, :TS_TYPE, :TS_SIZE, :TS_SCALE, :TS_NAME)"),
                  {{QStringLiteral("TS_ID"), column.tsId},
                   {QStringLiteral("TBL_ID"), column.tblId},
                   {QStringLiteral("TS_CELL"), column.cell},
                   {QStringLiteral("TS_TYPE"), column.type},
                   {QStringLiteral("TS_SIZE"), Nullable(qint64(column.size))},
                   {QStringLiteral("TS_SCALE"), Nullable(qint64(column.scale))},
                   {QStringLiteral("TS_NAME"), Nullable(column.name)}});
    } else if (table.generated) {
        // An existing column of a created table already exists in TBL_<n> with its cell, type and
        // length, so only the caption is written; other changed fields are not saved.
        q.execute(QStringLiteral("update TBL_STRUCT set TS_NAME = :TS_NAME where TS_ID = :TS_ID"),
                  {{QStringLiteral("TS_ID"), column.tsId}, {QStringLiteral("TS_NAME"), Nullable(column.name)}});
    } else {
        // A table not yet created has only its definitions, so every field of the column can be
        // rewritten.
        q.execute(QStringLiteral("update TBL_STRUCT set TS_CELL = :TS_CELL, TS_TYPE = :TS_TYPE, TS_SIZE = :TS_SIZE, "
                                 "TS_SCALE = :TS_SCALE, TS_NAME = :TS_NAME where TS_ID = :TS_ID"),
                  {{QStringLiteral("TS_ID"), column.tsId},
                   {QStringLiteral("TS_CELL"), column.cell},
                   {QStringLiteral("TS_TYPE"), column.type},
                   {QStringLiteral("TS_SIZE"), Nullable(qint64(column.size))},
                   {QStringLiteral("TS_SCALE"), Nullable(qint64(column.scale))},
                   {QStringLiteral("TS_NAME"), Nullable(column.name)}});
    }
}

void TUserTables::DeleteColumn(const TTableDefinition& table, const TTableColumn& column)
{
    // The database column goes first, found by its cell; if that drop throws, the TBL_STRUCT row
    // is not deleted.
    if (table.generated)
        DropDatabaseColumn(m_transaction, table.tblId, column.cell);
    db::Query q(m_transaction);
    q.execute(QStringLiteral("delete from TBL_STRUCT where TS_ID = :TS_ID"), {{QStringLiteral("TS_ID"), column.tsId}});
}

TUserTables::CreateResult TUserTables::Create(qint64 tblId)
{
    const std::optional<TTableDefinition> table = Table(tblId);
    if (!table)
        throw TUserTableError(QStringLiteral("Няма таблица с номер ") + QString::number(tblId));
    // Calling Create again on a created table changes nothing and reports AlreadyExists.
    if (table->generated)
        return CreateResult::AlreadyExists;
    // Columns are read before the savepoint, in TS_CELL order, and that order becomes the column
    // order of TBL_<n>.
    const QVector<TTableColumn> columns = Columns(tblId);
    AllOrNothing(m_transaction, QStringLiteral("NOLT_CREATE_TABLE"), [&] {
        Execute(m_transaction, UserTableDdl::CreateTable(tblId, columns));
        Execute(m_transaction, UserTableDdl::AddForeignKey(tblId));
        Execute(m_transaction, UserTableDdl::CreateGenerator(tblId));
        Execute(m_transaction, UserTableDdl::CreateTrigger(tblId));
        // MarkGenerated runs inside the same savepoint as the DDL, so the table is marked created
        // only if every object was made.
        Execute(m_transaction, UserTableDdl::MarkGenerated(tblId));
    });
    // Commits retaining so the new objects take effect at once while the transaction stays open
    // for the caller; this also commits any earlier work in it.
    m_transaction.commitRetaining();
    return CreateResult::Created;
}

void TUserTables::DeleteTable(qint64 tblId)
{
    const std::optional<TTableDefinition> table = Table(tblId);
    // A missing table is not an error: there is nothing to delete.
    if (!table)
        return;
    // The database objects are dropped first, so a refusal throws before the TABLES row is
    // deleted.
    if (table->generated)
        DropDatabaseTable(m_transaction, tblId);
    db::Query q(m_transaction);
    q.execute(QStringLiteral("delete from TABLES where TBL_ID = :TBL_ID"), {{QStringLiteral("TBL_ID"), tblId}});
    // The table is gone for good: its definition must not come back.
    if (table->generated)
        m_transaction.commitRetaining();
}

void TUserTables::AddDatabaseColumn(db::Transaction& transaction, qint64 tblId, const TTableColumn& column)
{
    Execute(transaction, UserTableDdl::AddColumn(tblId, column));
}

void TUserTables::DropDatabaseColumn(db::Transaction& transaction, qint64 tblId, int cell)
{
    Execute(transaction, UserTableDdl::DropColumn(tblId, cell));
}

namespace {

// Whether a view, procedure or trigger other than the table's own uses
// TBL_<n> or its generator: the database would refuse the drop at commit.
bool UsedElsewhere(db::Transaction& transaction, qint64 tblId)
{
    db::Query q(transaction);
    // The query needs only to know whether a dependent exists, hence first 1; triggers with a
    // nonzero system flag are not counted, nor is the table's own trigger.
    q.execute(QStringLiteral(
                  "select first 1 d.RDB$DEPENDENT_NAME from RDB$DEPENDENCIES d "
                  "where d.RDB$DEPENDED_ON_NAME in (:tbl, :gen) and d.RDB$DEPENDENT_NAME <> :trg "
                  "and not exists (select 1 from RDB$TRIGGERS t where t.RDB$TRIGGER_NAME = d.RDB$DEPENDENT_NAME "
                  "and coalesce(t.RDB$SYSTEM_FLAG, 0) <> 0)"),
              {{QStringLiteral("tbl"), UserTableNames::Table(tblId)},
               {QStringLiteral("gen"), UserTableNames::Generator(tblId)},
               {QStringLiteral("trg"), UserTableNames::Trigger(tblId)}});
    return q.next();
}

} // namespace

void TUserTables::DropDatabaseTable(db::Transaction& transaction, qint64 tblId)
{
    if (UsedElsewhere(transaction, tblId))
        throw TUserTableError(UserTableMessages::CannotDelete());
    // The database applies metadata changes when they are committed, and a
    // table stays in use while the cascade of its foreign key is compiled
    // for FILES. So the work before is committed, the key is dropped and
    // committed, then the rest. Should the database still refuse (the table
    // in use by another connection), the drops are undone and the key is
    // put back.
    transaction.commitRetaining();
    // Set only once the foreign key drop has been committed, because only then must the key be
    // added back after a failure.
    bool keyDropped = false;
    try {
        Execute(transaction, UserTableDdl::DropForeignKey(tblId));
        transaction.commitRetaining();
        keyDropped = true;
        // The statements from DropTable run in their listed order and are committed together, so a
        // failure among them is undone by the rollback below.
        for (const QString& sql : UserTableDdl::DropTable(tblId))
            Execute(transaction, sql);
        transaction.commitRetaining();
    } catch (const db::DbError&) {
        try {
            // Undoes whatever ran since the last commit while keeping the transaction open; the
            // key drop, already committed, is undone separately.
            transaction.rollbackRetaining();
            if (keyDropped) {
                Execute(transaction, UserTableDdl::AddForeignKey(tblId));
                transaction.commitRetaining();
            }
        } catch (const std::exception&) {
            // The key cannot come back now (rows of deleted files still wait
            // for garbage collection); the table stays, without it.
            transaction.rollbackRetaining();
        }
        // Every database error, whether or not the key came back, ends in the same CannotDelete
        // message; exceptions of other types pass through unchanged.
        throw TUserTableError(UserTableMessages::CannotDelete());
    }
}

QVector<qint64> CreatedUserTables(db::Transaction& transaction, qint64 reportId)
{
    db::Query q(transaction);
    // Only GENERATED = 1 counts; a table whose GENERATED is NULL is left out.
    q.execute(QStringLiteral("select TBL_ID from TABLES where REPORT_ID = :report_id and GENERATED = 1 order by TBL_ID"),
              {{QStringLiteral("report_id"), reportId}});
    QVector<qint64> ids;
    while (q.next())
        ids.append(q.value(0).toLongLong());
    return ids;
}

void DropReportUserTables(db::Transaction& transaction, qint64 reportId)
{
    // Each table commits on its own, so a refusal part way through stops the loop with the earlier
    // tables already dropped.
    for (const qint64 tblId : CreatedUserTables(transaction, reportId))
        TUserTables::DropDatabaseTable(transaction, tblId);
}

} // namespace nolt
