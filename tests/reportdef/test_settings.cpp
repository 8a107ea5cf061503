// The report settings editor's logic on a real database: linked data sets,
// the row-kind tree and its edit commands, the data-cell check, code
// conversion, deleting a report or only its data, "Запис" and "Отказ".
#include "qstringprinter.h"
#include "reportsettingsfixture.h"

#include "appcore/runfeedback.h"
#include "db/query.h"
#include "db/scalar.h"
#include "db/transaction.h"
#include "reportdef/reportsettings.h"
#include "support/testdatabase.h"
#include "ui/dataset.h"
#include "usertables/usertables.h"

#include <gtest/gtest.h>

using namespace nolt;

namespace {

// Stands in for the user: each Confirm question is recorded and answered with the current value of
// answer, so one test can take the "no" path and then the "yes" path of the same command. Warning,
// Error and Information all go into messages in call order, so tests check only the texts, and
// InfoLine output is dropped.
class AnsweringFeedback : public TRunFeedback {
public:
    bool answer = true;
    QStringList questions, messages;
    bool Confirm(const QString& q) override
    {
        questions << q;
        return answer;
    }
    void Warning(const QString& t) override { messages << t; }
    void Error(const QString& t) override { messages << t; }
    void Information(const QString& t) override { messages << t; }
    void InfoLine(const QString&) override {}
};

// Counts through its own read-committed transaction, which rolls back afterwards, so it sees only
// what the editor's transaction has committed; an unchanged count means an edit is still pending
// or was rolled back.
qint64 countOf(db::Connection& connection, const char* sql)
{
    db::Transaction tr(connection, db::TransactionKind::ReadCommitted, db::DefaultAction::Rollback);
    return db::Scalar::integer(tr, QString::fromUtf8(sql));
}

class ReportSettings : public ::testing::Test {
protected:
    void SetUp() override
    {
        addFixture(database.connection());
        settings.Open();
    }
    TestDatabase database;
    db::Transaction transaction{database.connection(), db::TransactionKind::Snapshot, db::DefaultAction::Commit};
    AnsweringFeedback feedback;
    TReportSettings settings{transaction, feedback};
};

// FetchAll runs first so that RecordCount covers every row, not only the rows already fetched.
// Values come back in row order as text, and a null value comes back as an empty string, like the
// last cell code in the conversion test.
QStringList column(TDataSet* ds, const QString& field)
{
    ds->FetchAll();
    QStringList out;
    for (int r = 0; r < ds->RecordCount(); ++r)
        out << ds->Value(r, ds->FieldIndex(field)).toString();
    return out;
}

} // namespace

// Sheets follow the current report, and row kinds and data cells follow the current sheet; the _L
// fields are lookups that show each cell's row kind and column. Traced: report "Баланс" has Лист1
// and Лист2, and Лист1 has three row kinds and five cells. Next moves to Лист2, which has one row
// kind, X, and no cells. Next on reports moves to "Друг", which has sheet 20 with one cell of row
// kind Y.
TEST_F(ReportSettings, SetsFollowTheCurrentReportAndSheetWithLookups)
{
    EXPECT_EQ(column(settings.Reports(), "REPORT_NAME"), QStringList({"Баланс", "Друг"}));
    EXPECT_EQ(column(settings.Sheets(), "SHEET_XLS_NAME"), QStringList({"Лист1", "Лист2"}));
    EXPECT_EQ(column(settings.Vids(), "CL_SHIF_NAME"), QStringList({"[A] Активи", "[A1] Пари", "[P] Пасиви"}));
    TDataSet* cells = settings.DataCells();
    EXPECT_EQ(column(cells, "VID_NAME_L"), QStringList({"Активи", "Пари", "Пари", "Пасиви", "Пасиви"}));
    EXPECT_EQ(column(cells, "COLUMN_SHIF_L"), QStringList({"K1", "K1", "K2", "K2", "K1"}));

    // The cells pointer taken before the move shows the new sheet's rows, so moving the master
    // refills the same detail set object.
    settings.Sheets()->Next();
    EXPECT_EQ(column(settings.Vids(), "VID_SHIF"), QStringList({"X"}));
    EXPECT_TRUE(cells->IsEmpty());
    settings.Reports()->Next();
    EXPECT_EQ(column(settings.Sheets(), "SHEET_ID"), QStringList({"20"}));
    EXPECT_EQ(column(cells, "VID_SHIF_L"), QStringList({"Y"}));

    // Choosing a row kind by its name in the data-cell grid sets its key.
    cells->SetValue("VID_NAME_L", "Вид");
    // The name is looked up among the current sheet's row kinds only; on sheet 20, "Вид" gives the
    // key 120.
    EXPECT_EQ(cells->Value("VID_ID").toLongLong(), 120);
    EXPECT_THROW(cells->SetValue("VID_NAME_L", "Пари"), DataSetError); // a row kind of another sheet
}

