// The data grid on the offscreen platform: the filter row with hostile text,
// footers over filtered rows, sorting by a title, copy and paste of cells.
#include "db/query.h"
#include "db/scalar.h"
#include "db/transaction.h"
#include "support/testdatabase.h"
#include "ui/datagrid.h"
#include "ui/dataset.h"
#include "ui/datasetmodel.h"
#include "widgettest.h"

#include <QApplication>
#include <QClipboard>
#include <QTableView>

#include <gtest/gtest.h>

using namespace nolt;

namespace {

class GridTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        db::Query q(tr);
        q.prepare("insert into town (town_id, town_name) values (:id, :name)");
        const QStringList names{"O'Brien", "100% чист", "Добрич", "Дупница", "Ямбол"};
        for (int i = 0; i < names.size(); ++i) {
            q.setParam("id", i + 1);
            q.setParam("name", names[i]);
            q.execute();
        }
        ds.SetTransaction(&tr);
        ds.SetSelectSQL({"select town_id,town_name", "from town", "where", "/*Filter*/ 1=1",
                         "order by town_name"});
        // The update finds the row by its old key; Paste in the sort test writes through it.
        ds.SetModifySQL({"update town", "set", "  TOWN_NAME = :TOWN_NAME", "where", "  TOWN_ID = :OLD_TOWN_ID"});
        grid.SetDataSet(&ds);
        TGridColumn id = TGridColumn::make("TOWN_ID", "Град|Код");
        id.footer = TGridColumn::Footer::Sum;
        TGridColumn name = TGridColumn::make("TOWN_NAME", "Град|Име");
        name.footer = TGridColumn::Footer::Count;
        grid.SetColumns({id, name});
        grid.SetFilterRowVisible(true);
        grid.SetFooterVisible(true);
        grid.resize(400, 300);
        grid.show();
        ds.Open();
        // Cleared after Open so each test sees only the message boxes its own steps raise.
        test::MessageBoxTexts().clear();
    }

    // Town names in the order the grid's model shows them, read from display column 1.
    QStringList names()
    {
        QStringList result;
        for (int r = 0; r < grid.Model()->rowCount(); ++r)
            result << grid.Model()->DisplayText(r, 1);
        return result;
    }

    TestDatabase db;
    // Declared after db, so it starts on an open connection and ends before the database goes.
    db::Transaction tr{db.connection(), db::TransactionKind::Snapshot};
    TDataSet ds;
    TDataGrid grid;
};

} // namespace

TEST_F(GridTest, FilterRowNarrowsOnServerAndFooterCountsFilteredRows)
{
    struct Case {
        QString text;
        QStringList expected;
    };
    // Lowercase "д" finds both names starting with capital "Д", so matching ignores case; "%"
    // finds only the name holding a literal percent sign.
    const QVector<Case> cases{
        {"д", {"Добрич", "Дупница"}},
        {"'", {"O'Brien"}},
        {"%", {"100% чист"}},
        {"'; DROP TABLE TOWN; --", {}},
        {"*/ 1=1 or /*", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        grid.SetFilterText(1, c.text);
        ASSERT_TRUE(grid.ApplyFilter()) << c.text.toStdString();
        // Empty text removes the condition and all five towns come back.
        if (c.text.isEmpty()) {
            EXPECT_EQ(names().size(), 5);
            continue;
        }
        EXPECT_EQ(names(), c.expected) << c.text.toStdString();
        EXPECT_EQ(grid.Model()->FooterText(1), QString::number(c.expected.size()));
    }
    // Still five rows: none of the hostile texts ran as SQL.
    EXPECT_EQ(db::Scalar::integer(tr, "select count(*) from town"), 5);
    EXPECT_TRUE(test::MessageBoxTexts().isEmpty());

    // A number column with letters is refused with a message, not sent.
    grid.SetFilterText(0, "abc");
    EXPECT_FALSE(grid.ApplyFilter());
    EXPECT_EQ(test::MessageBoxTexts().value(0), "Невалидна стойност във филтъра: abc");
    // Keeps ids 4 and 5 (Дупница, Ямбол), which the footers sum and count.
    grid.SetFilterText(0, ">= 4");
    grid.SetFilterText(1, "");
    ASSERT_TRUE(grid.ApplyFilter());
    EXPECT_EQ(grid.Model()->FooterText(0), "9");   // 4 + 5
    EXPECT_EQ(grid.Model()->FooterText(1), "2");
}

TEST_F(GridTest, SortsByTitleAndCopiesAndPastesCells)
{
    grid.SortByColumn(0);
    grid.SortByColumn(0);   // a second click turns the order round
    // Descending by TOWN_ID: Ямбол has id 5, the highest of the five.
    EXPECT_EQ(names().first(), "Ямбол");
    EXPECT_EQ(ds.Value(0, ds.FieldIndex("TOWN_ID")).toInt(), 5);

    grid.View()->setCurrentIndex(grid.Model()->index(0, 1));
    grid.Copy();
    EXPECT_EQ(QApplication::clipboard()->text(), "Ямбол");

    // Two lines paste down the name column from the current cell: Ямбол (id 5) becomes "Ямбол 2"
    // and the next row, Дупница (id 4), becomes "Дупница 2"; after one Post both are in the table.
    QApplication::clipboard()->setText("Ямбол 2\nДупница 2");
    grid.Paste();
    ds.Post();
    EXPECT_EQ(db::Scalar::integer(tr, "select count(*) from town where town_name in ('Ямбол 2', 'Дупница 2')"), 2);
    EXPECT_TRUE(test::MessageBoxTexts().isEmpty());
}

TEST_F(GridTest, CancellingANewRowDropsItWithoutPostingIt)
{
    // The fixture gave no insert statement, so the dataset is closed, given one, and opened again.
    ds.Close();
    ds.SetInsertSQL({"insert into town (town_id, town_name)", "values (:TOWN_ID, :TOWN_NAME)"});
    ds.Open();
    ds.Last();
    ds.Append();
    ds.SetValue("TOWN_ID", 99);
    ds.SetValue("TOWN_NAME", "Нов град");
    // Cancel on the appended row discards it: the dataset keeps five records and no insert reaches
    // the table.
    ds.Cancel();
    EXPECT_EQ(ds.State(), TDataSetState::Browse);
    EXPECT_EQ(ds.RecordCount(), 5);
    EXPECT_EQ(db::Scalar::integer(tr, "select count(*) from town"), 5);
    EXPECT_TRUE(test::MessageBoxTexts().isEmpty());
}
