// The data page's logic on a real database: divisions and periods with
// rows, the statements of one file's rows and of every row (read-only),
// new rows numbered by the table's generator, erasing one table or every
// created table of a report.
#include "usertablesfixture.h"

#include "db/dberror.h"
#include "ui/dataset.h"
#include "usertables/usertabledata.h"
#include "usertables/usertabledataset.h"

namespace nolt {
namespace {

// The fixture defines a created table with a VARCHAR(20) column numbered 3 and a NUMERIC(15,2)
// column numbered 5; name holds its database name TBL_<id>.
class UserTableDataTest : public UserTablesTest {
protected:
    void SetUp() override
    {
        UserTablesTest::SetUp();
        table = Define({Column(3, "VARCHAR", 20), Column(5, "NUMERIC", 15, 2)}, true);
        name = "TBL_" + QString::number(table.tblId);
    }
    void AddRow(qint64 file, const QString& text, double amount)
    {
        // TBL_ID is left out, so the table's insert trigger numbers the row.
        db::Query(*tr).execute("insert into " + name + " (FILE_ID, TBL_3, TBL_5) values (:f, :t, :a)",
                               {{"f", file}, {"t", text}, {"a", amount}});
    }
    QStringList Texts(TDataSet& set)
    {
        // All rows are fetched first, so RecordCount counts every row.
        set.FetchAll();
        QStringList texts;
        for (int r = 0; r < set.RecordCount(); ++r)
            texts << set.Value(r, set.FieldIndex("TBL_3")).toString();
        return texts;
    }

