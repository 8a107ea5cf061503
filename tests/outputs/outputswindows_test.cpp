// The consolidation and submission-status windows on the offscreen platform:
// the stored template path, validation messages, a run into an in-memory
// template, and the status colouring.
#include "appcore/settingsstorage.h"
#include "outputs/tformparallelcolspr.h"
#include "outputs/tuformautotrans.h"
#include "outputs/uformobedinenie.h"
#include "outputs/uformpredali.h"
#include "outputsfixture.h"
#include "spreadsheet/memoryspreadsheet.h"
#include "ui/appcontext.h"
#include "ui/ticklistview.h"
#include "widgettest.h"

#include <QComboBox>
#include <QLineEdit>
#include <QFont>
#include <QTemporaryFile>

#include <gtest/gtest.h>

using namespace nolt;

namespace {

// Finds a child widget by object name; a missing one records a non-fatal failure and yields null.
template <typename T>
T* Control(QWidget& window, const char* name)
{
    T* control = window.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(control, nullptr) << name;
    return control;
}

// One report with one sheet and the single data cell $B$2, period Q1 and divisions "100" and
// "200". Only "100" has a file, with 42.5 stored.
class OutputsWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        report = f.addReport("Отчет");
        const qint64 sheet = f.addSheet(report, "Лист1");
        const qint64 cell = f.addDataCell(sheet, f.addVid(sheet, "01", "Ред"), f.addColumn(sheet), "$B$2");
        period = f.addPeriod("Q1");
        const qint64 div = f.addDivision("100", "Подал");
        f.addDivision("200", "Неподал");
        f.addValue(f.addFile(div, report, period), cell, 42.5);
        // Committed so the windows, which read through the connection, see the rows.
        f.transaction.commit();
        context.connection = &f.db.connection();
        context.storage = &storage;
        // The message box texts are shared, so each test clears them and counts only its own.
        test::MessageBoxTexts().clear();
    }

    OutputsFixture f;
    TSettingsStorage storage;
    TAppContext context;
    qint64 report = 0, period = 0;
};

TEST_F(OutputsWindows, ConsolidationStoresTheTemplateAndFillsIt)
{
    // open() creates the file on disk, so the window's template check finds a real file.
    QTemporaryFile templ(QDir::tempPath() + "/XXXXXX.xlt");
    ASSERT_TRUE(templ.open());
    // The factory runs once per processing run, and office is left pointing at the reader it made
    // last.
    TMemorySpreadsheet* office = nullptr;  // the last run's, owned by the window
    {
        TuFormObedinenie w(context);
        w.SetSpreadsheetFactory([&] {
            auto made = std::make_unique<TMemorySpreadsheet>();
            made->addWorkbook(templ.fileName()).addSheet("Лист1");
            office = made.get();
            return std::unique_ptr<TSpreadsheet>(std::move(made));
        });
        w.show();

        // Nothing chosen yet: every failing check in one message.
        w.Process();
        // The failed checks come in one message, in the order file, report, period, joined by
        // "\n\r" with no separator after the last.
        ASSERT_EQ(test::MessageBoxTexts().size(), 1);
        EXPECT_EQ(test::MessageBoxTexts()[0],
                  "- Не е избран валиден файл !\n\r- Не е избран отчет !\n\r- Не е избран период !");

        Control<QComboBox>(w, "cbReport")->setCurrentIndex(0);
        auto* cbPeriod = Control<QComboBox>(w, "cbPeriod");
        cbPeriod->setCurrentIndex(0);
        // A period's caption is its name followed by its begin and end dates.
        EXPECT_EQ(cbPeriod->currentText(), "Q1 01.01.2026 31.03.2026");
        auto* gridSheets = Control<TTickListView>(w, "gridSheets");
        EXPECT_EQ(gridSheets->model()->rowCount(), 1);
        w.ChooseTemplate(templ.fileName());

        // An unticked sheet is left as the template has it.
        gridSheets->TickList()->SetAllTicked(false);
        w.Process();
        ASSERT_NE(office->lastWorkbook(), nullptr);
        EXPECT_TRUE(office->lastWorkbook()->value("Лист1", "$B$2").toText().isEmpty());

        gridSheets->TickList()->SetAllTicked(true);
        w.Process();
        // Still one message: neither consolidation run added a message box.
        EXPECT_EQ(test::MessageBoxTexts().size(), 1);
        ASSERT_NE(office->lastWorkbook(), nullptr);
        EXPECT_EQ(office->lastWorkbook()->value("Лист1", "$B$2").toText(), "42.5");
        EXPECT_TRUE(office->isShown());
        // The window is closed and destroyed before the block ends, so the check below reads only
        // what it stored.
        w.close();
    }
    // The chosen template became the report's default at once.
    db::Transaction check(f.db.connection());
    db::Query q(check, "select DAFAULT_FILE_PATH from REPORT where REPORT_ID = :id");
    q.setParam("id", report);
    q.execute();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), templ.fileName());
}

