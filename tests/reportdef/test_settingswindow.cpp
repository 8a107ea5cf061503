// The report settings editor window, offscreen: the tree and its edit mode,
// the grids' titles and footer, "Запис" and "Отказ". With the environment
// variable NOLT_SCREENSHOT_DIR set, the four pages are saved there as
// pictures (run under xvfb-run to see them as a user would).
#include "qstringprinter.h"
#include "reportsettingsfixture.h"

#include "db/scalar.h"
#include "reportdef/reportsettings.h"
#include "reportdef/uformrepsheetvidcoldata.h"
#include "support/testdatabase.h"
#include "ui/datagrid.h"
#include "ui/dataset.h"
#include "ui/datasetmodel.h"
#include "widgettest.h"

#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace nolt;

namespace {

// ShowError is overridden to collect texts instead of showing them, so the offscreen test can read
// refused posts and go on.
class RecordingEditor : public TuForm_Rep_sheet_vid_col_data {
public:
    using TuForm_Rep_sheet_vid_col_data::TuForm_Rep_sheet_vid_col_data;
    QStringList errors;

protected:
    void ShowError(const QString& text) override { errors << text; }
};

// Uses its own read-committed transaction, rolled back afterwards, so it counts only what the
// window has committed.
qint64 countOf(db::Connection& connection, const char* sql)
{
    db::Transaction tr(connection, db::TransactionKind::ReadCommitted, db::DefaultAction::Rollback);
    return db::Scalar::integer(tr, QString::fromUtf8(sql));
}

// Does nothing unless NOLT_SCREENSHOT_DIR is set. Pending events are processed first so the
// current page is laid out and painted before the grab, which is saved as <name>.png in that
// folder.
void saveShot(QWidget& window, const QString& name)
{
    const QString dir = qEnvironmentVariable("NOLT_SCREENSHOT_DIR");
    if (dir.isEmpty())
        return;
    QApplication::processEvents();
    window.grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

} // namespace

TEST(ReportSettingsWindow, PagesTreeEditModeAndSave)
{
    TestDatabase database;
    addFixture(database.connection());
    RecordingEditor w(database.connection(), nullptr);
    w.show();
    QApplication::processEvents();
    EXPECT_EQ(w.windowTitle(), "Настройки на отчетите");
    ASSERT_EQ(w.pcPages->count(), 4);
    const QStringList pages = {"Области - Дървовидно", "Области - Таблично", "Колони", "Клетки"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(w.pcPages->tabText(i), pages[i]);

    // The tree: two top-level row kinds, the first with its child.
    ASSERT_EQ(w.tvVid->topLevelItemCount(), 2);
    EXPECT_EQ(w.tvVid->topLevelItem(0)->text(0), "[A] Активи");
    ASSERT_EQ(w.tvVid->topLevelItem(0)->childCount(), 1);
    EXPECT_EQ(w.tvVid->topLevelItem(0)->child(0)->text(0), "[A1] Пари");
    // Selecting the child item makes 101 the current row kind and shows its name in a field that
    // stays disabled outside edit mode.
    w.tvVid->setCurrentItem(w.tvVid->topLevelItem(0)->child(0));
    EXPECT_EQ(w.Settings().CurrentVidId(), 101);
    EXPECT_EQ(w.eVidName->text(), "Пари");
    EXPECT_FALSE(w.eVidName->isEnabled());
    saveShot(w, "1-tree");

    // "Добави" on a child: edit mode, then a sibling under the same parent.
    w.btnAdd->click();
    EXPECT_TRUE(w.eVidShif->isEnabled());
    EXPECT_TRUE(w.btnVidPost->isEnabled());
    for (QPushButton* b : {w.btnAdd, w.btnAddChild, w.btnDelete, w.btnEdit, w.btnOK, w.btnCancel})
        EXPECT_FALSE(b->isEnabled()) << b->text().toStdString();
    w.eVidShif->setText("A2");
    // QLineEdit::setText does not emit textEdited, so the signal is sent by hand to run what the
    // window connects to a user's typing.
    emit w.eVidShif->textEdited("A2");
    w.eVidName->setText("Вземания");
    emit w.eVidName->textEdited("Вземания");
    w.btnVidPost->click();
    EXPECT_TRUE(w.errors.isEmpty()) << w.errors.join('\n').toStdString();
    EXPECT_TRUE(w.btnOK->isEnabled());
    ASSERT_EQ(w.tvVid->topLevelItem(0)->childCount(), 2);
    EXPECT_EQ(w.tvVid->topLevelItem(0)->child(1)->text(0), "[A2] Вземания");

    w.pcPages->setCurrentIndex(1);
    saveShot(w, "2-table");
    w.pcPages->setCurrentIndex(2);
    saveShot(w, "3-columns");
    w.pcPages->setCurrentIndex(3);
    TDataSetModel* cells = w.gridDataCells->Model();
    // The footer under the address column shows the cell count, 5 for sheet 10.
    EXPECT_EQ(cells->FooterText(w.gridDataCells->ColumnOfField("CELL_ADDRESS")), "5");
    saveShot(w, "4-cells");

    // A cell without row kind and column is refused with the two-line message.
    w.Settings().DataCells()->Append();
    w.btnOK->click();
    ASSERT_EQ(w.errors.size(), 1);
    EXPECT_EQ(w.errors.first(), "ВИД е задължително поле !\r\nКОЛОНА е задължително поле !");
    EXPECT_TRUE(w.isVisible());
    w.Settings().DataCells()->Cancel();
    EXPECT_TRUE(test::MessageBoxTexts().isEmpty()) << test::MessageBoxTexts().join('\n').toStdString();

    w.btnOK->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(countOf(database.connection(), "select count(*) from VID where VID_SHIF = 'A2' and PARENT_ID = 100"), 1);
}

// The block destroys the window before the count. The column rename posted before Отказ is rolled
// back, so no committed row carries the new name.
TEST(ReportSettingsWindow, CancelRollsBack)
{
    TestDatabase database;
    addFixture(database.connection());
    {
        RecordingEditor w(database.connection(), nullptr);
        w.show();
        QApplication::processEvents();
        w.Settings().Columns()->SetValue("COLUMN_NAME", "Променена");
        w.Settings().Columns()->Post();
        w.btnCancel->click();
        EXPECT_EQ(w.result(), QDialog::Rejected);
    }
    EXPECT_EQ(countOf(database.connection(), "select count(*) from COLUMNS where COLUMN_NAME = 'Променена'"), 0);
}
