// The OLAP windows offscreen on a fixture database: refresh rules, the data
// tab and the chart filled only while shown, inquiries added through the
// name prompt, opened and deleted, the pickers remembered. With
// NOLT_SCREENSHOT_DIR set, the three tabs are saved as pictures.
#include "analysisfixture.h"

#include "analysis/ui/pivotchartview.h"
#include "analysis/ui/pivotfieldpanel.h"
#include "analysis/ui/pivotgridview.h"
#include "analysis/ui/pivotwidget.h"
#include "analysis/ui/tformcube.h"
#include "analysis/ui/tformdatacube.h"
#include "analysis/ui/tformsetname.h"
#include "appcore/settingsstorage.h"
#include "ui/appcontext.h"
#include "widgettest.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>

#include <optional>

#include <gtest/gtest.h>

using namespace nolt;

namespace {

// The picture is written only when the environment variable names a folder. Without it the call
// just flushes pending events.
void Save(QWidget& widget, const char* name)
{
    const QString dir = qEnvironmentVariable("NOLT_SCREENSHOT_DIR");
    QApplication::processEvents();  // the chart lays itself out in queued events
    if (!dir.isEmpty())
        widget.grab().save(QDir(dir).filePath(QString::fromLatin1(name)));
}

// Moves the field's item from the unused list to the target axis's list. The match is on the
// item's UserRole data, not its text, and a field that is not found moves nothing.
void Drag(TPivotFieldPanel* panel, const QString& field, TPivotLayout::Axis to)
{
    QListWidget* source = panel->List(TPivotLayout::Axis::None);
    for (int i = 0; i < source->count(); ++i) {
        if (source->item(i)->data(Qt::UserRole).toString() == field) {
            panel->List(to)->addItem(source->takeItem(i));
            break;
        }
    }
    // Lets the panel's reaction to the moved item reach the pivot before the caller reads the
    // grid.
    QApplication::processEvents();
}

class CubeWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Commits the fixture's data so the windows, which use the same connection through the
        // context, can read it. Clearing the message box record makes value(0) this test's first
        // question.
        f.transaction.commit();
        context.connection = &f.db.connection();
        context.storage = &storage;
        test::MessageBoxTexts().clear();
    }

    AnalysisFixture f;
    TSettingsStorage storage;
    TAppContext context;
};

} // namespace

TEST_F(CubeWindows, DataCubeRefreshesOnlyWithAPeriodAndFillsTabsWhenShown)
{
    TFormDataCube w(context);
    w.resize(1280, 760);
    w.show();
    EXPECT_EQ(w.windowTitle(), "OLAP Справки по Данни");
    w.cbReport->setCurrentIndex(w.cbReport->findText("Отчет"));
    EXPECT_EQ(w.cbOwner->currentText(), "Лист1");   // the first sheet by name
    // Report and sheet are chosen, but with no period Refresh must leave the session unloaded.
    w.Refresh();                                    // no period chosen: nothing happens
    EXPECT_FALSE(w.Session().IsLoaded());

    w.cbPeriod->setCurrentIndex(w.cbPeriod->findText("Март", Qt::MatchStartsWith));
    w.Refresh();
    ASSERT_TRUE(w.Session().IsLoaded());
    // Each stored value of the first report's first sheet is one row, 30 from the fixture.
    EXPECT_EQ(w.Session().Data().RowCount(), f.sheetValues);
    Drag(w.Pivot()->Panel(), "DIV_SHIF_NAME", TPivotLayout::Axis::Rows);
    Drag(w.Pivot()->Panel(), "VID_SHIF_NAME", TPivotLayout::Axis::Rows);
    Drag(w.Pivot()->Panel(), "COL_SHIF_NAME", TPivotLayout::Axis::Columns);
    const TPivotSheet& sheet = w.Pivot()->Grid()->Sheet();
    EXPECT_EQ(sheet.Text(sheet.RowCount() - 1, 0), "Общо");
    // The bottom-right cell is the grand total, the sum of every value in the first sheet.
    EXPECT_EQ(sheet.Text(sheet.RowCount() - 1, sheet.ColumnCount() - 1), FormatPivotNumber(f.sheetTotal));
    EXPECT_FALSE(w.btnPreview->isEnabled());
    Save(w, "datacube-pivot.png");

    // The data grid and the chart hold rows only while their tab is shown.
    EXPECT_EQ(w.DataView()->model()->rowCount(), 0);
    // Tab 1 is the data grid, and it is filled only on being shown. Tab 2 is the chart, and the
    // data grid is emptied once the chart tab replaces it.
    w.Tabs()->setCurrentIndex(1);
    EXPECT_EQ(w.DataView()->model()->rowCount(), f.sheetValues);
    EXPECT_EQ(w.DataView()->model()->headerData(3, Qt::Horizontal).toString(), "Вид");
    Save(w, "datacube-data.png");
    w.Tabs()->setCurrentIndex(2);
    EXPECT_EQ(w.DataView()->model()->rowCount(), 0);
    EXPECT_EQ(w.Chart()->Categories().size(), 3);
    EXPECT_EQ(w.Chart()->SeriesNames().size(), 3);
    Save(w, "datacube-chart.png");
    w.Tabs()->setCurrentIndex(0);
    // Going back to the pivot tab empties the chart too.
    EXPECT_TRUE(w.Chart()->Categories().isEmpty());
    w.close();
    // Closing stores the pickers under the window's keys. The next window reads them back, as the
    // following test relies on.
    EXPECT_EQ(storage.ReadString("FormDataCube\\cbReport"), "Отчет");
    EXPECT_EQ(storage.ReadString("FormDataCube\\cbSheet"), "Лист1");
}

