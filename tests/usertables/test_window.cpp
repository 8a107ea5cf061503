// The user-tables window "Таблици", offscreen: a table defined in the grids
// with its defaults and checks, "Създаване" (twice), the column fields
// locked on a created table, the data page's pickers, rows and footers, and
// "Запис". With NOLT_SCREENSHOT_DIR set the two pages are saved there as
// pictures (run under xvfb-run to see them as a user would).
#include "db/connection.h"
#include "db/query.h"
#include "db/scalar.h"
#include "db/storedproc.h"
#include "db/transaction.h"
#include "intake/intakefixture.h"
#include "ui/datagrid.h"
#include "ui/dataset.h"
#include "ui/datasetmodel.h"
#include "usertables/ui/tfutable.h"
#include "usertables/usertableseditor.h"
#include "widgettest.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

using namespace nolt;

namespace {

// Drives the TFuTable window offscreen through the datasets of its editor. The first test defines
// a table and its columns, creates it, adds rows through Fixture::addRows, browses them by
// division and period, and saves. The second test checks that column and table rows of a created
// table add or drop database objects. RecordingWindow collects ShowError texts in errors instead
// of showing them, while message boxes are read through test::MessageBoxTexts. Fixture seeds two
// reports, two divisions and two periods, and saveShot grabs pictures only when
// NOLT_SCREENSHOT_DIR is set.
class RecordingWindow : public TFuTable {
public:
    using TFuTable::TFuTable;
    QStringList errors;

protected:
    void ShowError(const QString& text) override { errors << text; }
};

// Processes pending events first so the grab shows the current layout; it returns at once when the
// variable is empty or unset.
void saveShot(QWidget& window, const QString& name)
{
    const QString dir = qEnvironmentVariable("NOLT_SCREENSHOT_DIR");
    if (dir.isEmpty())
        return;
    QApplication::processEvents();
    window.grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

// Reads through its own read-committed transaction, which rolls back on exit, so it sees only
// committed data; this is why the tests save before counting.
qint64 scalar(db::Connection& connection, const QString& sql)
{
    db::Transaction tr(connection, db::TransactionKind::ReadCommitted, db::DefaultAction::Rollback);
    return db::Scalar::integer(tr, sql);
}

struct Fixture {
    TestDatabase database;
    qint64 divA = 0, divB = 0, period1 = 0, period2 = 0;
    Fixture()
    {
        db::Transaction tr(database.connection());
        TReportBuilder b(tr);
        const qint64 report = b.Report("Месечен отчет");
        b.Sheet(report, "Персонал");
        b.Sheet(report, "Финанси");
        b.Report("Годишен отчет");
        divA = b.Division("1001", "Клон София");
        divB = b.Division("1002", "Клон Пловдив");
        period1 = b.Period("Ноември 2024");
        period2 = b.Period("Декември 2024");
        tr.commit();
    }
    // Rows of the created table for a division and period, committed.
    void addRows(qint64 tblId, qint64 divId, qint64 periodId, const QList<QPair<QString, double>>& rows)
    {
        db::Transaction tr(database.connection());
        db::StoredProc proc(tr, "PROC_FILES");
        proc.setParam("DIV_ID", divId);
        proc.setParam("REPORT_ID", 1);
        proc.setParam("PERIOD_ID", periodId);
        proc.setParam("FILE_NAME", "f.xls");
        proc.execute();
        const qint64 file = proc.value("FILE_ID").toLongLong();
        for (const auto& [text, amount] : rows) {
            db::Query q(tr);
            // Fills only TBL_2 and TBL_5, the columns of cells 2 and 5 defined in the first test.
            q.execute("insert into TBL_" + QString::number(tblId) + " (FILE_ID, TBL_2, TBL_5) values (:f, :t, :a)",
                      {{"f", file}, {"t", text}, {"a", amount}});
        }
        tr.commit();
    }
};

} // namespace

TEST(UserTablesWindow, DefineCreateAndBrowseRows)
{
    Fixture f;
    RecordingWindow w(f.database.connection(), nullptr);
    w.show();
    QApplication::processEvents();
    EXPECT_EQ(w.windowTitle(), "Таблици");
    // The window has a settings page and a data page.
    ASSERT_EQ(w.pcPages->count(), 2);
    EXPECT_EQ(w.pcPages->tabText(0), "Настройки");
    EXPECT_EQ(w.pcPages->tabText(1), "Данни");
    TUserTablesEditor& e = w.Editor();
    EXPECT_EQ(e.Reports()->RecordCount(), 2);
    EXPECT_EQ(e.SheetNames(), (QStringList{"Персонал", "Финанси"}));

    // A new table row takes the defaults; without a sheet it is refused.
    TDataSet* tables = e.Tables();
    // Append fills in the defaults: rows 1 to 65536, inactive.
    tables->Append();
    EXPECT_EQ(tables->Value("TBL_BEGIN").toInt(), 1);
    EXPECT_EQ(tables->Value("TBL_END").toInt(), 65536);
    EXPECT_EQ(tables->Value("TBL_ACTIVE").toInt(), 0);
    tables->SetValue("TBL_NAME", "Служебни автомобили");
    // With no sheet and an empty end, OK reports both messages, joined by CRLF, in one ShowError
    // call.
    tables->SetValue("TBL_END", QVariant());
    // Later checks that errors.size() is 1 still count this single refusal.
    w.btnOK->click();
    ASSERT_EQ(w.errors.size(), 1);
    EXPECT_EQ(w.errors[0], "Въведете Sheet !!!\r\nВъведете Край");
    tables->SetValue("SHEET_NAME", "Персонал");
    tables->SetValue("TBL_END", 200);
    tables->SetValue("CRIT_CELL", 1);
    tables->SetValue("CRIT_EXP", ".+");
    tables->Post();
    const qint64 tblId = tables->Value("TBL_ID").toLongLong();

    // Columns: the type's defaults, a column number used twice.
    TDataSet* columns = e.Columns();
    // VARCHAR defaults to size 100 before it is overridden with 40.
    columns->Append();
    columns->SetValue("TS_NAME", "Модел");
    columns->SetValue("TS_CELL", 2);
    columns->SetValue("TS_TYPE", "VARCHAR");
    EXPECT_EQ(columns->Value("TS_SIZE").toInt(), 100);
    columns->SetValue("TS_SIZE", 40);
    columns->Post();
    columns->Append();
    columns->SetValue("TS_NAME", "Пробег, км");
    columns->SetValue("TS_CELL", 5);
    columns->SetValue("TS_TYPE", "NUMERIC");
    EXPECT_EQ(columns->Value("TS_SIZE").toInt(), 15);
    EXPECT_EQ(columns->Value("TS_SCALE").toInt(), 2);
    // DATE clears the size and locks the scale, and going back to NUMERIC unlocks the scale.
    columns->SetValue("TS_TYPE", "DATE");
    EXPECT_TRUE(columns->Value("TS_SIZE").isNull());
    EXPECT_TRUE(columns->FieldReadOnly(columns->FieldIndex("TS_SCALE")));
    columns->SetValue("TS_TYPE", "NUMERIC");
    EXPECT_FALSE(columns->FieldReadOnly(columns->FieldIndex("TS_SCALE")));
    columns->Post();
    columns->Append();
    // Cell 2 is already used by "Модел", so the value is rejected and left null and a message box
    // is shown; Cancel drops the unfinished row.
    columns->SetValue("TS_CELL", 2);
    EXPECT_TRUE(columns->Value("TS_CELL").isNull());
    EXPECT_EQ(test::MessageBoxTexts().value(0), "Колоната вече съществува !!!");
    columns->Cancel();
    saveShot(w, "1-settings-draft");

    // "Създаване", then again.
    w.btnCreate->click();
    EXPECT_TRUE(w.errors.size() == 1) << w.errors.join('\n').toStdString();
    EXPECT_EQ(tables->Value("GENERATED").toInt(), 1);
    EXPECT_EQ(tables->Value("TBL_ACTIVE").toInt(), 1);
    EXPECT_TRUE(columns->FieldReadOnly(columns->FieldIndex("TS_CELL")));
    EXPECT_FALSE(columns->FieldReadOnly(columns->FieldIndex("TS_NAME")));
    // A second create only shows a message; RDB$RELATIONS still holds exactly one TBL_<id>.
    w.btnCreate->click();
    EXPECT_EQ(test::MessageBoxTexts().value(1), "Таблицата вече съществува !!!");
    EXPECT_EQ(scalar(f.database.connection(), "select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = 'TBL_"
                                                  + QString::number(tblId) + "'"),
              1);
    saveShot(w, "1-settings");

    // The data page without rows, then with two periods of one division.
    w.pcPages->setCurrentIndex(1);
    EXPECT_EQ(w.cbDivision->count(), 0);
    EXPECT_EQ(w.cbDivision->placeholderText(), "Няма информация");
    f.addRows(tblId, f.divA, f.period1, {{"Шкода Октавия", 120500.5}});
    f.addRows(tblId, f.divA, f.period2, {{"Шкода Октавия", 121700}, {"Дачия Дъстър", 35000.25}});
    f.addRows(tblId, f.divB, f.period2, {{"Форд Транзит", 80000}});
    // Must be called again to pick up the rows committed after the page was opened.
    w.LoadDivisionsForTable();
    ASSERT_EQ(w.cbDivision->count(), 2);
    EXPECT_EQ(w.cbDivision->itemText(0), "1001 Клон София");
    w.cbDivision->setCurrentIndex(0);
    // Emitting activated, as a user pick would, fills the period picker for that division.
    emit w.cbDivision->activated(0);
    ASSERT_EQ(w.cbPeriod->count(), 2);
    EXPECT_EQ(w.cbPeriod->itemText(1), "Ноември 2024");
    // The button loads the period currently selected, the one listed last: "Ноември 2024" with one
    // row.
    w.btnProcess->click();
    TDataSet* data = e.Data();
    ASSERT_TRUE(data->IsActive());
    EXPECT_EQ(data->RecordCount(), 1);   // the period listed last
    // Index 0 is "Декември 2024", with two rows for divA.
    w.cbPeriod->setCurrentIndex(0);
    emit w.cbPeriod->activated(0);
    w.btnProcess->click();
    EXPECT_EQ(data->RecordCount(), 2);
    TDataSetModel* model = w.gridData->Model();
    // Two data columns, headed by their cell numbers; the footer of column 1 sums 121700 +
    // 35000.25 = 156700.25.
    ASSERT_EQ(model->columnCount(), 2);
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), "2");
    EXPECT_EQ(model->FooterText(1), "156700.25");
    saveShot(w, "2-data");

    // A new row belongs to the file shown.
    data->Append();
    data->SetValue("TBL_2", "Нов");
    data->Post();
    EXPECT_EQ(data->Value("FILE_ID").toLongLong(), e.RememberedFile());

    // Listing all records gives 1 + 2 + 1 rows from addRows plus the new one, 5 in all, and the
    // data becomes read-only.
    w.cbAllRecords->setChecked(true);
    w.btnProcess->click();
    EXPECT_EQ(data->RecordCount(), 5);
    EXPECT_EQ(model->columnCount(), 2);
    EXPECT_FALSE(data->CanModify());
    saveShot(w, "3-all-records");

    // OK saves and hides the window without a new error; the table holds 5 rows and TBL_STRUCT the
    // two column rows.
    w.btnOK->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.errors.size(), 1) << w.errors.join('\n').toStdString();
    EXPECT_EQ(scalar(f.database.connection(), "select count(*) from TBL_" + QString::number(tblId)), 5);
    EXPECT_EQ(scalar(f.database.connection(), "select count(*) from TBL_STRUCT"), 2);
}