// Division "100" has a file, so it shows "Да" in bold. Division "200" has none, so it shows "Не"
// in red.
TEST_F(OutputsWindows, StatusMarksSubmittedBoldAndMissingRed)
{
    TuFormPredali w(context);
    w.show();
    Control<QComboBox>(w, "cbReport")->setCurrentIndex(0);
    Control<QComboBox>(w, "cbPeriod")->setCurrentIndex(0);
    w.Process();
    const QAbstractItemModel* grid = Control<TTickListView>(w, "grid")->model();
    ASSERT_EQ(grid->rowCount(), 2);
    for (int r = 0; r < 2; ++r) {
        // Row order is not assumed: the code in column 0 decides which row should count as
        // submitted.
        const bool submitted = grid->index(r, 0).data().toString() == "100";
        EXPECT_EQ(grid->index(r, 2).data().toString(), submitted ? "Да" : "Не");
        EXPECT_EQ(grid->index(r, 1).data(Qt::FontRole).value<QFont>().bold(), submitted);
        EXPECT_EQ(grid->index(r, 1).data(Qt::ForegroundRole).value<QColor>() == QColor(255, 0, 0), !submitted);
    }
    // After closing, the report picker's text is read back from storage under the window's key.
    w.close();
    // The pickers are remembered by their texts.
    EXPECT_EQ(storage.ReadString("uFormPredali\\cbReport"), "Отчет");
}

} // namespace

// The column inquiry's run window fills the chosen inquiry into an in-memory
// template; the automatic transposition shows a row per file and hides the
// zero columns but one.
TEST_F(OutputsWindows, ColumnInquiryAndAutoTranspositionRunFromTheirWindows)
{
    // Copy column B of Лист1 into columns from D, with the division header in row 1 and the
    // template '/t/kolona.xlt'.
    f.exec("insert into PARALLELCOL (ID, SPR_NAME, SHEET_NAME, COPY_COL, START_COL, DIV_ROW, FILE_NAME) "
           "values (1, 'Колона B', 'Лист1', 'B', 'D', 1, '/t/kolona.xlt')");
    f.transaction.commit();

    TMemorySpreadsheet* office = nullptr;
    {
        TFormParallelColSPR window(context);
        // The in-memory workbook has the setting's FILE_NAME, so the run finds its template.
        window.SetWriterFactory([&office] {
            auto memory = std::make_unique<TMemorySpreadsheet>();
            memory->addWorkbook("/t/kolona.xlt").addSheet("Лист1");
            office = memory.get();
            return memory;
        });
        window.show();
        Control<QComboBox>(window, "cbReport")->setCurrentIndex(0);
        Control<QComboBox>(window, "cbPeriod")->setCurrentIndex(0);
        // The only inquiry is chosen without any selection by the test.
        ASSERT_EQ(Control<QComboBox>(window, "cbSPR")->currentText(), "Колона B");
        window.Process();
        ASSERT_NE(office, nullptr);
        test::SaveScreenshot(window, "column-inquiry");
        // D is the one file's column: its value, and in row 1 the division name with the file
        // name. B, the template column, holds the total.
        EXPECT_EQ(office->lastWorkbook()->value("Лист1", "$D$2").toText(), "42.5");
        EXPECT_EQ(office->lastWorkbook()->value("Лист1", "$D$1").toText(), "Подал f.xls");
        EXPECT_EQ(office->lastWorkbook()->value("Лист1", "$B$2").toText(), "42.5");
        EXPECT_TRUE(test::MessageBoxTexts().isEmpty()) << test::MessageBoxTexts().join('\n').toStdString();
    }

    TuFormAutoTrans window(context);
    window.show();
    Control<QComboBox>(window, "cbReport")->setCurrentIndex(0);
    Control<QComboBox>(window, "cbPeriod")->setCurrentIndex(0);
    window.Process();
    // A label joins division code, division name and file name.
    ASSERT_EQ(window.Result().labels, QStringList({"100 Подал f.xls"}));
    EXPECT_EQ(window.Result().values, (QVector<QVector<double>>{{42.5}}));
    window.HideZeroColumns();
    // The single column holds 42.5 and is not zero, so nothing is hidden.
    EXPECT_TRUE(window.HiddenColumns().isEmpty());
    test::SaveScreenshot(window, "auto-transposition");
    EXPECT_TRUE(test::MessageBoxTexts().isEmpty()) << test::MessageBoxTexts().join('\n').toStdString();
}