TEST_F(CubeWindows, InquiriesAreNamedOpenedAndDeleted)
{
    {
        TFormDataCube w(context);
        w.show();
        w.cbReport->setCurrentIndex(w.cbReport->findText("Отчет"));
        w.cbPeriod->setCurrentIndex(w.cbPeriod->findText("Март", Qt::MatchStartsWith));
        w.Refresh();
        Drag(w.Pivot()->Panel(), "DIV_SHIF_NAME", TPivotLayout::Axis::Rows);
        // Registered before AddInquiry because the name prompt is modal. The callback checks the
        // prompt's title and default name, replaces the name and accepts.
        test::WhenModalShown([](QWidget* modal) {
            auto* prompt = qobject_cast<TFormSetName*>(modal);
            ASSERT_NE(prompt, nullptr);
            EXPECT_EQ(prompt->windowTitle(), "Наименование");
            EXPECT_EQ(prompt->eName->text(), "Нова справка");
            prompt->eName->setText("По поделения");
            prompt->accept();
        });
        w.AddInquiry();
        ASSERT_EQ(w.Inquiries()->rowCount(), 1);
        EXPECT_EQ(w.Inquiries()->item(0, 0)->text(), "По поделения");
        w.close();
    }
    // The question answered by the test, or by the message box itself.
    struct Window : TFormDataCube {
        using TFormDataCube::TFormDataCube;
        // A set answer bypasses the message box, and an empty one falls through to the real
        // question.
        bool ConfirmDelete() override { return answer ? *answer : TFormDataCube::ConfirmDelete(); }
        std::optional<bool> answer;
    } w(context);
    // Showing the window restores the period and inquiry list saved by the first window, but loads
    // no data until an inquiry is opened.
    w.show();   // the pickers come back as they were left
    ASSERT_EQ(w.cbPeriod->currentText().left(4), "Март");
    ASSERT_EQ(w.Inquiries()->rowCount(), 1);
    EXPECT_FALSE(w.Session().IsLoaded());
    w.OpenInquiry(0);
    EXPECT_EQ(w.Pivot()->Layout().rows, QStringList{"DIV_SHIF_NAME"});
    // Opening the inquiry loads the data and brings back its row axis, so the grid has one header
    // row, three division rows and a total row.
    EXPECT_EQ(w.Pivot()->Grid()->Sheet().RowCount(), 1 + 3 + 1);  // header, divisions, total

    // Without OK the inquiry stays.
    w.Inquiries()->selectRow(0);
    // A declined question must leave the inquiry in place.
    w.answer = false;
    w.DeleteInquiry();
    EXPECT_EQ(w.Inquiries()->rowCount(), 1);
    // OK deletes it (the test's watchdog answers the question with OK).
    w.answer = std::nullopt;
    w.DeleteInquiry();
    // The recorded question shows that the real message box was used.
    EXPECT_EQ(test::MessageBoxTexts().value(0), "Сигурни ли сте, че искате да изтриете справката?");
    EXPECT_EQ(w.Inquiries()->rowCount(), 0) << test::MessageBoxTexts().join('\n').toStdString();
}

