// The editable dataset against a fresh database: keys from the generator
// before posting, post / cancel / delete, a failed post keeping the row in
// edit, required fields, lazy fetching, filters with hostile text, master and
// detail, look-up and calculated fields.
#include "db/dberror.h"
#include "db/query.h"
#include "db/scalar.h"
#include "db/transaction.h"
#include "support/testdatabase.h"
#include "ui/dataset.h"
#include "ui/datasetmodel.h"
#include "ui/lookuplist.h"

#include <QDate>

#include <gtest/gtest.h>

using namespace nolt;

namespace {

// Every test gets its own copy of the database and a snapshot transaction on it; tr is declared
// after db so it starts on an open connection.
class DataSetTest : public ::testing::Test {
protected:
    TestDatabase db;
    db::Transaction tr{db.connection(), db::TransactionKind::Snapshot};

    // Runs in the same transaction as the datasets, so it sees rows they posted that nobody has
    // committed.
    qint64 count(const QString& sql) { return db::Scalar::integer(tr, sql); }

    // The towns editor's statements.
    void townSet(TDataSet& ds)
    {
        ds.SetTransaction(&tr);
        ds.SetSelectSQL({"select town_id,town_name", "from town", "where", "/*Filter*/ 1=1",
                         "order by town_name"});
        ds.SetInsertSQL({"insert into town", "  (TOWN_ID, TOWN_NAME)", "values", "  (:TOWN_ID, :TOWN_NAME)"});
        // The update finds the row by :OLD_TOWN_ID, so changing the key itself still updates the
        // right row.
        ds.SetModifySQL({"update town", "set", "  TOWN_ID = :TOWN_ID,", "  TOWN_NAME = :TOWN_NAME",
                         "where", "  TOWN_ID = :OLD_TOWN_ID"});
        ds.SetDeleteSQL({"delete from town", "where", "  TOWN_ID = :OLD_TOWN_ID"});
        ds.SetRefreshSQL({"select TOWN_ID, TOWN_NAME from town", "where", "  TOWN_ID = :TOWN_ID"});
        // On Insert the dataset draws TOWN_ID from GEN_TOWN_ID at once, before anything is posted.
        ds.SetGenerator("TOWN_ID", "GEN_TOWN_ID");
    }
    void addTown(qint64 id, const QString& name)
    {
        // Writes straight to the table, outside any dataset, to prepare rows before Open.
        db::Query q(tr);
        q.execute("insert into town (town_id, town_name) values (:id, :name)", {{"id", id}, {"name", name}});
    }
};

} // namespace

TEST_F(DataSetTest, InsertDrawsKeyBeforePostThenPostEditCancelDelete)
{
    TDataSet ds;
    townSet(ds);
    ds.SetFieldRequired("TOWN_NAME");
    ds.Open();
    EXPECT_TRUE(ds.IsEmpty());

    ds.Insert();
    EXPECT_EQ(ds.State(), TDataSetState::Insert);
    const qint64 key = ds.Value("TOWN_ID").toLongLong();
    EXPECT_GT(key, 0);
    // gen_id with step 0 reads the generator without advancing it, so the new row holds the last
    // value drawn.
    EXPECT_EQ(key, db::Scalar::integer(tr, "select gen_id(GEN_TOWN_ID, 0) from rdb$database"));
    EXPECT_EQ(count("select count(*) from town"), 0);   // not written before it is posted

    // A required field left empty refuses the post and keeps the new row.
    EXPECT_THROW(ds.Post(), DataSetError);
    EXPECT_EQ(ds.State(), TDataSetState::Insert);
    ds.SetValue("TOWN_NAME", "София");
    ds.Post();
    EXPECT_EQ(ds.State(), TDataSetState::Browse);
    EXPECT_EQ(count("select count(*) from town where town_name = 'София'"), 1);

    // Editing the key itself: the update finds the row by its old key.
    ds.SetValue("TOWN_ID", key + 100);
    ds.SetValue("TOWN_NAME", "Пловдив");
    // SetValue in Browse moves the dataset into Edit by itself.
    EXPECT_EQ(ds.State(), TDataSetState::Edit);
    // OldValue keeps the posted value until the next Post.
    EXPECT_EQ(ds.OldValue("TOWN_NAME").toString(), "София");
    ds.Post();
    EXPECT_EQ(count(QString("select count(*) from town where town_id = %1 and town_name = 'Пловдив'").arg(key + 100)), 1);

    ds.SetValue("TOWN_NAME", "Варна");
    ds.Cancel();
    EXPECT_EQ(ds.Value("TOWN_NAME").toString(), "Пловдив");

    ds.Insert();
    ds.Cancel();
    EXPECT_EQ(ds.RecordCount(), 1);

    // Delete reaches the table at once, with no Post.
    ds.Delete();
    EXPECT_TRUE(ds.IsEmpty());
    EXPECT_EQ(count("select count(*) from town"), 0);
}