// VidTree flattens the tree in display order with depth and parentId: 100 at depth 0, its child
// 101 at depth 1 under 100, then 102 back at depth 0.
TEST_F(ReportSettings, TreeAddAddsSiblingsAndChildrenDeleteGoesAtOnce)
{
    QVector<TVidTreeItem> tree = settings.VidTree();
    ASSERT_EQ(tree.size(), 3);
    EXPECT_EQ(tree[0].id, 100);
    EXPECT_EQ(tree[1].id, 101);
    EXPECT_EQ(tree[1].depth, 1);
    EXPECT_EQ(tree[1].parentId, 100);
    EXPECT_EQ(tree[2].id, 102);
    EXPECT_EQ(tree[2].depth, 0);

    // AddVid adds a sibling of the current row kind and AddChildVid adds a child. From 101 the new
    // row's parent is 100, from top-level 102 it is 0, and a child of 102 has parent 102. Each new
    // row takes SHEET_ID 10 from the current sheet, and the three posts grow the tree from 3 items
    // to 6.
    struct Case {
        qint64 current;
        bool child;
        qint64 expectedParent;  // 0: top level
    } cases[] = {{101, false, 100}, {102, false, 0}, {102, true, 102}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.current);
        ASSERT_TRUE(settings.LocateVid(c.current));
        c.child ? settings.AddChildVid() : settings.AddVid();
        EXPECT_TRUE(settings.VidEditMode());
        settings.Vids()->SetValue("VID_SHIF", "N");
        settings.Vids()->SetValue("VID_NAME", "Нов");
        settings.PostVid();
        EXPECT_FALSE(settings.VidEditMode());
        EXPECT_EQ(settings.Vids()->Value("PARENT_ID").toLongLong(), c.expectedParent);
        EXPECT_EQ(settings.Vids()->Value("SHEET_ID").toLongLong(), 10);
    }
    EXPECT_EQ(settings.VidTree().size(), 6);

    // "Отказ" of the page drops a new row kind.
    settings.AddVid();
    settings.CancelVid();
    EXPECT_EQ(settings.VidTree().size(), 6);

    // "Изтрии" asks nothing; the row kind's data cells go with it.
    ASSERT_TRUE(settings.LocateVid(102));
    settings.DeleteVid();
    EXPECT_TRUE(feedback.questions.isEmpty());
    EXPECT_EQ(column(settings.DataCells(), "CELL_ID"), QStringList({"300", "301", "302"}));
}

// Post refuses a cell that lacks its row kind, its column or both, and the error text joins one
// line per missing field. The column line always begins with "\r\n", even when it is the only
// line. A refused post leaves the set in Insert, so each case ends with Cancel before the next
// Append. The cell address is not checked: the last cell posts without one, and the count goes
// from 5 to 6.
TEST_F(ReportSettings, DataCellWithoutRowKindOrColumnIsNotPosted)
{
    struct Case {
        bool vid, column;
        QString message;
    } cases[] = {
        {false, false, "ВИД е задължително поле !\r\nКОЛОНА е задължително поле !"},
        {false, true, "ВИД е задължително поле !"},
        {true, false, "\r\nКОЛОНА е задължително поле !"},
    };
    TDataSet* cells = settings.DataCells();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        cells->Append();
        EXPECT_EQ(cells->Value("SHEET_ID").toLongLong(), 10);
        cells->SetValue("CELL_ADDRESS", "$E$9");
        if (c.vid)
            cells->SetValue("VID_SHIF_L", "A");
        if (c.column)
            cells->SetValue("COLUMN_NAME_L", "Край");
        try {
            cells->Post();
            ADD_FAILURE() << "posted";
        } catch (const DataSetError& e) {
            EXPECT_EQ(e.text(), c.message);
        }
        EXPECT_EQ(cells->State(), TDataSetState::Insert);
        cells->Cancel();
    }
    cells->Append();
    cells->SetValue("VID_SHIF_L", "A");
    cells->SetValue("COLUMN_NAME_L", "Край");
    cells->Post();
    EXPECT_EQ(cells->RecordCount(), 6);
}