// Only the created and active table should be offered. The second table is inactive, so the owner
// picker must hold exactly one entry.
TEST_F(CubeWindows, TableCubeOffersCreatedActiveTables)
{
    const qint64 table = f.next("GEN_TABLE_ID");
    f.exec("insert into TABLES (TBL_ID, TBL_NAME, SHEET_NAME, REPORT_ID, GENERATED, TBL_ACTIVE) "
           "values (:id, 'Автомобили', 'Лист1', :report, 1, 1)",
           {{"id", table}, {"report", f.reportId}});
    f.exec("insert into TABLES (TBL_ID, TBL_NAME, SHEET_NAME, REPORT_ID, GENERATED, TBL_ACTIVE) "
           "values (:id, 'Неактивна', 'Лист1', :report, 1, 0)",
           {{"id", f.next("GEN_TABLE_ID")}, {"report", f.reportId}});
    // TS_CELL 3 and 4 become the columns TBL_3 and TBL_4 of TBL_<id>. The quoted name tests that
    // captions keep their quotes.
    f.exec("insert into TBL_STRUCT (TS_ID, TBL_ID, TS_CELL, TS_TYPE, TS_NAME) values (1, :t, 3, 'VARCHAR', 'Марка \"X\"')",
           {{"t", table}});
    f.exec("insert into TBL_STRUCT (TS_ID, TBL_ID, TS_CELL, TS_TYPE, TS_NAME) values (2, :t, 4, 'NUMERIC', 'Пробег')",
           {{"t", table}});
    f.exec(QString("CREATE TABLE TBL_%1 (TBL_ID BIGINT NOT NULL PRIMARY KEY, FILE_ID BIGINT, TBL_3 VARCHAR(100), "
                   "TBL_4 NUMERIC(15,2))").arg(table));
    // The new table is committed before its rows are inserted.
    f.transaction.commit();
    // Six rows, two per first-report file, with mileages 1000 to 6000, so the grand total checked
    // below is 21000.
    for (int i = 0; i < 6; ++i)
        f.exec(QString("insert into TBL_%1 values (:id, :f, :m, :k)").arg(table),
               {{"id", i + 1}, {"f", f.fileIds[i % 3]}, {"m", i % 2 ? "Шкода" : "Дачия"}, {"k", 1000.0 * (i + 1)}});
    f.transaction.commit();

    TFormCube w(context);
    w.resize(1280, 760);
    w.show();
    EXPECT_EQ(w.windowTitle(), "OLAP Справки по таблици");
    w.cbReport->setCurrentIndex(w.cbReport->findText("Отчет"));
    ASSERT_EQ(w.cbOwner->count(), 1);
    EXPECT_EQ(w.cbOwner->currentText(), "Автомобили");
    w.cbPeriod->setCurrentIndex(w.cbPeriod->findText("Март", Qt::MatchStartsWith));
    w.Refresh();
    ASSERT_EQ(w.Session().Data().RowCount(), 6);
    Drag(w.Pivot()->Panel(), "Поделение", TPivotLayout::Axis::Rows);
    Drag(w.Pivot()->Panel(), "TBL_3", TPivotLayout::Axis::Columns);
    const TPivotSheet& sheet = w.Pivot()->Grid()->Sheet();
    // The TBL_3 column axis is captioned with that column's TS_NAME rather than the field name.
    EXPECT_EQ(sheet.Text(0, 0), "Марка \"X\"");
    EXPECT_EQ(sheet.Text(sheet.RowCount() - 1, sheet.ColumnCount() - 1), FormatPivotNumber(21000));
    Save(w, "tablecube-pivot.png");
    w.close();
    // The table window remembers its table under its own key.
    EXPECT_EQ(storage.ReadString("FormCube\\cbTable"), "Автомобили");
}
