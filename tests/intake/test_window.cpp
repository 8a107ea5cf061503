// The intake window on the offscreen platform against a fresh database, with
// an in-memory reader: the page decides what is read, a typed period is
// added and chosen, and closing during a run stops the run instead of
// closing the window.
#include "intakedbtest.h"
#include "widgettest.h"

#include "appcore/settingsstorage.h"
#include "intake/ui/tuforminputvalue.h"
#include "ui/appcontext.h"
#include "ui/ticklistview.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include <utility>

namespace nolt {
namespace {

// Calls onOpen (once) when a workbook is opened: a moment inside a run.
class WatchedReader : public TMemorySpreadsheet {
public:
    std::function<void()> onOpen;
    void OpenWorkbook(const QString& path) override
    {
        TMemorySpreadsheet::OpenWorkbook(path);
        if (auto call = std::exchange(onOpen, nullptr))
            call();
    }
};

class IntakeWindowTest : public IntakeDbTest {
protected:
    void SetUp() override
    {
        IntakeDbTest::SetUp();
        tr.reset();   // the window keeps its own transaction
        context.connection = &database.connection();
        context.storage = &storage;
        context.intakeSettings = &windowSettings;
        test::MessageBoxTexts().clear();
    }

    // A division workbook on disk whose cell B3 the reader serves.
    void File(const QString& path, double b3)
    {
        Touch(path);
        contents.append({path, b3});
    }
    // The window's reader: a fresh in-memory one per run with every file.
    std::unique_ptr<TSpreadsheet> MakeReader()
    {
        auto made = std::make_unique<WatchedReader>();
        for (const auto& [path, b3] : contents)
            made->addWorkbook(path).addSheet(QStringLiteral("Данни")).setNumber(QStringLiteral("Данни"), QStringLiteral("B3"), b3);
        made->onOpen = std::exchange(onOpen, nullptr);
        return made;
    }

