// Saved picker selections and window placement: the text the user saw is
// stored, a renamed item selects nothing, an empty data folder means the
// current directory.
#include "appcore/settingsstorage.h"
#include "ui/formstorage.h"
#include "ui/selections.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

using namespace nolt;

namespace {

// A window with the pickers of the intake window.
struct PickerWindow : QDialog {
    // Builds two combo boxes and an edit as children of the dialog. Their object names are the
    // keys the selections are stored under, as "uFormInputValue\\cbReport" shows.
    PickerWindow(const QStringList& reports, const QStringList& periods)
    {
        cbReport = new QComboBox(this);
        cbReport->setObjectName(QStringLiteral("cbReport"));
        cbReport->addItems(reports);
        cbPeriod = new QComboBox(this);
        cbPeriod->setObjectName(QStringLiteral("cbPeriod"));
        cbPeriod->addItems(periods);
        eDir = new QLineEdit(this);
        eDir->setObjectName(QStringLiteral("eDir"));
    }
    // Owned by the dialog through their parent, and kept only so the tests can reach the controls.
    QComboBox* cbReport;
    QComboBox* cbPeriod;
    QLineEdit* eDir;
};

// Key prefix for all selections of this window.
const QString kPath = QStringLiteral("uFormInputValue\\");

} // namespace

TEST(Selections, SavedTextsComeBackAndRenamedItemsSelectNothing)
{
    TSettingsStorage storage;
    {
        PickerWindow window({QStringLiteral("Баланс"), QStringLiteral("Отчет 2")},
                            {QStringLiteral("2024-01"), QStringLiteral("2024-02")});
        window.cbReport->setCurrentIndex(1);
        // Index -1 leaves the combo box with no current text, yet its key is still written.
        window.cbPeriod->setCurrentIndex(-1); // nothing chosen: stored empty
        window.eDir->setText(QStringLiteral("/data/in"));
        // Combo boxes are stored by the text shown, so cbReport gets "Отчет 2" rather than index
        // 1.
        SaveSelections(&window, storage, kPath);
    }
    EXPECT_EQ(storage.ReadString(kPath + QStringLiteral("cbReport")), QStringLiteral("Отчет 2"));
    EXPECT_TRUE(storage.Contains(kPath + QStringLiteral("cbPeriod")));
    // Only controls present in the window are written.
    EXPECT_FALSE(storage.Contains(kPath + QStringLiteral("cbSheet"))); // no such picker

    PickerWindow same({QStringLiteral("Баланс"), QStringLiteral("Отчет 2")},
                      {QStringLiteral("2024-01"), QStringLiteral("2024-02")});
    // Restoring looks up the stored text among the items, and "Отчет 2" is found at index 1.
    RestoreSelections(&same, storage, kPath);
    EXPECT_EQ(same.cbReport->currentIndex(), 1);
    // The empty stored period matches no item and leaves the selection at -1.
    EXPECT_EQ(same.cbPeriod->currentIndex(), -1);
    EXPECT_EQ(same.eDir->text(), QStringLiteral("/data/in"));

    // The report was renamed since: nothing is selected.
    PickerWindow renamed({QStringLiteral("Баланс"), QStringLiteral("Отчет 2 (нов)")}, {});
    renamed.cbReport->setCurrentIndex(0);
    // The stored "Отчет 2" is not among the new items, so the preselected index 0 is cleared to -1
    // instead of being kept.
    RestoreSelections(&renamed, storage, kPath, {QStringLiteral("cbReport")});
    EXPECT_EQ(renamed.cbReport->currentIndex(), -1);
    EXPECT_EQ(renamed.cbReport->currentText(), QString());
}

TEST(Selections, EmptyDataFolderUsesTheCurrentDirectory)
{
    QTemporaryDir dir;
    const QString previous = QDir::currentPath();
    // The temporary folder becomes the current directory, so a bare file name resolves into it.
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    {
        TSettingsStorage storage;
        // An empty data folder prefix leaves a bare file name, which Save writes into the current
        // directory.
        storage.SetFileName(QString() + QStringLiteral("FormSettings.xml"));
        storage.WriteString(kPath + QStringLiteral("cbReport"), QStringLiteral("Баланс"));
        storage.Save();
    }
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("FormSettings.xml"))));
    TSettingsStorage storage;
    storage.SetFileName(QStringLiteral("FormSettings.xml"));
    EXPECT_EQ(storage.ReadString(kPath + QStringLiteral("cbReport")), QStringLiteral("Баланс"));
    // Puts back the previous current directory for the tests that follow.
    QDir::setCurrent(previous);
}

TEST(FormStorage, PlacementIsSavedOnCloseAndRestoredOnShow)
{
    TSettingsStorage storage;
    {
        QDialog window;
        window.setObjectName(QStringLiteral("uFormPredali"));
        // FormPath derives the key prefix from the object name, as the "uFormPredali\\Width" key
        // below shows. Attach makes the storage follow the window's show and close.
        TFormStorage::Attach(&window, &storage, TFormStorage::FormPath(&window));
        window.show(); // first show: nothing stored, designed placement
        window.setGeometry(40, 50, 300, 200);
        // Closing stores the geometry set after showing: 300 wide, with the window state "Normal".
        window.close();
    }
    EXPECT_EQ(storage.ReadInteger(QStringLiteral("uFormPredali\\Width"), 0), 300);
    EXPECT_EQ(storage.ReadString(QStringLiteral("uFormPredali\\WindowState")), QStringLiteral("Normal"));

    QDialog window;
    window.setObjectName(QStringLiteral("uFormPredali"));
    // On show, the stored 300 by 200 at 40, 50 replaces the designed size of 500 by 400.
    window.resize(500, 400);
    TFormStorage::Attach(&window, &storage, TFormStorage::FormPath(&window));
    window.show();
    EXPECT_EQ(window.geometry().size(), QSize(300, 200));
    EXPECT_EQ(window.geometry().topLeft(), QPoint(40, 50));
}
