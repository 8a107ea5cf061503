/*
 * Brings an existing database up to the current schema through a fixed, numbered list of steps run
 * in order by Run, all in the one transaction and statement object the instance holds. Replacement
 * steps take their procedure and trigger text from the creation script through CreationStatement.
 * Conditional steps first ask the system tables, through ColumnExists, TableExists or
 * ConstraintExists, and act only on a miss. Each step that acts is committed, and its number is
 * recorded in m_executed and reported to the optional feedback. Any database error outside the
 * unique-key steps rolls back the step in progress and ends the run.
 */
#include "schema/schemaupgrade.h"

#include "appcore/runfeedback.h"
#include "db/dberror.h"
#include "db/scriptrunner.h"
#include "db/transaction.h"
#include "schema/creationscript.h"

#include <QRegularExpression>
#include <stdexcept>

namespace nolt {

namespace {

// A column the upgrade adds when it is missing, in the order of the steps.
struct ColumnStep {
    // The number that Run returns and the feedback line shows; it also fixes where the column
    // comes in the sequence.
    int step;
    const char* table;
    const char* column;
    const char* type;
};

// Step 6 runs after PROC_SHEET is replaced (step 5) and before PROC_VID (step 7).
const ColumnStep kColumnsAfterProcSheet[] = {
    {6, "VID", "DIN_ADDRESS", "DOM_CELL_ADDRESS"},
};

// Steps 8 to 21, added in this order once PROC_VID has been replaced.
const ColumnStep kColumnsAfterProcVid[] = {
    {8, "REPORT", "DAFAULT_FILE_PATH", "DOM_V256"},
    {9, "PARALLELCOL", "SHEET_SPR", "DOM_V50"},
    {10, "PARALLELCOL", "DIV_SHIF_ROW", "DOM_INT"},
    {11, "TABLES", "SHEET_SPR_NAME", "DOM_XLS_NAME"},
    {12, "TABLES", "SHEET_SPR_BEGIN", "BIGINT"},
    {13, "TBL_STRUCT", "TS_NAME", "VARCHAR(50)"},
    {14, "SHEETS", "SUMMARY_REPORT", "DOM_INT"},
    {15, "TABLES", "DIV_INFO_COL", "DOM_INT"},
    {16, "B3_SPR", "USE_PREDEFINED_POS", "DOM_INT"},
    {17, "DIVISIONS", "TRANSP_SPR_POS", "DOM_INT"},
    {18, "B3_SHEETS", "DIV_COLUMN", "DOM_SHIF"},
    {19, "DIVISIONS", "FROM_INPUT_VALUES", "DOM_INT"},
    {20, "REPORT", "DIV_NAME_SHEET", "DOM_V50"},
    {21, "REPORT", "DIV_NAME_ADDRESS", "DOM_SHIF"},
};

// A table the upgrade creates when it is missing, with its keys and sequence.
struct TableStep {
    int step;
    const char* table;
    // Run in order with a single commit after the last one, so a table is committed together with
    // its keys and sequence, or the upgrade stops.
    QStringList statements;
};

const TableStep& ParametersStep()
{
    // A function-local static, so the statement list is built on first use only.
    static const TableStep step{22, "PARAMETERS", {QStringLiteral(
        "CREATE TABLE PARAMETERS (PARAM_TYPE VARCHAR(20), PARAM_NAME VARCHAR(40), "
        "PARAM_CAPTION VARCHAR(40), PARAM_VALUE VARCHAR(150), PARAM_DATA BLOB)")}};
    return step;
}

const TableStep& TblSprStep()
{
    static const TableStep step{23, "TBL_SPR", {
        QStringLiteral("CREATE TABLE TBL_SPR (SPR_ID BIGINT NOT NULL, TBL_ID BIGINT, "
                       "SPR_NAME VARCHAR(50), SPR_DATA BLOB, FR_DATA BLOB)"),
        QStringLiteral("ALTER TABLE TBL_SPR ADD CONSTRAINT PK_TBL_SPR PRIMARY KEY (SPR_ID);"),
        QStringLiteral("ALTER TABLE TBL_SPR ADD CONSTRAINT FK_TBL_SPR_TABLE FOREIGN KEY (TBL_ID) "
                       "REFERENCES TABLES (TBL_ID) ON UPDATE CASCADE ON DELETE CASCADE;"),
        QStringLiteral("CREATE SEQUENCE GEN_TBL_SPR_ID;")}};
    return step;
}

const TableStep& FrSprStep()
{
    static const TableStep step{24, "FR_SPR", {
        QStringLiteral("CREATE TABLE FR_SPR (FR_ID BIGINT NOT NULL, FR_NAME VARCHAR(50), FR_DATA BLOB)"),
        QStringLiteral("ALTER TABLE FR_SPR ADD CONSTRAINT PK_FR_SPR PRIMARY KEY (FR_ID);"),
        QStringLiteral("CREATE SEQUENCE GEN_FR_SPR_ID;")}};
    return step;
}

const TableStep& CubeSprDataStep()
{
    static const TableStep step{25, "CUBE_SPR_DATA", {
        QStringLiteral("CREATE TABLE CUBE_SPR_DATA (SPR_ID DOM_ID NOT NULL, SHEET_ID DOM_ID, "
                       "SPR_NAME DOM_V50, SPR_DATA BLOB SUB_TYPE 0 SEGMENT SIZE 80, "
                       "FR_DATA BLOB SUB_TYPE 0 SEGMENT SIZE 80)"),
        QStringLiteral("ALTER TABLE CUBE_SPR_DATA ADD CONSTRAINT PK_DATA_SPR PRIMARY KEY (SPR_ID);"),
        QStringLiteral("alter table CUBE_SPR_DATA add constraint FK_CUBE_SPR_DATA_SHEET foreign key "
                       "(SHEET_ID) references SHEETS(SHEET_ID) on delete CASCADE on update CASCADE;"),
        QStringLiteral("CREATE SEQUENCE GEN_CUBE_SPR_DATA_ID;")}};
    return step;
}

// Attempted once, with the start that creates CUBE_SPR_DATA; values kept for
// data cells that no longer exist make it fail, and the database goes on
// without it.
const QString kCellDataForeignKey = QStringLiteral(
    "alter table CELL_DATA add constraint FK_CELL_DATA_DATACELL foreign key (DATACELL_ID) "
    "references DATA_CELLS(CELL_ID) on delete CASCADE on update CASCADE;");

// A unique key the upgrade adds when it is missing and the stored names allow
// it: find-or-create by name relies on it when several users work at once.
struct UniqueKeyStep {
    int step;
    const char* table;
    const char* column;
    const char* constraint;
};

// Steps 28 to 30, tried after every other step; unlike all other steps, a failure here only
// produces a warning.
const UniqueKeyStep kUniqueKeys[] = {
    {28, "REPORT", "REPORT_NAME", "UQ_REPORT_NAME"},
    {29, "PERIODS", "PERIOD_NAME", "UQ_PERIODS_NAME"},
    {30, "DIVISIONS", "DIV_SHIF", "UQ_DIVISIONS_SHIF"},
};

// The text given to the feedback for a column step, e.g. {4, "SHEETS", "DIN_KEY", "DOM_SHIF"}
// gives "SHEETS.DIN_KEY (DOM_SHIF)".
QString AddColumnText(const ColumnStep& c)
{
    return QStringLiteral("%1.%2 (%3)").arg(QLatin1String(c.table), QLatin1String(c.column),
                                            QLatin1String(c.type));
}

} // namespace

QString CreationStatement(const QString& objectName)
{
    // Anchored at the start of a statement and ended by \b, so "PROC_SHEET" does not match a
    // statement for "PROC_SHEET2". The name is escaped, and the match ignores case.
    const QRegularExpression head(
        QStringLiteral("^CREATE\\s+OR\\s+ALTER\\s+(PROCEDURE|TRIGGER)\\s+%1\\b")
            .arg(QRegularExpression::escape(objectName)),
        QRegularExpression::CaseInsensitiveOption);
    // The script is split once per process and reused by every later look-up.
    static const QList<db::ScriptRunner::Statement> statements =
        db::ScriptRunner::split(CreationScript());
    for (const db::ScriptRunner::Statement& s : statements) {
        if (head.match(s.sql).hasMatch())
            return s.sql;
    }
    throw std::logic_error("the creation script does not create " + objectName.toStdString());
}

TSchemaUpgrade::TSchemaUpgrade(db::Transaction& mainTransaction, TRunFeedback* feedback)
    : m_transaction(mainTransaction), m_feedback(feedback), m_statement(mainTransaction)
{
    // Starts with checking off because the first steps carry procedure and trigger bodies.
    m_statement.setParamCheck(false);
}

void TSchemaUpgrade::EnsureStarted()
{
    // The transaction may have been ended by a rollback, so every statement path starts it again
    // when it is inactive.
    if (!m_transaction.isActive())
        m_transaction.start();
}

void TSchemaUpgrade::Execute(const QString& sql)
{
    EnsureStarted();
    m_statement.prepare(sql);
    m_statement.execute();
    m_statement.close();
}

void TSchemaUpgrade::CommitAndStart()
{
    // Makes the finished step durable and opens a fresh transaction for the next one.
    m_transaction.commit();
    m_transaction.start();
}

void TSchemaUpgrade::ExecutedStep(int step, const QString& what)
{
    // Recorded in the order the steps ran, which is the order Run returns.
    m_executed.append(step);
    if (m_feedback)
        m_feedback->InfoLine(QStringLiteral("Стъпка %1: %2").arg(step).arg(what));
}

bool TSchemaUpgrade::ColumnExists(const QString& table, const QString& column)
{
    EnsureStarted();
    m_statement.prepare(QStringLiteral(
        "SELECT RDB$FIELD_NAME FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = UPPER(:TABLE_NAME) "
        "AND RDB$FIELD_NAME = UPPER(:FIELD_NAME)"));
    m_statement.setParam(QStringLiteral("TABLE_NAME"), table);
    m_statement.setParam(QStringLiteral("FIELD_NAME"), column);
    m_statement.execute();
    const bool found = m_statement.next();
    m_statement.close();
    // The look-up changed nothing, so it is rolled back rather than committed, and the transaction
    // stays in use for the next step.
    m_transaction.rollbackRetaining();
    return found;
}

bool TSchemaUpgrade::TableExists(const QString& table)
{
    EnsureStarted();
    m_statement.prepare(QStringLiteral(
        "SELECT RDB$RELATION_NAME FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = UPPER(:TABLE_NAME)"));
    m_statement.setParam(QStringLiteral("TABLE_NAME"), table);
    m_statement.execute();
    const bool found = m_statement.next();
    m_statement.close();
    m_transaction.rollbackRetaining();
    return found;
}

bool TSchemaUpgrade::ConstraintExists(const QString& constraint)
{
    EnsureStarted();
    m_statement.prepare(QStringLiteral(
        "SELECT RDB$CONSTRAINT_NAME FROM RDB$RELATION_CONSTRAINTS "
        "WHERE RDB$CONSTRAINT_NAME = UPPER(:CONSTRAINT_NAME)"));
    m_statement.setParam(QStringLiteral("CONSTRAINT_NAME"), constraint);
    m_statement.execute();
    const bool found = m_statement.next();
    m_statement.close();
    m_transaction.rollbackRetaining();
    return found;
}

QStringList TSchemaUpgrade::RepeatedValues(const QString& table, const QString& column)
{
    EnsureStarted();
    // %1 is the table and %2 the column. If "A" is stored three times, the list gets "\"A\" (3)".
    // FIRST 20 caps the list.
    m_statement.prepare(QStringLiteral("SELECT FIRST 20 %2, COUNT(*) FROM %1 WHERE %2 IS NOT NULL "
                                       "GROUP BY %2 HAVING COUNT(*) > 1 ORDER BY %2")
                            .arg(table, column));
    m_statement.execute();
    QStringList values;
    while (m_statement.next())
        values << QStringLiteral("\"%1\" (%2)").arg(m_statement.value(0).toString()).arg(m_statement.value(1).toLongLong());
    m_statement.close();
    m_transaction.rollbackRetaining();
    return values;
}

bool TSchemaUpgrade::AddUniqueKey(int step, const QString& table, const QString& column, const QString& constraint)
{
    // An existing key ends the step without a warning, and the step is not recorded.
    if (ConstraintExists(constraint))
        return false;
    const QStringList repeated = RepeatedValues(table, column);
    QString problem;
    if (repeated.isEmpty()) {
        try {
            Execute(QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT %2 UNIQUE (%3)").arg(table, constraint, column));
            CommitAndStart();
            ExecutedStep(step, constraint);
            return true;
        } catch (const db::DbError& error) {
            // Another user's connection holding the table, or a repeated
            // name stored since the look-up: the database works on without
            // the key, and a later start tries again.
            m_statement.close();
            // The failed ALTER is undone, and a new transaction starts so that the rest of the
            // upgrade can go on.
            m_transaction.rollback();
            m_transaction.start();
            problem = error.text();
        }
    } else {
        problem = QStringLiteral("повтарящи се стойности на %1.%2: %3").arg(table, column, repeated.join(QStringLiteral(", ")));
    }
    if (m_feedback)
        m_feedback->Warning(QStringLiteral("Стъпка %1 (%2) не е изпълнена: %3").arg(step).arg(constraint, problem));
    return false;
}

void TSchemaUpgrade::AddColumn(const QString& table, const QString& column, const QString& type)
{
    Execute(QStringLiteral("ALTER TABLE %1 ADD %2 %3").arg(table, column, type));
    // Committed retaining, so the next step can see the new column while the transaction stays
    // active.
    m_transaction.commitRetaining();
}

QList<int> TSchemaUpgrade::Run()
{
    // Cleared so that a second Run reports only its own steps.
    m_executed.clear();
    auto replaceObject = [&](int number, const QString& name) {
        // Procedure and trigger bodies hold native ":name" references, which must not be taken as
        // parameters.
        m_statement.setParamCheck(false);
        Execute(CreationStatement(name));
        CommitAndStart();
        ExecutedStep(number, name);
    };
    auto addMissingColumn = [&](const ColumnStep& c) {
        const QString table = QLatin1String(c.table);
        const QString column = QLatin1String(c.column);
        if (ColumnExists(table, column))
            return;
        AddColumn(table, column, QLatin1String(c.type));
        ExecutedStep(c.step, AddColumnText(c));
    };
    // Returns true only when the table was created here; this is how the CUBE_SPR_DATA foreign key
    // is attempted once.
    auto createMissingTable = [&](const TableStep& t) -> bool {
        if (TableExists(QLatin1String(t.table)))
            return false;
        for (const QString& sql : t.statements)
            Execute(sql);
        CommitAndStart();
        ExecutedStep(t.step, QLatin1String(t.table));
        return true;
    };

    try {
        EnsureStarted();
        m_statement.setParamCheck(false);
        // Step 1 runs every time; setting the domain to the same type leaves a current database
        // unchanged.
        Execute(QStringLiteral("ALTER DOMAIN DOM_XLS_NAME  TYPE VARCHAR(50) CHARACTER SET WIN1251"));
        CommitAndStart();
        ExecutedStep(1, QStringLiteral("DOM_XLS_NAME VARCHAR(50)"));

        replaceObject(2, QStringLiteral("DIVISIONS_BI0"));
        replaceObject(3, QStringLiteral("PROC_ADD_PERIOD"));
        // The steps that follow bind named parameters in their look-ups, so checking is turned
        // back on after each body-carrying step.
        m_statement.setParamCheck(true);

        addMissingColumn({4, "SHEETS", "DIN_KEY", "DOM_SHIF"});
        replaceObject(5, QStringLiteral("PROC_SHEET"));
        m_statement.setParamCheck(true);
        for (const ColumnStep& c : kColumnsAfterProcSheet)
            addMissingColumn(c);
        replaceObject(7, QStringLiteral("PROC_VID"));
        m_statement.setParamCheck(true);
        for (const ColumnStep& c : kColumnsAfterProcVid)
            addMissingColumn(c);

        createMissingTable(ParametersStep());
        createMissingTable(TblSprStep());
        createMissingTable(FrSprStep());
        if (createMissingTable(CubeSprDataStep())) {
            // The table and its sequence are committed above, so a failing
            // foreign key (found when it is built) takes nothing else with it.
            try {
                Execute(kCellDataForeignKey);
                CommitAndStart();
            } catch (const db::DbError&) {
                // Only the foreign key is lost; the table and its sequence were committed by
                // createMissingTable.
                m_statement.close();
                m_transaction.rollback();
                m_transaction.start();
            }
        }

        CommitAndStart();
        // Step 26 is always recorded, whether or not any table was created.
        ExecutedStep(26, QStringLiteral("COMMIT"));

        replaceObject(27, QStringLiteral("PROC_REPORT"));
        m_statement.setParamCheck(true);
        // The return value is ignored: a key that cannot be added leaves a warning, and the loop
        // goes on to the next key.
        for (const UniqueKeyStep& k : kUniqueKeys)
            AddUniqueKey(k.step, QLatin1String(k.table), QLatin1String(k.column), QLatin1String(k.constraint));
    } catch (const db::DbError&) {
        // What the failing step did before its error goes, so no later commit
        // of the main transaction can keep half a step.
        m_statement.close();
        // The failing step has not been committed yet, so the rollback removes all of it, while
        // earlier steps stay committed.
        m_transaction.rollback();
        throw;
    }
    return m_executed;
}

void UpgradeSchema(db::Connection&, db::Transaction& mainTransaction)
{
    // Runs without feedback and discards the list of executed steps; the connection is not used.
    TSchemaUpgrade(mainTransaction).Run();
}

} // namespace nolt