    TTableDefinition table;
    QString name;
};

TEST_F(UserTableDataTest, DivisionsAndPeriodsWithRowsChooseTheFileShown)
{
    // A table with no rows yet has no divisions to offer.
    EXPECT_TRUE(UserTableData::DivisionsWithRows(*tr, table.tblId).isEmpty());   // "Няма информация"

    // Division A has files in two periods and division B in one; each file gets one row.
    const qint64 a1 = AddFile(divA, period1), a2 = AddFile(divA, period2), b1 = AddFile(divB, period1);
    AddRow(a1, "А 2024", 1);
    AddRow(a2, "А 2025", 2);
    AddRow(b1, "Б 2024", 4);
    // Only divisions with rows are listed. The caption puts the division's code before its name.
    const QVector<TDivisionWithRows> divisions = UserTableData::DivisionsWithRows(*tr, table.tblId);
    ASSERT_EQ(divisions.size(), 2);
    EXPECT_EQ(divisions[0].Caption(), "100 Поделение А");
    // The periods of A come in order, 2024 first.
    const QVector<TPeriodWithRows> periods = UserTableData::PeriodsWithRows(*tr, table.tblId, divA);
    ASSERT_EQ(periods.size(), 2);
    EXPECT_EQ(periods[0].name, "2024");
    EXPECT_EQ(periods[1].fileId, a2);   // without a choice the last one's file is shown

    const QVector<TTableColumn> columns = TUserTables(*tr).Columns(table.tblId);
    TDataSet set;
    set.SetTransaction(tr.get());
    // Each file's statements return only that file's row: the last period's file gives "А 2025"
    // and the first gives "А 2024".
    for (const auto& [file, expected] : {std::pair{periods.last().fileId, QStringList{"А 2025"}},
                                         std::pair{periods.first().fileId, QStringList{"А 2024"}}}) {
        ApplyDataStatements(set, UserTableData::BuildDataSql(table.tblId, columns, file, false), file);
        set.Open();
        EXPECT_EQ(Texts(set), expected);
    }

    // All records: every file's rows, and nothing can be changed.
    ApplyDataStatements(set, UserTableData::BuildDataSql(table.tblId, columns, 0, true), 0);
    set.Open();
    EXPECT_EQ(Texts(set).size(), 3);
    EXPECT_FALSE(set.CanModify());
    EXPECT_THROW(set.Edit(), DataSetError);
    EXPECT_THROW(set.Append(), DataSetError);
}

TEST_F(UserTableDataTest, StatementsFollowTheColumnsAndNewRowsBelongToTheFile)
{
    const QVector<TTableColumn> columns = TUserTables(*tr).Columns(table.tblId);
    const QString n = QString::number(table.tblId);
    const TDataStatements s = UserTableData::BuildDataSql(table.tblId, columns, 42, false);
    EXPECT_EQ(s.select, (QStringList{"select TBL_ID, FILE_ID ", ", TBL_3", ", TBL_5", "from tbl_" + n, "where ",
                                     "FILE_ID=42", "and", "/*Filter*/ 1=1"}));
    // The update finds the row by its old key through :OLD_TBL_ID, so a changed TBL_ID still
    // matches the stored row.
    EXPECT_EQ(s.modify, (QStringList{"update TBL_" + n, "set", "TBL_ID=:TBL_ID,FILE_ID=:FILE_ID", ", TBL_3=:TBL_3",
                                     ", TBL_5=:TBL_5", "where", "TBL_ID=:OLD_TBL_ID"}));
    EXPECT_EQ(s.insert, (QStringList{"insert into TBL_" + n, "(TBL_ID,FILE_ID", ", TBL_3", ", TBL_5", ") values",
                                     "(:TBL_ID,:FILE_ID", ", :TBL_3", ", :TBL_5", ")"}));
    // The generator name follows GEN_TBL_<n>_ID, the same name used by gen_id below.
    EXPECT_EQ(s.generatorName, "GEN_TBL_" + n + "_ID");

    const qint64 file = AddFile(divB, period1);
    AddRow(file, "стар", 1);
    TDataSet set;
    set.SetTransaction(tr.get());
    ApplyDataStatements(set, UserTableData::BuildDataSql(table.tblId, columns, file, false), file);
    set.Open();
    // The new row gets its key from the generator, so the key equals the generator's current
    // value, which gen_id(..., 0) reads without advancing it. FILE_ID comes from the file given to
    // ApplyDataStatements. The text "2,5" is stored as 2.5.
    set.Append();
    set.SetValue("TBL_3", "нов");
    set.SetValue("TBL_5", "2,5");
    set.Post();
    const qint64 key = set.Value("TBL_ID").toLongLong();
    EXPECT_EQ(key, Scalar("select gen_id(GEN_TBL_" + n + "_ID, 0) from rdb$database"));
    EXPECT_EQ(Scalar("select FILE_ID from " + name + " where TBL_ID = :k and TBL_5 = 2.5", {{"k", key}}), file);
    // Deleting the first row leaves only the row just posted.
    set.First();
    set.Delete();
    EXPECT_EQ(Scalar("select count(*) from " + name), 1);
}

TEST_F(UserTableDataTest, EraseEmptiesOneTableOrEveryCreatedTableOfTheReport)
{
    // Three more definitions: a second created table, a definition never created, and a created
    // table of another report.
    TTableDefinition second = Define({Column(2, "INTEGER")}, true);
    TTableDefinition notCreated = Define({Column(2, "INTEGER")}, false);
    TTableDefinition foreign = Define({Column(2, "INTEGER")}, true, otherReportId);
    const qint64 file = AddFile(divA, period1);
    const qint64 foreignFile = AddFile(divA, period1, otherReportId);
    AddRow(file, "ред", 1);
    db::Query q(*tr);
    q.execute("insert into TBL_" + QString::number(second.tblId) + " (FILE_ID, TBL_2) values (:f, 5)", {{"f", file}});
    q.execute("insert into TBL_" + QString::number(foreign.tblId) + " (FILE_ID, TBL_2) values (:f, 5)",
              {{"f", foreignFile}});

    // EraseRows empties only the table it is given; the fixture's table keeps its row.
    UserTableData::EraseRows(*tr, second.tblId);
    EXPECT_EQ(Scalar("select count(*) from TBL_" + QString::number(second.tblId)), 0);
    EXPECT_EQ(Scalar("select count(*) from " + name), 1);
    // A definition that was never created has no TBL_<n> in the database, so the erase fails with
    // DbError.
    EXPECT_THROW(UserTableData::EraseRows(*tr, notCreated.tblId), db::DbError);

    // EraseReportRows empties every created table of reportId, while the other report's table
    // keeps its row.
    UserTableData::EraseReportRows(*tr, reportId);
    EXPECT_EQ(Scalar("select count(*) from " + name), 0);
    EXPECT_EQ(Scalar("select count(*) from TBL_" + QString::number(foreign.tblId)), 1);
}

} // namespace
} // namespace nolt
