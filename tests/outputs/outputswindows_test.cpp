// The consolidation and submission-status windows on the offscreen platform:
// the stored template path, validation messages, a run into an in-memory
// template, and the status colouring.
#include "appcore/settingsstorage.h"
#include "outputs/checklisttable.h"
#include "outputs/uformobedinenie.h"
#include "outputs/uformpredali.h"
#include "outputsfixture.h"
#include "spreadsheet/memoryspreadsheet.h"
#include "ui/appcontext.h"
#include "widgettest.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>
#include <QTemporaryFile>

#include <gtest/gtest.h>

using namespace nolt;

namespace {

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
        f.transaction.commit();
        context.connection = &f.db.connection();
        context.storage = &storage;
        test::MessageBoxTexts().clear();
    }

    OutputsFixture f;
    TSettingsStorage storage;
    TAppContext context;
    qint64 report = 0, period = 0;
};

TEST_F(OutputsWindows, ConsolidationStoresTheTemplateAndFillsIt)
{
    QTemporaryFile templ(QDir::tempPath() + "/XXXXXX.xlt");
    ASSERT_TRUE(templ.open());
    auto* office = new TMemorySpreadsheet;  // owned by the window after the run
    office->addWorkbook(templ.fileName()).addSheet("Лист1");
    {
        TuFormObedinenie w(context);
        w.SetSpreadsheetFactory([office] { return std::unique_ptr<TSpreadsheet>(office); });
        w.show();

        // Nothing chosen yet: every failing check in one message.
        w.Process();
        ASSERT_EQ(test::MessageBoxTexts().size(), 1);
        EXPECT_EQ(test::MessageBoxTexts()[0],
                  "- Не е избран валиден файл !\n\r- Не е избран отчет !\n\r- Не е избран период !");

        w.cbReport->setCurrentIndex(0);
        w.cbPeriod->setCurrentIndex(0);
        EXPECT_EQ(w.cbPeriod->currentText(), "Q1 01.01.2026 31.03.2026");
        EXPECT_EQ(w.gridSheets->rowCount(), 1);
        w.ChooseTemplate(templ.fileName());
        w.Process();
        EXPECT_EQ(test::MessageBoxTexts().size(), 1);
        ASSERT_NE(office->lastWorkbook(), nullptr);
        EXPECT_EQ(office->lastWorkbook()->value("Лист1", "$B$2").toText(), "42.5");
        EXPECT_TRUE(office->isShown());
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

TEST_F(OutputsWindows, StatusMarksSubmittedBoldAndMissingRed)
{
    TuFormPredali w(context);
    w.show();
    w.cbReport->setCurrentIndex(0);
    w.cbPeriod->setCurrentIndex(0);
    w.Process();
    ASSERT_EQ(w.grid->rowCount(), 2);
    for (int r = 0; r < 2; ++r) {
        const bool submitted = w.grid->item(r, 0)->text() == "100";
        EXPECT_EQ(w.grid->item(r, 2)->text(), submitted ? "Да" : "Не");
        EXPECT_EQ(w.grid->item(r, 1)->font().bold(), submitted);
        EXPECT_EQ(w.grid->item(r, 1)->foreground().color() == QColor(255, 0, 0), !submitted);
    }
    w.close();
    // The pickers are remembered by their texts.
    EXPECT_EQ(storage.ReadString("uFormPredali\\cbReport"), "Отчет");
}

} // namespace
