// The new-report window, offscreen: its controls' behaviour and one run of
// "Обработка" over a ready document into a fresh database.
#include "qstringprinter.h"

#include "db/query.h"
#include "db/transaction.h"
#include "reportdef/fcreatereport.h"
#include "support/testdatabase.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace nolt;

namespace {

// Finds a descendant widget of type T by its objectName. A missing control, or one of another
// type, is logged as a non-fatal failure with its name, and the pointer returned is then null.
template <typename T>
T* Control(QWidget& window, const char* name)
{
    T* control = window.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(control, nullptr) << name;
    return control;
}

// Replaces the two message hooks so that no modal box opens in the offscreen run. Each text is
// recorded in the order it was shown, so a test can compare them.
class RecordingWindow : public TfCreateReport {
public:
    using TfCreateReport::TfCreateReport;
    QStringList messages;

protected:
    // The message kind is dropped; only the text is kept.
    void ShowMessage(MessageKind, const QString& text) override { messages << text; }
    // The "error: " prefix keeps error boxes apart from ordinary messages within the one list.
    void ShowError(const QString& text) override { messages << QStringLiteral("error: ") + text; }
};

// Each test gets a fresh database and a temporary folder, which is removed at the end of the test.
class ReportDefWindow : public ::testing::Test {
protected:
    // An ASSERT failure here returns only from this helper and not from the test. QFile closes
    // when it goes out of scope, so the body is written to disk before the window reads it.
    void writeDocument(const QString& path, const QByteArray& body)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(body);
    }
    TestDatabase database;
    QTemporaryDir dir;
};

} // namespace

TEST_F(ReportDefWindow, ControlsFollowTheRadioButtonsAndTheList)
{
    {
        // Seeds one existing report with id 7 and commits it before the window is built, so the
        // window can list it.
        db::Transaction tr(database.connection());
        db::Query q(tr);
        q.execute(QStringLiteral("insert into REPORT (REPORT_ID, REPORT_NAME) values (7, 'Стар отчет')"));
        tr.commit();
    }
    RecordingWindow w(database.connection(), {});
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Създаване на отчет"));
    // ASSERT rather than EXPECT, because item(0) is used further down.
    ASSERT_EQ(Control<QListWidget>(w, "lbReport")->count(), 1);
    // With a new report as the starting choice, the combo of existing reports starts disabled.
    EXPECT_FALSE(Control<QComboBox>(w, "DBComboBox")->isEnabled());
    EXPECT_TRUE(Control<QPushButton>(w, "btnReports")->isEnabled());

    // A file name is set before each switch of file type, to show that the switch clears it.
    Control<QLineEdit>(w, "eFileName")->setText(QStringLiteral("/x.xls"));
    // XML input: the name is cleared, cbXMLRecord is disabled and the filter index becomes 1.
    Control<QRadioButton>(w, "rbXMLFile")->setChecked(true);
    EXPECT_TRUE(Control<QLineEdit>(w, "eFileName")->text().isEmpty());
    EXPECT_FALSE(Control<QCheckBox>(w, "cbXMLRecord")->isEnabled());
    EXPECT_EQ(w.FilterIndex(), 1);
    Control<QLineEdit>(w, "eFileName")->setText(QStringLiteral("/x.xml"));
    // Back to a spreadsheet: the name is cleared again, cbXMLRecord is enabled again and the
    // filter index returns to 0.
    Control<QRadioButton>(w, "rbXlsFile")->setChecked(true);
    EXPECT_TRUE(Control<QLineEdit>(w, "eFileName")->text().isEmpty());
    EXPECT_TRUE(Control<QCheckBox>(w, "cbXMLRecord")->isEnabled());
    EXPECT_EQ(w.FilterIndex(), 0);

    // Choosing an old report enables the combo and disables the report-name field; choosing a new
    // report disables the combo again.
    Control<QRadioButton>(w, "rbOldReport")->setChecked(true);
    EXPECT_TRUE(Control<QComboBox>(w, "DBComboBox")->isEnabled());
    EXPECT_FALSE(Control<QLineEdit>(w, "eReportName")->isEnabled());
    Control<QRadioButton>(w, "rbNewReport")->setChecked(true);
    EXPECT_FALSE(Control<QComboBox>(w, "DBComboBox")->isEnabled());

    Control<QLineEdit>(w, "eFileName")->setText(QStringLiteral("/x.xls"));
    // The signal is emitted directly with the one list item, with no simulated mouse. A double
    // click switches to the old-report mode. It fills the name, description and combo from that
    // item, with id 7 as the combo's data, and clears the file name.
    emit Control<QListWidget>(w, "lbReport")->itemDoubleClicked(Control<QListWidget>(w, "lbReport")->item(0));
    EXPECT_TRUE(Control<QRadioButton>(w, "rbOldReport")->isChecked());
    EXPECT_EQ(Control<QLineEdit>(w, "eReportName")->text(), QStringLiteral("Стар отчет"));
    EXPECT_EQ(Control<QLineEdit>(w, "eDiscription")->text(), QStringLiteral("Стар отчет"));
    EXPECT_EQ(Control<QComboBox>(w, "DBComboBox")->currentText(), QStringLiteral("Стар отчет"));
    EXPECT_EQ(Control<QComboBox>(w, "DBComboBox")->currentData(), QVariant(7LL));
    EXPECT_TRUE(Control<QLineEdit>(w, "eFileName")->text().isEmpty());

    // Both checks fail together, in one message.
    Control<QLineEdit>(w, "eReportName")->clear();
    // The file name is already empty and the report name was just cleared. Both checks fail, and
    // their lines join with "\n\r", the file check first, into one message.
    Control<QPushButton>(w, "btnProcess")->click();
    EXPECT_EQ(w.messages, QStringList{QStringLiteral("- Не е избран валиден файл !\n\r- Не е въведено име на отчета !")});
}