TEST(UserTablesWindow, ColumnsAndTablesOfACreatedTableChangeTheDatabase)
{
    Fixture f;
    RecordingWindow w(f.database.connection(), nullptr);
    w.show();
    QApplication::processEvents();
    TUserTablesEditor& e = w.Editor();
    TDataSet* tables = e.Tables();
    // A table row with only a sheet is enough to post and create.
    tables->Append();
    tables->SetValue("SHEET_NAME", "Персонал");
    tables->Post();
    const QString name = "TBL_" + tables->Value("TBL_ID").toString();
    w.btnCreate->click();
    ASSERT_TRUE(w.errors.isEmpty()) << w.errors.join('\n').toStdString();
    auto fields = [&] {
        return scalar(f.database.connection(),
                      "select count(*) from RDB$RELATION_FIELDS where RDB$RELATION_NAME = '" + name + "'");
    };
    EXPECT_EQ(fields(), 2);   // TBL_ID and FILE_ID

    // A new column row of a created table is a new database column at once;
    // deleting the row drops it.
    TDataSet* columns = e.Columns();
    // On a created table, the cell of a new column is editable until the row is posted, then
    // locked.
    columns->Append();
    EXPECT_FALSE(columns->FieldReadOnly(columns->FieldIndex("TS_CELL")));
    columns->SetValue("TS_CELL", 7);
    columns->SetValue("TS_TYPE", "INTEGER");
    columns->Post();
    EXPECT_TRUE(columns->FieldReadOnly(columns->FieldIndex("TS_CELL")));
    w.Editor().Save();   // the DDL becomes visible to other connections when committed
    // The editor is reopened after each Save before its datasets are used again.
    w.Editor().Open();
    EXPECT_EQ(fields(), 3);
    // Deleting the posted column row drops the column, leaving the two base fields.
    columns->Delete();
    w.Editor().Save();
    w.Editor().Open();
    EXPECT_EQ(fields(), 2);

    // Deleting the table's row drops the table with its objects.
    tables->Delete();
    EXPECT_TRUE(w.errors.isEmpty()) << w.errors.join('\n').toStdString();
    w.Editor().Save();
    EXPECT_EQ(scalar(f.database.connection(), "select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = '" + name + "'"),
              0);
    EXPECT_EQ(scalar(f.database.connection(), "select count(*) from TABLES"), 0);
}