TEST_F(DataSetTest, FailedPostKeepsRowInEditAndTransactionOpen)
{
    addTown(5, "Русе");
    TDataSet ds;
    townSet(ds);
    ds.Open();
    ds.Insert();
    // Town 5 was added by addTown, so the insert breaks the key.
    ds.SetValue("TOWN_ID", 5);   // duplicate key
    ds.SetValue("TOWN_NAME", "Русе 2");
    try {
        ds.Post();
        FAIL() << "duplicate key posted";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.hasCode());
        EXPECT_FALSE(e.text().isEmpty());
    }
    EXPECT_EQ(ds.State(), TDataSetState::Insert);
    EXPECT_EQ(ds.Value("TOWN_NAME").toString(), "Русе 2");
    // The failed post leaves the transaction running, so the same row can be corrected and posted;
    // with id 6 the table then holds two towns.
    EXPECT_TRUE(tr.isActive());
    ds.SetValue("TOWN_ID", 6);
    ds.Post();
    EXPECT_EQ(count("select count(*) from town"), 2);
}

TEST_F(DataSetTest, FetchesLazilyAndModelReportsMore)
{
    db::Query q(tr);
    q.prepare("insert into town (town_id, town_name) values (:id, :name)");
    for (int i = 1; i <= 600; ++i) {
        q.setParam("id", i);
        // Zero-padded to four digits so that order by town_name sorts them by number; unpadded,
        // "Град 99" would sort after "Град 600".
        q.setParam("name", QString("Град %1").arg(i, 4, 10, QChar('0')));
        q.execute();
    }
    TDataSet ds;
    townSet(ds);
    TDataSetModel model(&ds);
    TGridColumn name = TGridColumn::make("TOWN_NAME", "Град");
    name.footer = TGridColumn::Footer::Count;
    model.SetColumns({name});
    ds.Open();
    // Open fetches only one block; the count footer shows it with a "+" while more rows may
    // remain.
    EXPECT_EQ(model.rowCount(), TDataSet::FetchBlock);
    EXPECT_TRUE(model.canFetchMore({}));
    EXPECT_EQ(model.FooterText(0), QString("%1+").arg(TDataSet::FetchBlock));
    model.fetchMore({});
    EXPECT_EQ(model.rowCount(), 2 * TDataSet::FetchBlock);
    // Last fetches the rest, after which the footer shows the exact count.
    ds.Last();
    EXPECT_EQ(model.rowCount(), 600);
    EXPECT_EQ(ds.Value("TOWN_NAME").toString(), "Град 0600");
    EXPECT_EQ(model.FooterText(0), "600");
}

TEST_F(DataSetTest, HostileFilterTextNeitherBreaksNorInjects)
{
    addTown(1, "O'Brien");
    addTown(2, "100% чист");
    // With % as a wildcard, "100%" would also match "1000 чист"; this row tells the two apart.
    addTown(3, "1000 чист");
    addTown(4, "Добрич");
    TDataSet ds;
    townSet(ds);
    const auto rowsFor = [&](const QString& text) {
        // Each text closes the dataset, sets a filter built from one text condition on TOWN_NAME
        // and reopens it.
        ds.Close();
        ds.SetFilter(BuildFilterClause({{"TOWN_NAME", FilterKind::Text, text, {}}}));
        ds.Open();
        QStringList names;
        for (int r = 0; r < ds.RecordCount(); ++r)
            names << ds.Value(r, ds.FieldIndex("TOWN_NAME")).toString();
        return names;
    };
    // The quote is part of the text and lowercase "o'b" still finds "O'Brien".
    EXPECT_EQ(rowsFor("o'b"), QStringList{"O'Brien"});
    EXPECT_EQ(rowsFor("100%"), QStringList{"100% чист"});   // % is a character, not a wildcard
    EXPECT_EQ(rowsFor("ДОБР"), QStringList{"Добрич"});      // Cyrillic, any case
    EXPECT_TRUE(rowsFor("'; DROP TABLE TOWN; --").isEmpty());
    EXPECT_TRUE(rowsFor("x' or '1'='1").isEmpty());
    // Empty text filters nothing out.
    EXPECT_EQ(rowsFor("").size(), 4);
    // All four rows are still there, so no text ran as SQL.
    EXPECT_EQ(count("select count(*) from town"), 4);
}