TEST_F(ReportDefWindow, ProcessImportsAReadyDocumentAndRefillsTheList)
{
    const QString path = dir.filePath(QStringLiteral("def.xml"));
    // The bytes are encoded in windows-1251 to match the encoding that the document declares.
    QStringEncoder cp1251("windows-1251");
    // The smallest usable definition: one report, one sheet, and one vid, one column and one data
    // cell that refers to both by shif.
    writeDocument(path, cp1251.encode(QStringLiteral(
                            "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<reports><report name=\"Нов от XML\">"
                            "<sheets><sheet name=\"Л\" xlsname=\"Л\"><vid name=\"в\" shif=\"V\"/><column name=\"к\" shif=\"K\"/>"
                            "<datacell name=\"д\" address=\"$B$2\" vid=\"V\" column=\"K\"/></sheet></sheets></report></reports>")));
    RecordingWindow w(database.connection(), {});
    w.show();
    Control<QRadioButton>(w, "rbXMLFile")->setChecked(true);
    Control<QLineEdit>(w, "eFileName")->setText(path);
    // The typed name is ignored; the list afterwards shows the name from the document.
    Control<QLineEdit>(w, "eReportName")->setText(QStringLiteral("пренебрегнато"));  // a document keeps its own name
    Control<QPushButton>(w, "btnProcess")->click();
    // On a count mismatch, every message is printed, joined with '|'.
    ASSERT_EQ(w.messages.size(), 2) << w.messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(w.messages[0], QStringLiteral("Отчетът беше успешно създаден !"));
    // The second message is a time of the form hh:mm:ss, two digits in each part.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d$")).match(w.messages[1]).hasMatch());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Създаване на отчет"));
    // The list is filled again after the run. The database starts empty, so it holds only the
    // imported report.
    ASSERT_EQ(Control<QListWidget>(w, "lbReport")->count(), 1);
    EXPECT_EQ(Control<QListWidget>(w, "lbReport")->item(0)->text(), QStringLiteral("Нов от XML"));

    // A malformed document: the error box, nothing stored, no time box.
    writeDocument(path, "<reports><report name=\"x\"></reports>");
    w.messages.clear();
    Control<QPushButton>(w, "btnProcess")->click();
    ASSERT_EQ(w.messages.size(), 1);
    EXPECT_TRUE(w.messages[0].startsWith(QStringLiteral("error: Невалиден XML документ: "))) << w.messages[0].toStdString();
    // Still one entry: nothing was stored, and the list is unchanged.
    EXPECT_EQ(Control<QListWidget>(w, "lbReport")->count(), 1);
}

int main(int argc, char** argv)
{
    // Must come before QApplication is built, because the platform plugin is chosen during its
    // construction.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