// Of the current sheet's five cells, exactly one code gets a leading zero, and that count is the 1
// returned; codes of two or four characters and the empty code are left as they are. The current
// row stays on the first cell. After Save the database holds two "0123" codes, and the
// three-character "999" of another sheet is unchanged, so the conversion covers only the current
// sheet.
TEST_F(ReportSettings, ConvertPutsAZeroBeforeThreeCharacterCodesOnly)
{
    EXPECT_EQ(settings.ConvertCellCodes(), 1);
    EXPECT_EQ(column(settings.DataCells(), "CELL_SHIF"), QStringList({"0123", "12", "0123", "1234", ""}));
    EXPECT_EQ(settings.DataCells()->CurrentRow(), 0);
    // Another sheet's cell keeps its code.
    settings.Save();
    EXPECT_EQ(countOf(database.connection(), "select count(*) from DATA_CELLS where CELL_SHIF = '999'"), 1);
    EXPECT_EQ(countOf(database.connection(), "select count(*) from DATA_CELLS where CELL_SHIF = '0123'"), 2);
}

// The question names the current report, and a "no" makes DeleteReportData return false. A "yes"
// deletes inside the editor's transaction, so Discard brings back all 3 CELL_DATA rows. After
// Open, a second deletion and Save, 1 row is left and report 1's FILES rows are gone, while sheet
// 10 keeps its 5 data-cell definitions.
TEST_F(ReportSettings, DeletedDataComeBackWithDiscardAndGoWithSave)
{
    feedback.answer = false;
    EXPECT_FALSE(settings.DeleteReportData());
    EXPECT_EQ(feedback.questions, QStringList({"Сигурни ли сте че искате да изтриете данните от отчет: Баланс"}));

    feedback.answer = true;
    EXPECT_TRUE(settings.DeleteReportData());
    EXPECT_EQ(feedback.messages, QStringList({"Данните са изтрити."}));
    settings.Discard();
    EXPECT_EQ(countOf(database.connection(), "select count(*) from CELL_DATA"), 3);

    settings.Open();
    EXPECT_TRUE(settings.DeleteReportData());
    settings.Save();
    EXPECT_EQ(countOf(database.connection(), "select count(*) from CELL_DATA"), 1);
    EXPECT_EQ(countOf(database.connection(), "select count(*) from FILES where REPORT_ID = 1"), 0);
    EXPECT_EQ(countOf(database.connection(), "select count(*) from DATA_CELLS where SHEET_ID = 10"), 5);
}

// A "no" returns false before DropUserTables runs. A "yes" passes the report id to the hook,
// removes the report and commits the editor's transaction together with the description posted
// earlier, then reloads the sets to "Друг" and sheet 20. After that, Discard changes nothing: a
// separate transaction counts 1 report, 1 data cell and 1 data row.
TEST_F(ReportSettings, DeleteReportAsksCommitsAndReopens)
{
    QList<qint64> dropped;
    settings.DropUserTables = [&](db::Transaction&, qint64 report) { dropped << report; };
    // An unsaved edit elsewhere in the window is committed with the deletion.
    settings.Reports()->Next();
    settings.Reports()->SetValue("REPORT_DESC", "описание");
    settings.Reports()->Post();

    feedback.answer = false;
    EXPECT_FALSE(settings.DeleteReport());
    EXPECT_TRUE(dropped.isEmpty());
    // The edit above left the cursor on the second report, so First returns to report 1, the one
    // named in the question.
    settings.Reports()->First();
    feedback.answer = true;
    EXPECT_TRUE(settings.DeleteReport());
    EXPECT_EQ(feedback.questions.last(), "Сигурни ли сте че искате да изтриете отчет: Баланс");
    EXPECT_EQ(feedback.messages, QStringList({"Отчетът е изтрит."}));
    EXPECT_EQ(dropped, QList<qint64>({1}));
    EXPECT_EQ(column(settings.Reports(), "REPORT_NAME"), QStringList({"Друг"}));
    EXPECT_EQ(column(settings.Sheets(), "SHEET_ID"), QStringList({"20"}));

    // Committed: another transaction sees it, and "Отказ" cannot bring it back.
    settings.Discard();
    EXPECT_EQ(countOf(database.connection(), "select count(*) from REPORT"), 1);
    EXPECT_EQ(countOf(database.connection(), "select count(*) from DATA_CELLS"), 1);
    EXPECT_EQ(countOf(database.connection(), "select count(*) from CELL_DATA"), 1);
    EXPECT_EQ(countOf(database.connection(), "select count(*) from REPORT where REPORT_DESC = 'описание'"), 1);
}

