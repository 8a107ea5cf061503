// Table rows intake (LoadTableRows) against a real database: the criterion
// that ends a list, the conversion of each column type with its reset
// values and error lines, rows without data, the rows read, and the seam in
// the processing run (a file read again replaces its rows).
#include "intakedbtest.h"

#include "intake/intakemessages.h"

#include "db/scalar.h"
#include "db/storedproc.h"
#include "intake/intakerun.h"
#include "intake/tablerowsintake.h"
#include "usertables/usertables.h"

#include <QDate>

namespace nolt {
namespace {

// Forwards to the in-memory reader and counts the cell reads.
class CountingReader : public TSpreadsheet {
public:
    // The wrapper holds only a reference, so the inner reader must outlive it.
    explicit CountingReader(TSpreadsheet& inner) : m_inner(inner) {}
    // Only CellValue calls are counted. RangeValue and the area queries pass through uncounted.
    int cellReads = 0;
    void StartReader() override { m_inner.StartReader(); }
    void OpenWorkbook(const QString& path) override { m_inner.OpenWorkbook(path); }
    void SelectSheet(const QString& name) override { m_inner.SelectSheet(name); }
    CellVariant CellValue(int row, int column) override
    {
        ++cellReads;
        return m_inner.CellValue(row, column);
    }
    CellVariant RangeValue(const QString& address) override { return m_inner.RangeValue(address); }
    CellArea UsedArea() override { return m_inner.UsedArea(); }
    void CloseWorkbook() override { m_inner.CloseWorkbook(); }
    void StopReader() override { m_inner.StopReader(); }
    QStringList SheetNames() override { return m_inner.SheetNames(); }
    CellArea ContentArea() override { return m_inner.ContentArea(); }

private:
    TSpreadsheet& m_inner;
};

// SetUp defines one user table on sheet Списък, starting at row 5, with its criterion in column 1.
// It saves four typed columns for sheet columns 2 to 5 and creates the table. It then registers
// 101.xls through PROC_FILES to obtain the fileId that every stored row must carry.
class TableRowsTest : public IntakeDbTest {
protected:
    void SetUp() override
    {
        IntakeDbTest::SetUp();
        TUserTables tables(*tr);
        table = TTableDefinition::New(reportId);
        table.name = QStringLiteral("Автомобили");
        table.sheetName = QStringLiteral("Списък");
        table.begin = 5;
        table.critCell = 1;
        table.critExp = QStringLiteral(".+");
        tables.SaveTable(table);
        for (TTableColumn c : {TTableColumn{0, 0, 2, "VARCHAR", 10, 0, "Модел"},
                               TTableColumn{0, 0, 3, "NUMERIC", 15, 2, "Пробег"},
                               TTableColumn{0, 0, 4, "INTEGER", 0, 0, "Година"},
                               TTableColumn{0, 0, 5, "DATE", 0, 0, "Преглед"}})
            tables.SaveColumn(table, c);
        tables.Create(table.tblId);
        // The tables are loaded after saving. The tests then edit lists.tables[0] directly, so
        // their changes never reach the database definition.
        lists.tables = LoadIntakeTables(*tr, reportId);
        ASSERT_EQ(lists.tables.size(), 1);

        db::StoredProc proc(*tr, QStringLiteral("PROC_FILES"));
        proc.setParam(QStringLiteral("DIV_ID"), div101);
        proc.setParam(QStringLiteral("REPORT_ID"), reportId);
        proc.setParam(QStringLiteral("PERIOD_ID"), periodId);
        proc.setParam(QStringLiteral("FILE_NAME"), QStringLiteral("101.xls"));
        proc.execute();
        fileId = proc.value(QStringLiteral("FILE_ID")).toLongLong();
        reader.StartReader();
    }

    // The workbook follows the current path, so changing path, as the range cases do, writes into
    // a different workbook.
    TMemoryWorkbook& Sheet()
    {
        return reader.addWorkbook(path).addSheet(QStringLiteral("Списък"));
    }
    // cells[c] lands in sheet column c+1. Empty entries are skipped, so those cells stay unset.
    void Row(int r, const QVector<CellVariant>& cells)
    {
        for (int c = 0; c < cells.size(); ++c)
            if (!cells[c].isEmpty())
                Sheet().set(QStringLiteral("Списък"), r, c + 1, cells[c]);
    }
    static CellVariant T(const QString& text) { return CellVariant::text(text); }
    static CellVariant N(double v) { return CellVariant::number(v); }

    void Load(TSpreadsheet* through = nullptr)
    {
        TSpreadsheet& r = through ? *through : static_cast<TSpreadsheet&>(reader);
        r.OpenWorkbook(path);
        // The file name passed here is the one that appears in error lines, whatever path was
        // opened.
        TTableRowsIntake().LoadTableRows({*tr, r, lists.tables, fileId, QStringLiteral("101.xls"), feedback});
    }

    // Stored rows: model|mileage|year|inspection, in key order.
    QStringList Stored()
    {
        db::Query q(*tr);
        // Columns are named by sheet column number. numeric(1) gives the scaled text, so 12.5
        // reads back as 12.50.
        q.execute(QStringLiteral("select TBL_2, TBL_3, TBL_4, TBL_5, FILE_ID from TBL_") + QString::number(table.tblId)
                  + QStringLiteral(" order by TBL_ID"));
        QStringList rows;
        while (q.next()) {
            EXPECT_EQ(q.value(4).toLongLong(), fileId);
            rows << QStringList{q.value(0).toString(), q.numeric(1).toString(), q.value(2).toString(),
                                q.value(3).toDate().toString(QStringLiteral("yyyy-MM-dd"))}
                        .join(QLatin1Char('|'));
        }
        return rows;
    }