    template <typename T>
    T* Control(QWidget& window, const char* name)
    {
        T* control = window.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    // Report "Отчет" and period "2024" chosen, the folder listed.
    void Prepare(TuFormInputValue& w)
    {
        w.SetSpreadsheetFactory([this] { return MakeReader(); });
        w.show();
        Control<QComboBox>(w, "cbReport")->setCurrentIndex(0);
        auto* period = Control<QComboBox>(w, "cbPeriod");
        period->setCurrentIndex(period->findData(periodId));
        Control<QLineEdit>(w, "eDir")->setText(dir.path());
    }
    qint64 Stored(const QString& fileName)
    {
        db::Transaction t(database.connection());
        return Count(t, QStringLiteral("select count(*) from FILES where FILE_NAME = :n"), {{QStringLiteral("n"), fileName}});
    }

    TAppContext context;
    TSettingsStorage storage;
    TIntakeSettings windowSettings;
    QList<QPair<QString, double>> contents;
    std::function<void()> onOpen;
};

TEST_F(IntakeWindowTest, ThePageDecidesWhatIsRead)
{
    File(Path(QStringLiteral("101.xls")), 5);
    QTemporaryDir elsewhere;
    const QString single = QDir(elsewhere.path()).filePath(QStringLiteral("single.xls"));
    File(single, 7);

    TuFormInputValue w(context);
    Prepare(w);
    EXPECT_EQ(Control<TTickListView>(w, "gridFiles")->model()->rowCount(), 1);
    EXPECT_EQ(Control<TTickListView>(w, "gridSheets")->model()->rowCount(), 2);

    // The folder page: the listed file is read and moved to "Ready".
    w.Process();
    EXPECT_EQ(Stored(QStringLiteral("101.xls")), 1);
    EXPECT_TRUE(QFileInfo::exists(ReadyPath(QStringLiteral("101.xls"))));
    EXPECT_EQ(Stored(QStringLiteral("single.xls")), 0);

    // The single-file page: the chosen workbook with the chosen division, left in place.
    Control<QTabWidget>(w, "pages")->setCurrentIndex(1);
    Control<QLineEdit>(w, "eFileName")->setText(single);
    auto* division = Control<QComboBox>(w, "cbDivision");
    division->setCurrentIndex(division->findData(divAB12));
    w.Process();
    db::Transaction t(database.connection());
    EXPECT_EQ(Count(t, QStringLiteral("select count(*) from FILES where FILE_NAME = 'single.xls' and DIV_ID = :d"),
                    {{QStringLiteral("d"), divAB12}}),
              1);
    EXPECT_TRUE(QFileInfo::exists(single));
    EXPECT_EQ(test::MessageBoxTexts(),
              (QStringList{QStringLiteral("Обработката приключи !"), QStringLiteral("Обработката приключи !")}));
}

// A run the validation refuses says why and nothing else: no
// "Обработката приключи !" after it.
TEST_F(IntakeWindowTest, ARefusedRunIsNotReportedAsFinished)
{
    TuFormInputValue w(context);
    Prepare(w);
    Control<QTabWidget>(w, "pages")->setCurrentIndex(1);
    Control<QLineEdit>(w, "eFileName")->setText(QString());
    test::MessageBoxTexts().clear();
    w.Process();
    ASSERT_EQ(test::MessageBoxTexts().size(), 1);
    EXPECT_TRUE(test::MessageBoxTexts().first().contains(QStringLiteral("- Не е избран валиден файл !")));
}

TEST_F(IntakeWindowTest, ATypedPeriodIsAddedAndChosen)
{
    TuFormInputValue w(context);
    Prepare(w);
    auto* period = Control<QComboBox>(w, "cbPeriod");
    period->lineEdit()->setText(QStringLiteral("  2025 Q1 "));
    emit period->lineEdit()->editingFinished();
    EXPECT_TRUE(period->currentText().startsWith(QStringLiteral("2025 Q1 ")));
    const qint64 id = period->currentData().toLongLong();
    EXPECT_NE(id, periodId);
    EXPECT_GT(id, 0);
    // Typing an existing period's caption adds nothing.
    const int count = period->count();
    emit period->lineEdit()->editingFinished();
    EXPECT_EQ(period->count(), count);
}

TEST_F(IntakeWindowTest, ClosingDuringARunStopsItAndKeepsTheWindowOpen)
{
    // Each file names its own division.
    windowSettings.SetRecognition(RecognitionMode::FileName);
    for (const char* name : {"a.xls", "b.xls", "c.xls"})
        File(Path(QString::fromLatin1(name)), 1);
    TuFormInputValue w(context);
    Prepare(w);
    ASSERT_EQ(Control<TTickListView>(w, "gridFiles")->model()->rowCount(), 3);

    bool lockedDuringRun = false;
    bool stillOpen = false;
    onOpen = [&] {
        lockedDuringRun = !Control<QPushButton>(w, "btnProcess")->isEnabled()
                          && !Control<QTabWidget>(w, "pages")->isEnabled()
                          && !Control<QComboBox>(w, "cbReport")->isEnabled();
        w.close();
        stillOpen = w.isVisible() && w.IsRunning();
    };
    w.Process();
    EXPECT_TRUE(lockedDuringRun);
    EXPECT_TRUE(stillOpen);
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.IsRunning());
    EXPECT_TRUE(Control<QPushButton>(w, "btnProcess")->isEnabled());
    // The stop came while the first file was read: that file is undone, and
    // every file waits in the folder for the next run.
    db::Transaction t(database.connection());
    EXPECT_EQ(Count(t, QStringLiteral("select count(*) from FILES")), 0);
    EXPECT_TRUE(QDir(dir.path() + QStringLiteral("/Ready")).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("*.xls")}, QDir::Files).size(), 3);

    w.close();
    EXPECT_FALSE(w.isVisible());
}

} // namespace
} // namespace nolt