TEST_F(DataSetTest, DetailFollowsMasterAndNewRowsBelongToIt)
{
    db::Query q(tr);
    q.execute("insert into report (report_id, report_name) values (1, 'A')");
    q.execute("insert into report (report_id, report_name) values (2, 'B')");
    q.execute("insert into check_report (cr_id, report_id, sheet_name, check_address, check_value, act) "
              "values (10, 2, 'S', 'A1', 'x', 1)");
    TDataSet master;
    master.SetTransaction(&tr);
    master.SetSelectSQL({"select report_id, report_name from report order by report_id"});
    TDataSet detail;
    detail.SetTransaction(&tr);
    // :report_id is filled from the master's current row.
    detail.SetSelectSQL({"select cr_id, report_id, sheet_name, check_address, check_value, act",
                         "from check_report where report_id = :report_id"});
    detail.SetInsertSQL({"insert into check_report (cr_id, report_id, sheet_name, check_address, check_value, act)",
                         "values (:cr_id, :report_id, :sheet_name, :check_address, :check_value, :act)"});
    detail.SetGenerator("CR_ID", "GEN_CHECK_REPORT_ID");
    detail.SetMaster(&master);
    master.Open();
    detail.Open();
    // The master starts on report 1, which has no checks; after Next it is on report 2 with check
    // 10.
    EXPECT_TRUE(detail.IsEmpty());
    master.Next();
    ASSERT_EQ(detail.RecordCount(), 1);
    EXPECT_EQ(detail.Value("CR_ID").toLongLong(), 10);

    master.First();
    detail.Insert();
    // A new detail row takes REPORT_ID from the master's current row.
    EXPECT_EQ(detail.Value("REPORT_ID").toLongLong(), 1);
    detail.SetValue("SHEET_NAME", "S");
    detail.SetValue("CHECK_ADDRESS", "B2");
    detail.SetValue("CHECK_VALUE", "y");
    // Moving the master posts the detail's pending row first.
    master.Next();
    // The pending row was written for report 1, the master's row when it was inserted.
    EXPECT_EQ(count("select count(*) from check_report where report_id = 1"), 1);
}

TEST_F(DataSetTest, LookupCalculatedAndCheckBoxFields)
{
    addTown(7, "Бургас");
    addTown(8, "Ямбол");
    db::Query q(tr);
    q.execute("insert into divisions (div_id, div_shif, town_id) values (1, 'D1', 7)");
    // Opened on the same transaction so it sees the two towns just added.
    TLookupList towns({"select town_id, town_name from town order by town_name"});
    towns.Open(tr);
    TDataSet ds;
    ds.SetTransaction(&tr);
    ds.SetSelectSQL({"select div_id, div_shif, town_id, transp_spr_pos from divisions"});
    ds.SetModifySQL({"update divisions set town_id = :town_id, transp_spr_pos = :transp_spr_pos",
                     "where div_id = :old_div_id"});
    // TOWN_NAME is shown through the list from TOWN_ID; setting a name writes the matching TOWN_ID
    // back, and a name not in the list is refused.
    ds.AddLookupField("TOWN_NAME", "TOWN_ID", &towns);
    // Computed per row from DIV_SHIF and the lookup field, so for division D1 in town 7 it gives
    // "[D1] Бургас".
    ds.AddCalculatedField("LABEL", [](const TDataSet& d, int row) {
        return QVariant("[" + d.Value(row, d.FieldIndex("DIV_SHIF")).toString() + "] "
                        + d.Value(row, d.FieldIndex("TOWN_NAME")).toString());
    });
    ds.Open();
    EXPECT_EQ(ds.Value("TOWN_NAME").toString(), "Бургас");
    EXPECT_EQ(ds.Value("LABEL").toString(), "[D1] Бургас");
    ds.SetValue("TOWN_NAME", "Ямбол");
    EXPECT_EQ(ds.Value("TOWN_ID").toLongLong(), 8);
    EXPECT_THROW(ds.SetValue("TOWN_NAME", "Несъществуващ"), DataSetError);
    // A calculated field cannot be set.
    EXPECT_THROW(ds.SetValue("LABEL", "x"), DataSetError);

    TDataSetModel model(&ds);
    TGridColumn flag = TGridColumn::make("TRANSP_SPR_POS", "A");
    // A check box column stores Checked as 1 and Unchecked as 0 in TRANSP_SPR_POS.
    flag.kind = TGridColumn::Kind::CheckBox;
    model.SetColumns({flag});
    ASSERT_TRUE(model.setData(model.index(0, 0), Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(ds.Value("TRANSP_SPR_POS").toInt(), 1);
    ASSERT_TRUE(model.setData(model.index(0, 0), Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_EQ(ds.Value("TRANSP_SPR_POS").toInt(), 0);
    // One Post writes both the lookup change (town 8) and the cleared flag through the modify
    // statement.
    ds.Post();
    EXPECT_EQ(count("select count(*) from divisions where town_id = 8 and transp_spr_pos = 0"), 1);
}
