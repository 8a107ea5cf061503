// The report checks window against a fresh database, and loading the active
// checks for the intake.
#include "db/query.h"
#include "db/scalar.h"
#include "db/transaction.h"
#include "reportdef/checks/formcheckreport.h"
#include "reportdef/checks/reportchecklist.h"
#include "support/testdatabase.h"
#include "ui/appcontext.h"
#include "ui/datagrid.h"
#include "ui/dataset.h"
#include "ui/datasetmodel.h"
#include "widgettest.h"

#include <QComboBox>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace nolt;

namespace {

// Two reports; Форма 2 has an active check 101 and an inactive check 102, committed before any
// window opens. committedCount reads through its own read-committed transaction, so it sees only
// what "Запис" committed.
class CheckReportWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        db::Transaction setup(db.connection());
        db::Query q(setup);
        q.execute("insert into report (report_id, report_name) values (1, 'Форма 1')");
        q.execute("insert into report (report_id, report_name) values (2, 'Форма 2')");
        q.execute("insert into check_report (cr_id, report_id, act, sheet_name, check_name, check_address, check_value) "
                  "values (101, 2, 1, 'Лист1', 'заглавие', 'A1', 'Форма 2')");
        q.execute("insert into check_report (cr_id, report_id, act, sheet_name, check_name, check_address, check_value) "
                  "values (102, 2, 0, 'Лист1', 'година', 'B2', '2005')");
        setup.commit();
        context.connection = &db.connection();
        context.mainTransaction = &mainTransaction;
        test::MessageBoxTexts().clear();
    }

    qint64 committedCount(const QString& sql)
    {
        db::Transaction t(db.connection(), db::TransactionKind::ReadCommitted);
        return db::Scalar::integer(t, sql);
    }

    TestDatabase db;
    db::Transaction mainTransaction{db.connection(), db::TransactionKind::Main};
    TAppContext context;
};

} // namespace

// Passing a report name preselects it in the picker and loads its checks at once. ACT shows as a
// check box, checked for act 1 and unchecked for 0.
TEST_F(CheckReportWindow, GivenReportNameShowsItsChecksAtOnce)
{
    TFormCheckReport w(context, "Форма 2");
    w.show();
    EXPECT_EQ(w.windowTitle(), "Проверка на отчети");
    EXPECT_EQ(w.ReportPicker()->currentText(), "Форма 2");
    ASSERT_EQ(w.DataSet()->RecordCount(), 2);
    const int act = w.Grid()->ColumnOfField("ACT");
    EXPECT_EQ(w.Grid()->Model()->data(w.Grid()->Model()->index(0, act), Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(w.Grid()->Model()->data(w.Grid()->Model()->index(1, act), Qt::CheckStateRole).toInt(), Qt::Unchecked);
}

// Without a name the dataset stays closed until ChooseReport. Форма 1 has no checks, so the
// dataset then opens empty.
TEST_F(CheckReportWindow, WithoutNameListStaysEmptyUntilChosen)
{
    TFormCheckReport w(context);
    w.show();
    EXPECT_FALSE(w.DataSet()->IsActive());
    w.ReportPicker()->setCurrentIndex(w.ReportPicker()->findText("Форма 1"));
    w.ChooseReport();
    ASSERT_TRUE(w.DataSet()->IsActive());
    EXPECT_TRUE(w.DataSet()->IsEmpty());

    // A new check belongs to the chosen report and is active; it cannot be
    // posted while its value is empty.
    w.DataSet()->Insert();
    // Insert fills REPORT_ID from the chosen report (Форма 1 has id 1), sets ACT to 1 and gives a
    // positive CR_ID before anything is posted.
    EXPECT_EQ(w.DataSet()->Value("REPORT_ID").toLongLong(), 1);
    EXPECT_EQ(w.DataSet()->Value("ACT").toInt(), 1);
    EXPECT_GT(w.DataSet()->Value("CR_ID").toLongLong(), 0);
    w.DataSet()->SetValue("SHEET_NAME", "Лист1");
    w.DataSet()->SetValue("CHECK_ADDRESS", "C3");
    w.DataSet()->SetValue("CHECK_VALUE", "");
    const QModelIndex value = w.Grid()->Model()->index(0, w.Grid()->ColumnOfField("CHECK_VALUE"));
    // The UserRole flag marks the empty required CHECK_VALUE. Post throws DataSetError and leaves
    // the row in Insert state.
    EXPECT_TRUE(value.data(Qt::UserRole).toBool());   // highlighted as required
    EXPECT_THROW(w.DataSet()->Post(), DataSetError);
    EXPECT_EQ(w.DataSet()->State(), TDataSetState::Insert);

    // "Запис" refuses too, says why, and leaves the window open.
    w.OkButton()->click();
    // "Запис" shows the message naming the field "Стойност" and commits nothing. Once a value is
    // set, the same button accepts and commits one active check.
    EXPECT_EQ(test::MessageBoxTexts().value(0), "Полето \"Стойност\" трябва да има стойност.");
    EXPECT_EQ(committedCount("select count(*) from check_report where report_id = 1"), 0);

    w.DataSet()->SetValue("CHECK_VALUE", "Форма 1");
    w.OkButton()->click();
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(committedCount("select count(*) from check_report where report_id = 1 and act = 1"), 1);
}

// An edit, a delete and an insert are all posted, then "Отказ" is clicked. Both original checks
// must remain committed, with check 101's value still Форма 2.
TEST_F(CheckReportWindow, CancelAfterEditsLeavesChecksUnchanged)
{
    {
        TFormCheckReport w(context, "Форма 2");
        w.show();
        w.DataSet()->SetValue("CHECK_VALUE", "друго");
        w.DataSet()->Post();
        w.DataSet()->Next();
        w.DataSet()->Delete();
        w.DataSet()->Insert();
        w.DataSet()->SetValue("SHEET_NAME", "Лист1");
        w.DataSet()->SetValue("CHECK_ADDRESS", "D4");
        w.DataSet()->SetValue("CHECK_VALUE", "x");
        w.DataSet()->Post();
        w.CancelButton()->click();
        EXPECT_EQ(w.result(), QDialog::Rejected);
    }
    EXPECT_EQ(committedCount("select count(*) from check_report"), 2);
    EXPECT_EQ(committedCount("select count(*) from check_report where check_value = 'Форма 2'"), 1);
}

// LoadActiveReportChecks returns only act 1 checks of the given report, with their name, sheet,
// address and value. Форма 1 has none.
TEST_F(CheckReportWindow, IntakeLoadsOnlyActiveChecks)
{
    db::Transaction t(db.connection());
    const QVector<TReportCheck> checks = LoadActiveReportChecks(t, 2);
    ASSERT_EQ(checks.size(), 1);
    EXPECT_EQ(checks[0].checkName, "заглавие");
    EXPECT_EQ(checks[0].sheetName, "Лист1");
    EXPECT_EQ(checks[0].checkAddress, "A1");
    EXPECT_EQ(checks[0].checkValue, "Форма 2");
    EXPECT_TRUE(LoadActiveReportChecks(t, 1).isEmpty());
}
