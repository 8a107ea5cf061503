// The schema upgrade run at every start: an old database gains every object
// a new one has, a current one keeps its objects unchanged, the cell-value
// foreign key is dropped quietly when old values block it, and a failure
// shows the database's error and leaves no half-made step behind.
#include "appcore/runfeedback.h"
#include "db/dberror.h"
#include "db/query.h"
#include "db/scalar.h"
#include "db/transaction.h"
#include "schema/olddatabase.h"
#include "schema/schemaupgrade.h"
#include "support/testdatabase.h"

#include <gtest/gtest.h>

using namespace nolt;

namespace {

// Records every info line; any warning, error or information fails the test, and every
// confirmation is answered no.
class LineFeedback : public TRunFeedback {
public:
    bool Confirm(const QString &) override { return false; }
    void Warning(const QString &text) override { ADD_FAILURE() << text.toStdString(); }
    void Error(const QString &text) override { ADD_FAILURE() << text.toStdString(); }
    void Information(const QString &text) override { ADD_FAILURE() << text.toStdString(); }
    void InfoLine(const QString &line) override { lines << line; }
    QStringList lines;
};

// The steps that Run reports on a database that already has every object.
const QList<int> kAlwaysRun = {1, 2, 3, 5, 7, 26, 27};

// Numbers 1 to 30, all the steps an old database goes through.
QList<int> allSteps()
{
    QList<int> steps;
    for (int i = 1; i <= 30; ++i)
        steps << i;
    return steps;
}

// Reads the catalogue listing in its own snapshot transaction, which rolls back by default, so it
// sees only committed objects and changes nothing.
QStringList snapshot(db::Connection &connection)
{
    db::Transaction tr(connection, db::TransactionKind::Snapshot, db::DefaultAction::Rollback);
    return catalogueSnapshot(tr);
}

// True only when exactly one constraint of that name exists.
bool constraintExists(db::Transaction &tr, const QString &name)
{
    return db::Scalar::integer(tr,
                               "select count(*) from RDB$RELATION_CONSTRAINTS "
                               "where RDB$CONSTRAINT_NAME = :name",
                               {{"name", name}})
           == 1;
}

// Uses fixed keys 1 for the report and the sheet, so it can run only once per database state; a
// name too long for the column raises DbError.
void storeSheetName(db::Transaction &tr, const QString &xlsName)
{
    db::Query q(tr);
    q.execute("insert into REPORT (REPORT_ID, REPORT_NAME) values (1, 'Отчет')");
    q.execute("insert into SHEETS (SHEET_ID, REPORT_ID, SHEET_XLS_NAME) values (1, 1, :name)",
              {{"name", xlsName}});
}

} // namespace

TEST(SchemaUpgrade, OldDatabaseBecomesANewOneAndASecondRunChangesNothing)
{
    OldDatabase old;
    const QString fortyLetters = QString(40, QChar(u'Л'));
    {
        db::Transaction tr(old.connection(), db::TransactionKind::Snapshot, db::DefaultAction::Rollback);
        // The old database's sheet-name column is too short for 40 letters; leaving the block
        // rolls the attempt back.
        EXPECT_THROW(storeSheetName(tr, fortyLetters), db::DbError);
    }

    db::Transaction main(old.connection(), db::TransactionKind::Main);
    LineFeedback feedback;
    // Run returns the numbers of the steps it carried out, here all 30 in order.
    EXPECT_EQ(TSchemaUpgrade(main, &feedback).Run(), allSteps());
    // One info line per step, each "Стъпка n:" followed by what it changes.
    ASSERT_EQ(feedback.lines.size(), 30);
    EXPECT_EQ(feedback.lines.last(), "Стъпка 30: UQ_DIVISIONS_SHIF");
    EXPECT_EQ(feedback.lines.first(), "Стъпка 1: DOM_XLS_NAME VARCHAR(50)");
    EXPECT_EQ(feedback.lines[3], "Стъпка 4: SHEETS.DIN_KEY (DOM_SHIF)");
    EXPECT_EQ(feedback.lines[24], "Стъпка 25: CUBE_SPR_DATA");

    TestDatabase fresh;
    const QStringList upgraded = snapshot(old.connection());
    // After the upgrade the old database's catalogue must equal that of a new database.
    EXPECT_EQ(upgraded, snapshot(fresh.connection()));

    // A second run without feedback carries out only the always-run steps and leaves the catalogue
    // as it was.
    EXPECT_EQ(TSchemaUpgrade(main).Run(), kAlwaysRun);
    EXPECT_EQ(snapshot(old.connection()), upgraded);

    // A sheet name of 40 letters now fits, and the upgraded procedures work.
    db::Transaction tr(old.connection(), db::TransactionKind::Snapshot, db::DefaultAction::Rollback);
    // Step 1 widened the domain to VARCHAR(50), so the 40-letter name that failed before now goes
    // in.
    storeSheetName(tr, fortyLetters);
    EXPECT_EQ(db::Scalar::value(tr, "select SHEET_XLS_NAME from SHEETS").toString(), fortyLetters);
    const qint64 period =
        db::Scalar::integer(tr, "select PID from PROC_ADD_PERIOD(:name)", {{"name", "2024"}});
    EXPECT_EQ(db::Scalar::integer(tr, "select PID from PROC_ADD_PERIOD(:name)", {{"name", "2024"}}),
              period);
    db::Query division(tr);
    // No DIV_ID is given, so the key must come from the upgraded trigger and generator.
    division.execute("insert into DIVISIONS (DIV_SHIF) values ('01') returning DIV_ID");
    ASSERT_TRUE(division.next());
    EXPECT_GT(division.value(0).toLongLong(), 0);
}

