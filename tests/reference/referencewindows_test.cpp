// The reference data windows against a fresh database: "Отказ" and Esc undo posted
// rows, picking a town through the towns window, intake-created divisions
// staying hidden, the divisions footer over filtered rows, a new period's
// key before it is posted.
#include "db/query.h"
#include "db/scalar.h"
#include "db/transaction.h"
#include "reference/tformtown.h"
#include "reference/uformdivisions.h"
#include "reference/uformperiodi.h"
#include "support/testdatabase.h"
#include "ui/appcontext.h"
#include "ui/datagrid.h"
#include "ui/dataset.h"
#include "ui/datasetmodel.h"
#include "widgettest.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>

#include <functional>
#include <vector>

#include <gtest/gtest.h>

using namespace nolt;

namespace {

// Fixture data committed up front: D01 with town Бургас, D02, X03, and D04, which is marked as
// created by the intake (from_input_values 1). Windows work in the context's main transaction.
// Message box texts are cleared so each test can assert that no message appeared.
class ReferenceWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        db::Transaction setup(db.connection());
        db::Query q(setup);
        q.execute("insert into town (town_id, town_name) values (101, 'Бургас')");
        q.execute("insert into divisions (div_id, div_shif, div_long_name, town_id) values (101, 'D01', 'Първо', 101)");
        q.execute("insert into divisions (div_id, div_shif, div_long_name) values (102, 'D02', 'Второ')");
        q.execute("insert into divisions (div_id, div_shif, div_long_name) values (103, 'X03', 'Трето')");
        q.execute("insert into divisions (div_id, div_shif, div_long_name, from_input_values) "
                  "values (104, 'D04', 'От приемането', 1)");
        setup.commit();
        context.connection = &db.connection();
        context.mainTransaction = &mainTransaction;
        test::MessageBoxTexts().clear();
    }

    // What is committed, seen from a transaction of its own.
    QVariant committed(const QString& sql)
    {
        // A separate read-committed transaction sees only what the main transaction has committed.
        // Assertions made through it therefore tell whether "Запис" or "Отказ" actually reached
        // the database.
        db::Transaction t(db.connection(), db::TransactionKind::ReadCommitted);
        return db::Scalar::value(t, sql);
    }

    // Collects DIV_SHIF of every record in dataset order, so the result reflects whatever filter
    // is applied.
    QStringList shifs(TuDefaultDBForm& w)
    {
        QStringList result;
        for (int r = 0; r < w.DataSet()->RecordCount(); ++r)
            result << w.DataSet()->Value(r, w.DataSet()->FieldIndex("DIV_SHIF")).toString();
        return result;
    }

    TestDatabase db;
    db::Transaction mainTransaction{db.connection(), db::TransactionKind::Main};
    TAppContext context;
};

} // namespace

// D04 is hidden because from_input_values is set, which leaves three rows and a footer of "3".
// After the "D0" filter the footer follows the visible rows and shows 2. Filtering the town column
// by a name keeps only D01.
TEST_F(ReferenceWindows, DivisionsHideIntakeRowsAndFooterCountsFilteredRows)
{
    TuFormDivisions w(context);
    w.show();
    EXPECT_EQ(w.windowTitle(), "Поделения");
    EXPECT_EQ(shifs(w), (QStringList{"D01", "D02", "X03"}));
    const int shif = w.Grid()->ColumnOfField("DIV_SHIF");
    const int town = w.Grid()->ColumnOfField("TOWN_NAME");
    EXPECT_EQ(w.Grid()->Model()->FooterText(shif), "3");
    EXPECT_EQ(w.Grid()->Model()->DisplayText(0, town), "Бургас");

    w.Grid()->SetFilterText(shif, "D0");
    ASSERT_TRUE(w.Grid()->ApplyFilter());
    EXPECT_EQ(shifs(w), (QStringList{"D01", "D02"}));
    EXPECT_EQ(w.Grid()->Model()->FooterText(shif), "2");
    // The town column filters by the chosen town's key.
    w.Grid()->SetFilterText(town, "Бургас");
    ASSERT_TRUE(w.Grid()->ApplyFilter());
    EXPECT_EQ(shifs(w), QStringList{"D01"});
    EXPECT_TRUE(test::MessageBoxTexts().isEmpty());
}