    TTableDefinition table;
    qint64 fileId = 0;
    QString path = QStringLiteral("/mem/101.xls");
};

TEST_F(TableRowsTest, ReadsUntilTheCriterionFailsConvertingEachType)
{
    // The text is trimmed and cut, and the text 12,5 with a comma converts to 12.50.
    Row(5, {T("1"), T("  abcdefghijkl "), T("12,5"), N(2019), CellVariant::date(QDate(2024, 3, 1))});
    Row(6, {T("2"), T("само текст")});                      // text only: not stored
    Row(7, {N(3), {}, T("abc"), N(2.5), {}});               // unreadable number: 0, still data
    Row(8, {{}, T("след края"), N(1)});                     // empty criterion cell ends the list
    Row(9, {T("9"), T("не се чете"), N(99)});
    Load();
    // Row 7's empty cells take reset values: an empty model, 0.00, 0 and 1899-12-30. Rows 8 and 9
    // are never stored.
    EXPECT_EQ(Stored(), (QStringList{"abcdefghi|12.50|2019|2024-03-01", "|0.00|0|1899-12-30"}));
    // Only column 4 produces an error line: 2.5 into the INTEGER column. The unreadable abc still
    // becomes 0.00 without a message.
    EXPECT_EQ(feedback.infoLines,
              QStringList{"Възникна грешка файл:101.xls sheet: Списък ред: 7 колона: 4"});
    EXPECT_EQ(feedback.position[IntakeMessages::BarTables()], 1);
}

TEST_F(TableRowsTest, CriterionAndRangeDecideWhichRowsAreRead)
{
    struct Case {
        const char* name;
        QString criterion;
        qint64 begin, end;
        bool sheetPresent;
        int storedRows;
        QStringList infoLines;
    } cases[] = {
        {"digits stop at Total", "^\\d+$", 5, 65536, true, 2, {}},
        {"every row, rows without data skipped", "*", 5, 65536, true, 3, {}},
        {"every row up to the end row", "*", 5, 6, true, 2, {}},
        {"end below begin reads nothing", "*", 6, 5, true, 0, {}},
        {"missing sheet", "*", 5, 65536, false, 0, {"      Sheet Списък не съществува."}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // A fresh path per case gives each case its own workbook.
        path = QStringLiteral("/mem/") + QString::fromLatin1(k.name) + QStringLiteral(".xls");
        if (k.sheetPresent) {
            Row(5, {T("1"), {}, N(10)});
            Row(6, {T("2"), {}, N(20)});
            Row(7, {T("Total"), {}, N(30)});
            Row(8, {{}, T("без данни")});
        } else {
            reader.addWorkbook(path).addSheet(QStringLiteral("Друг"));
        }
        lists.tables[0].critExp = k.criterion;
        lists.tables[0].tblBegin = k.begin;
        lists.tables[0].tblEnd = k.end;
        feedback.infoLines.clear();
        Load();
        EXPECT_EQ(Stored().size(), k.storedRows);
        EXPECT_EQ(feedback.infoLines, k.infoLines);
        // The rows are deleted between cases so Stored counts only the current case.
        db::Query(*tr).execute(QStringLiteral("delete from TBL_") + QString::number(table.tblId));
    }
}

TEST_F(TableRowsTest, RowsPastTheSheetsLastFilledRowAreNotRead)
{
    Row(5, {T("1"), T("a"), N(1)});
    Row(6, {T("2"), T("b"), N(2)});
    lists.tables[0].critExp = QStringLiteral("*");
    CountingReader counting(reader);
    Load(&counting);
    EXPECT_EQ(Stored().size(), 2);
    // With the range 5 to 65,536, a read bounded only by the range would cover 65,532 rows. The 2
    // × 4 = 8 cell reads prove that reading stops at the last filled row.
    EXPECT_LE(counting.cellReads, 2 * 4);   // rows 5 and 6, four columns each; not 65,532 rows
}

TEST_F(TableRowsTest, TheProcessingRunStoresTableRowsAndReplacesThemWhenAFileIsReadAgain)
{
    // FILES is emptied so the first pass finds no earlier reading of 101.xls.
    db::Query(*tr).execute(QStringLiteral("delete from FILES"));
    for (int pass = 0; pass < 2; ++pass) {
        TMemoryWorkbook& wb = Workbook(QStringLiteral("101.xls")).addSheet(QStringLiteral("Списък"));
        // Each row has a numeric cell, so both count as data rows.
        wb.set(QStringLiteral("Списък"), 5, 1, T("1")).set(QStringLiteral("Списък"), 5, 3, N(7.25));
        wb.set(QStringLiteral("Списък"), 6, 1, T("2")).set(QStringLiteral("Списък"), 6, 4, N(2020));
        lists.files.clear();
        List(QStringLiteral("101.xls"), div101);
        TIntakeRun run(*tr, reader, feedback, settings, lists);
        ASSERT_TRUE(run.ProcessFolder(reportId, periodId, dir.path(), false));
        // The file is moved back out of Ready so the second pass reads it again.
        QFile::rename(ReadyPath(QStringLiteral("101.xls")), Path(QStringLiteral("101.xls")));
        // The count stays at 2 after the second pass, so its rows replace the first pass's rows
        // instead of adding to them.
        EXPECT_EQ(Count(*tr, QStringLiteral("select count(*) from TBL_") + QString::number(table.tblId)), 2);
    }
    EXPECT_EQ(feedback.questions.size(), 1);   // the second reading asked before replacing
}

} // namespace
} // namespace nolt