TEST(SchemaUpgrade, CurrentDatabaseRunsOnlyTheAlwaysRunStepsAndKeepsItsObjects)
{
    TestDatabase database;
    const QStringList before = snapshot(database.connection());
    db::Transaction main(database.connection(), db::TransactionKind::Main);
    // The same object is used for the look-ups after Run.
    TSchemaUpgrade upgrade(main);
    EXPECT_EQ(upgrade.Run(), kAlwaysRun);
    EXPECT_EQ(snapshot(database.connection()), before);

    // The look-ups compare names in upper case.
    EXPECT_TRUE(upgrade.ColumnExists("sheets", "din_key"));
    EXPECT_TRUE(upgrade.TableExists("Cube_Spr_Data"));
    EXPECT_FALSE(upgrade.ColumnExists("SHEETS", "NO_SUCH_COLUMN"));
    EXPECT_FALSE(upgrade.TableExists("NO_SUCH_TABLE"));
}

TEST(SchemaUpgrade, ValueOfADeletedDataCellLeavesTheForeignKeyOutQuietly)
{
    OldDatabase old;
    {
        db::Transaction tr(old.connection());
        db::Query q(tr);
        // A value for data cell 999, which does not exist, so the foreign key to DATA_CELLS cannot
        // be added.
        q.execute("insert into CELL_DATA (FILE_ID, DATACELL_ID, CELL_VALUE) values (null, 999, 1.5)");
        tr.commit();
    }
    db::Transaction main(old.connection(), db::TransactionKind::Main);
    // All 30 steps are still reported, and LineFeedback would fail the test on any warning: the
    // key is dropped without a message.
    EXPECT_EQ(TSchemaUpgrade(main).Run(), allSteps());

    db::Transaction tr(old.connection(), db::TransactionKind::Snapshot, db::DefaultAction::Rollback);
    EXPECT_FALSE(constraintExists(tr, "FK_CELL_DATA_DATACELL"));
    // The steps after the skipped key still ran: CUBE_SPR_DATA exists with its key and a generator
    // starting at zero.
    EXPECT_TRUE(constraintExists(tr, "FK_CUBE_SPR_DATA_SHEET"));
    EXPECT_EQ(db::Scalar::integer(tr, "select gen_id(GEN_CUBE_SPR_DATA_ID, 1) from RDB$DATABASE"), 1);
    // The value that blocked the key is kept.
    EXPECT_EQ(db::Scalar::integer(tr, "select count(*) from CELL_DATA"), 1);
    tr.rollback();

    // Later starts do not try again: the table that carried the attempt exists.
    EXPECT_EQ(TSchemaUpgrade(main).Run(), kAlwaysRun);
}