// Each variant edits and posts D01's name, inserts and posts NEW, then cancels. The committed data
// must still be the original four rows with D01 named Първо, so rows already posted are rolled
// back too. The last block shows "Запис" committing instead.
TEST_F(ReferenceWindows, CancelAndEscUndoEvenPostedRows)
{
    // "Отказ" clicked, and Esc pressed in the grid (it reaches the window).
    const std::vector<std::function<void(TuDefaultDBForm&)>> cancels{
        [](TuDefaultDBForm& w) { w.CancelButton()->click(); },
        [](TuDefaultDBForm& w) {
            // The key event goes to the grid, not the window; the window is expected to react to
            // it anyway.
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(w.Grid(), &esc);
        },
    };
    // Each window lives in its own block, so it is destroyed before the committed data is read.
    for (const auto& cancel : cancels) {
        {
            TuFormDivisions w(context);
            w.show();
            w.DataSet()->SetValue("DIV_LONG_NAME", "Променено");
            w.DataSet()->Post();
            w.DataSet()->Insert();
            w.DataSet()->SetValue("DIV_SHIF", "NEW");
            w.DataSet()->Post();
            cancel(w);
            EXPECT_EQ(w.result(), QDialog::Rejected);
            EXPECT_FALSE(w.isVisible());
        }
        EXPECT_EQ(committed("select div_long_name from divisions where div_id = 101").toString(), "Първо");
        EXPECT_EQ(committed("select count(*) from divisions").toInt(), 4);
    }

    {
        TuFormDivisions w(context);
        w.show();
        w.DataSet()->Insert();
        w.DataSet()->SetValue("DIV_SHIF", "NEW");
        w.OkButton()->click();   // posts the pending row and commits
        EXPECT_EQ(w.result(), QDialog::Accepted);
    }
    // The row added through the window has from_input_values NULL, like D01 to X03, so unlike D04
    // it stays visible in the window.
    EXPECT_EQ(committed("select count(*) from divisions where div_shif = 'NEW' and from_input_values is null").toInt(), 1);
}

// WhenModalShown sets what happens inside the towns window that PickTown opens modally. "Отказ"
// there rolls back the new town and leaves D02 without one. "Запис" commits the town and assigns
// it to D02 at once, but D02's town_id is committed only by the divisions window's own "Запис".
TEST_F(ReferenceWindows, TownChosenWithSaveShowsAtOnceAndCancelChangesNothing)
{
    TuFormDivisions w(context);
    w.show();
    const int town = w.Grid()->ColumnOfField("TOWN_NAME");
    // Row 1 is D02, because the rows come in D01, D02, X03 order, as the first test shows.
    w.DataSet()->SetCurrentRow(1);   // D02, no town yet

    // "Отказ" in the towns window: a town added there is gone, D02 unchanged.
    test::WhenModalShown([](QWidget* modal) {
        // ASSERT inside the lambda returns only from the lambda, not from the test.
        auto* towns = qobject_cast<TFormTown*>(modal);
        ASSERT_NE(towns, nullptr);
        towns->DataSet()->Insert();
        towns->DataSet()->SetValue("TOWN_NAME", "Варна");
        towns->DataSet()->Post();
        towns->CancelButton()->click();
    });
    w.PickTown();
    EXPECT_EQ(w.Grid()->Model()->DisplayText(1, town), "");
    EXPECT_EQ(w.DataSet()->State(), TDataSetState::Browse);
    EXPECT_EQ(committed("select count(*) from town").toInt(), 1);

    // "Запис": the new town becomes D02's at once, shown by name.
    test::WhenModalShown([](QWidget* modal) {
        auto* towns = qobject_cast<TFormTown*>(modal);
        ASSERT_NE(towns, nullptr);
        EXPECT_EQ(towns->windowTitle(), "Градове");
        towns->DataSet()->Insert();
        towns->DataSet()->SetValue("TOWN_NAME", "Шумен");
        towns->OkButton()->click();
    });
    w.PickTown();
    EXPECT_EQ(w.Grid()->Model()->DisplayText(1, town), "Шумен");
    EXPECT_EQ(w.DataSet()->State(), TDataSetState::Browse);   // posted
    EXPECT_EQ(committed("select count(*) from town where town_name = 'Шумен'").toInt(), 1);
    // The division itself waits for the divisions window's "Запис".
    EXPECT_TRUE(committed("select town_id from divisions where div_id = 102").isNull());
    w.OkButton()->click();
    EXPECT_EQ(committed("select t.town_name from divisions d join town t on t.town_id = d.town_id "
                        "where d.div_id = 102").toString(), "Шумен");
    EXPECT_TRUE(test::MessageBoxTexts().isEmpty());
}

// Insert assigns PERIOD_ID at once, before Post, and nothing is committed yet. The begin date goes
// in through the grid model as dd.MM.yyyy text and, after "Запис", reads back from the database as
// 1 April 2005.
TEST_F(ReferenceWindows, NewPeriodHasItsKeyBeforePostAndDatesRoundTrip)
{
    TuFormPeriodi w(context);
    w.show();
    EXPECT_EQ(w.windowTitle(), "Отчетни периоди");
    w.DataSet()->Insert();
    const qint64 key = w.DataSet()->Value("PERIOD_ID").toLongLong();
    EXPECT_GT(key, 0);
    EXPECT_EQ(committed("select count(*) from periods").toInt(), 0);
    const QModelIndex begin = w.Grid()->Model()->index(w.DataSet()->CurrentRow(),
                                                       w.Grid()->ColumnOfField("PERIOD_BEGIN"));
    ASSERT_TRUE(w.Grid()->Model()->setData(begin, "01.04.2005"));
    w.DataSet()->SetValue("PERIOD_NAME", "2005-04");
    w.OkButton()->click();
    EXPECT_EQ(committed(QString("select period_begin from periods where period_id = %1").arg(key)).toDate(),
              QDate(2005, 4, 1));
}