TEST_F(ReportSettings, DeletedReportTakesItsGeneratedUserTablesAlong)
{
    // The window's snapshot starts after the table exists.
    settings.Discard();
    qint64 tblId = 0;
    {
        db::Transaction tr(database.connection());
        TUserTables tables(tr);
        TTableDefinition table = TTableDefinition::New(1);
        table.name = "Коли";
        table.sheetName = "Лист1";
        table.critExp = CriterionAllRows();
        tables.SaveTable(table);
        TTableColumn column;
        column.tblId = table.tblId;
        column.cell = 2;
        column.type = "VARCHAR";
        column.size = 20;
        column.name = "Марка";
        tables.SaveColumn(table, column);
        tables.Create(table.tblId);
        tr.commit();
        tblId = table.tblId;
    }
    settings.Open();
    settings.DropUserTables = &DropReportUserTables;
    ASSERT_TRUE(settings.LocateReport(1));
    EXPECT_TRUE(settings.DeleteReport());
    settings.Discard();
    // Generated names come from the table id: for id 7 they are TBL_7 and GEN_TBL_7_ID. Both must
    // be gone from the system tables, together with the TABLES row, while the other report
    // remains.
    const QString name = "TBL_" + QString::number(tblId);
    db::Transaction tr(database.connection(), db::TransactionKind::ReadCommitted, db::DefaultAction::Rollback);
    EXPECT_EQ(db::Scalar::integer(tr, "select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = :n", {{"n", name}}), 0);
    EXPECT_EQ(db::Scalar::integer(tr, "select count(*) from RDB$GENERATORS where RDB$GENERATOR_NAME = :n",
                                  {{"n", "GEN_" + name + "_ID"}}), 0);
    EXPECT_EQ(db::Scalar::integer(tr, "select count(*) from TABLES"), 0);
    EXPECT_EQ(db::Scalar::integer(tr, "select count(*) from REPORT"), 1);
}

// The hook deletes every CELL_DATA row and then throws. DeleteReport lets the exception through
// and undoes the work done since it began, the hook's delete included, but it keeps the column
// renamed and posted before the call. Save then commits only that rename.
TEST_F(ReportSettings, FailedReportDeletionLeavesTheTransactionAsItWas)
{
    settings.Columns()->SetValue("COLUMN_NAME", "Запазена");
    settings.Columns()->Post();
    settings.DropUserTables = [](db::Transaction& tr, qint64) {
        db::Query q(tr);
        q.execute("delete from CELL_DATA");
        throw std::runtime_error("drop failed");
    };
    EXPECT_THROW(settings.DeleteReport(), std::runtime_error);
    settings.Save();
    EXPECT_EQ(countOf(database.connection(), "select count(*) from CELL_DATA"), 3);
    EXPECT_EQ(countOf(database.connection(), "select count(*) from REPORT"), 2);
    EXPECT_EQ(countOf(database.connection(), "select count(*) from COLUMNS where COLUMN_NAME = 'Запазена'"), 1);
}

// DinKeyValues offers an empty choice first. Sheet 10's key survives the move to sheet 11, and
// sheet 11's key is still unposted when Save runs. After Open, clearing a key and posting is
// dropped by Discard, so both saved keys remain.
TEST_F(ReportSettings, DynamicAreaKeyIsSetOnTheSheetAndKeptBySave)
{
    // A report imported from a template has no dynamic-area key; it is set here.
    EXPECT_EQ(TReportSettings::DinKeyValues(), QStringList({"", "Shif", "Name"}));
    TDataSet* sheets = settings.Sheets();
    sheets->SetValue("DIN_KEY", "Shif");
    sheets->Next();
    sheets->SetValue("DIN_KEY", "Name");
    // Pending in the grid when "Запис" is pressed: posted, not lost.
    settings.Save();
    EXPECT_EQ(countOf(database.connection(), "select count(*) from SHEETS where DIN_KEY = 'Shif' and SHEET_ID = 10"), 1);
    EXPECT_EQ(countOf(database.connection(), "select count(*) from SHEETS where DIN_KEY = 'Name' and SHEET_ID = 11"), 1);

    settings.Open();
    settings.Sheets()->SetValue("DIN_KEY", "");
    settings.Sheets()->Post();
    settings.Discard();
    EXPECT_EQ(countOf(database.connection(), "select count(*) from SHEETS where DIN_KEY is not null"), 2);
}