TEST(SchemaUpgrade, RepeatedNamesLeaveTheirUniqueKeyOutWithAWarningUntilTheyAreGone)
{
    OldDatabase old;
    {
        db::Transaction tr(old.connection());
        db::Query q(tr);
        // Three periods share one name and one has another; two divisions have no code.
        for (int id : {1, 2, 3})
            q.execute("insert into PERIODS (PERIOD_ID, PERIOD_NAME) values (:id, '2026-Q4')", {{"id", id}});
        q.execute("insert into PERIODS (PERIOD_ID, PERIOD_NAME) values (4, '2026-Q3')");
        q.execute("insert into DIVISIONS (DIV_ID, DIV_SHIF) values (1, null)");
        q.execute("insert into DIVISIONS (DIV_ID, DIV_SHIF) values (2, null)");
        tr.commit();
    }
    // Collects warnings instead of failing on them, while every other message keeps LineFeedback's
    // handling.
    class WarningFeedback : public LineFeedback {
    public:
        void Warning(const QString &text) override { warnings << text; }
        QStringList warnings;
    } feedback;
    db::Transaction main(old.connection(), db::TransactionKind::Main);
    QList<int> expected = allSteps();
    // Only step 29 is missing from the list; the duplicate names block its unique key.
    expected.removeOne(29);
    EXPECT_EQ(TSchemaUpgrade(main, &feedback).Run(), expected);
    ASSERT_EQ(feedback.warnings.size(), 1);
    // The warning names the step, the constraint, the column, the repeated value and how often it
    // occurs.
    EXPECT_EQ(feedback.warnings.first(),
              "Стъпка 29 (UQ_PERIODS_NAME) не е изпълнена: повтарящи се стойности на "
              "PERIODS.PERIOD_NAME: \"2026-Q4\" (3)");
    {
        db::Transaction tr(old.connection());
        EXPECT_TRUE(constraintExists(tr, "UQ_REPORT_NAME"));
        EXPECT_TRUE(constraintExists(tr, "UQ_DIVISIONS_SHIF"));   // null codes repeat freely
        EXPECT_FALSE(constraintExists(tr, "UQ_PERIODS_NAME"));
        db::Query q(tr);
        // Deletes periods 2 and 3, leaving one "2026-Q4" and one "2026-Q3".
        q.execute("delete from PERIODS where PERIOD_ID > 1 and PERIOD_ID < 4");
        tr.commit();
    }
    // The missing key is tried again on the next start and now goes in, so step 29 follows the
    // always-run steps.
    EXPECT_EQ(TSchemaUpgrade(main, &feedback).Run(), kAlwaysRun + QList<int>{29});
    db::Transaction tr(old.connection(), db::TransactionKind::Snapshot, db::DefaultAction::Rollback);
    EXPECT_TRUE(constraintExists(tr, "UQ_PERIODS_NAME"));
}

TEST(SchemaUpgrade, FailingStepIsRolledBackWholeAndEarlierStepsStay)
{
    OldDatabase old;
    {
        // A sequence left over makes the last statement of the TBL_SPR step fail.
        db::Transaction tr(old.connection());
        db::Query q(tr);
        q.setParamCheck(false);
        // A sequence with the name the TBL_SPR step is going to create.
        q.execute("CREATE SEQUENCE GEN_TBL_SPR_ID");
        tr.commit();
    }
    db::Transaction main(old.connection(), db::TransactionKind::Main);
    LineFeedback feedback;
    try {
        TSchemaUpgrade(main, &feedback).Run();
        FAIL() << "the upgrade went through";
    } catch (const db::DbError &error) {
        // The error text names the sequence that blocked the step.
        EXPECT_TRUE(error.text().contains("GEN_TBL_SPR_ID")) << error.text().toStdString();
    }
    // The count of info lines written before the error stopped the run.
    EXPECT_EQ(feedback.lines.size(), 22);
    // Whatever commits the main transaction later keeps no half of the step.
    main.commit();
    db::Transaction tr(old.connection(), db::TransactionKind::Snapshot, db::DefaultAction::Rollback);
    // The failing step's table is gone, while PARAMETERS, made by an earlier step, is still there.
    EXPECT_EQ(db::Scalar::integer(tr, "select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = 'TBL_SPR'"), 0);
    EXPECT_EQ(db::Scalar::integer(tr, "select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = 'PARAMETERS'"), 1);
}

TEST(SchemaUpgrade, UserWithoutMetadataRightsGetsTheDatabaseErrorAndWorksOn)
{
    TestDatabase database;
    {
        db::Transaction tr(database.connection());
        db::Query q(tr);
        q.execute("insert into REPORT (REPORT_ID, REPORT_NAME) values (1, 'Отчет')");
        q.setParamCheck(false);
        // CLERK gets read access to REPORT and no right to change metadata.
        q.execute("grant select on REPORT to CLERK");
        tr.commit();
    }
    // The owner's connection is closed before the database is opened again as CLERK.
    database.close();
    db::ConnectionParams params = database.params();
    params.user = "CLERK";
    db::Connection connection;
    connection.open(params);
    db::Transaction main(connection, db::TransactionKind::Main);
    try {
        // The first step alters a domain, which CLERK may not do, so the upgrade stops with the
        // database's own error.
        UpgradeSchema(connection, main);
        FAIL() << "a user without metadata rights altered the schema";
    } catch (const db::DbError &error) {
        // The error keeps the database's error code and message.
        EXPECT_TRUE(error.hasCode());
        EXPECT_TRUE(error.text().contains("no permission for ALTER access to DOMAIN DOM_XLS_NAME"))
            << error.text().toStdString();
    }
    // The main transaction still works after the failed upgrade, and CLERK can read REPORT.
    EXPECT_EQ(db::Scalar::value(main, "select REPORT_NAME from REPORT").toString(), "Отчет");
}
