// The database list editor and the backup and restore dialogs, offscreen:
// rows and their names, the editing area's rules, fields stored on row change
// and on close, and a real backup and restore with the log window.
#include "connection/databaselist.h"
#include "connection/drubackupdialog.h"
#include "connection/drudbproperties.h"
#include "connection/drurestoredialog.h"
#include "connection/filenameedit.h"
#include "connection/propframedatabases.h"
#include "connection/servicelogwindow.h"
#include "db/query.h"
#include "db/scalar.h"
#include "db/transaction.h"
#include "support/testdatabase.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>

using namespace nolt;

namespace {

// Collects the column 0 caption of each row, top to bottom; every row is expected to have an item
// there.
QStringList Rows(QTableWidget* table)
{
    QStringList rows;
    for (int row = 0; row < table->rowCount(); ++row)
        rows << table->item(row, 0)->text();
    return rows;
}

// Closes the next message box that opens and keeps its text.
class MessageBoxCatcher {
public:
    // Polls every 20 ms; the box is modal, so the timer still fires from its event loop while it
    // is open, and accept closes it. Create the catcher before the click that opens the box; the
    // timer stops when the catcher is destroyed.
    MessageBoxCatcher()
    {
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                texts << box->text();
                box->accept();
            }
        });
        m_timer.start();
    }
    QStringList texts;

private:
    QTimer m_timer;
};

// Replaces the login window: ignores the proposed login and answers SYSDBA with an empty password.
std::optional<TServiceLogin> Sysdba(QWidget*, const TServiceLogin&)
{
    return TServiceLogin{QStringLiteral("SYSDBA"), QString()};
}

} // namespace

TEST(DatabaseListEditorWindow, RowsFieldsAndEnableRules)
{
    TDatabaseList list;
    TDruDBProperties window(list);
    TPropFrameDatabases* frame = window.Frame();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Настройка на базата данни"));
    EXPECT_TRUE(frame->RightArea()->isHidden()) << "nothing selected";
    EXPECT_FALSE(frame->RemoveAction()->isEnabled());

    // Three additions give default captions numbered from 1.
    for (int i = 0; i < 3; ++i)
        frame->AddAction()->trigger();
    EXPECT_EQ(Rows(frame->List()), QStringList({"База данни #1", "База данни #2", "База данни #3"}));
    EXPECT_TRUE(frame->RightArea()->isHidden()) << "a new row is not selected";

    // Selecting shows the editing area with a new entry's defaults: Local, no database, no code
    // page, file buttons on, server and protocol off.
    frame->List()->selectRow(0);
    EXPECT_FALSE(frame->RightArea()->isHidden());
    EXPECT_TRUE(frame->RemoveAction()->isEnabled());
    EXPECT_TRUE(frame->LocalButton()->isChecked());
    EXPECT_TRUE(frame->DatabaseEdit()->text().isEmpty());
    EXPECT_EQ(frame->CodePageBox()->currentText(), QStringLiteral("<няма>"));
    EXPECT_TRUE(frame->BrowseButton()->isEnabled());
    EXPECT_TRUE(frame->CreateButton()->isEnabled());
    EXPECT_FALSE(frame->ServerEdit()->isEnabled());
    EXPECT_FALSE(frame->ProtocolBox()->isEnabled());

    // The code page writes its line into the memo, "<няма>" takes it away.
    frame->CodePageBox()->setCurrentIndex(frame->CodePageBox()->findText(QStringLiteral("WIN1251")));
    // setCurrentIndex does not emit activated, which Qt sends only for user choices, so the signal
    // is emitted by hand to run the same handler.
    emit frame->CodePageBox()->activated(frame->CodePageBox()->currentIndex());
    EXPECT_EQ(frame->ParamsMemo()->toPlainText(), QStringLiteral("lc_type=WIN1251"));
    // The memo is edited directly; its user_name line is what becomes the entry's UserName once
    // the row is stored.
    frame->ParamsMemo()->setPlainText(QStringLiteral("user_name=ANNA\nlc_type=WIN1251"));

    // Remote turns on the server and protocol fields and turns off the local-file buttons.
    frame->RemoteButton()->click();
    EXPECT_TRUE(frame->ServerEdit()->isEnabled());
    EXPECT_FALSE(frame->BrowseButton()->isEnabled());
    EXPECT_FALSE(frame->CreateButton()->isEnabled());
    frame->ServerEdit()->setText(QStringLiteral("db.local"));
    // Index 1 is the protocol whose connection string takes the \\server\path form checked below.
    frame->ProtocolBox()->setCurrentIndex(1);
    frame->DatabaseEdit()->setText(QStringLiteral("d:\\db\\a.fdb"));

    // Another row: the first one's fields are stored, its tip and icon follow.
    frame->List()->selectRow(1);
    TDatabaseItem* first = list.Item(0);
    EXPECT_EQ(first->ConnectionString(), QStringLiteral("\\\\db.local\\d:\\db\\a.fdb"));
    EXPECT_EQ(first->UserName(), QStringLiteral("ANNA"));
    EXPECT_EQ(first->CodePage(), QStringLiteral("WIN1251"));
    EXPECT_EQ(frame->List()->item(0, 0)->toolTip(),
              QStringLiteral("Тип връзка: Remote\nСървър: db.local\nБаза данни: d:\\db\\a.fdb"));
    EXPECT_TRUE(frame->LocalButton()->isChecked()) << "the second row is a local one";

    // Edits of the current row survive closing the window (Esc included).
    frame->DatabaseEdit()->setText(QStringLiteral("/data/second.fdb"));
    // reject is what Esc calls; the window still ends Accepted and the current row's edit is
    // stored.
    window.reject();
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_EQ(list.Item(1)->DatabaseName(), QStringLiteral("/data/second.fdb"));
}

TEST(DatabaseListEditorWindow, RemoveRenameAndClone)
{
    TDatabaseList list;
    TDatabaseItem* main = list.AddItem();
    main->SetName(QStringLiteral("Main"));
    main->SetDatabaseName(QStringLiteral("/data/main.fdb"));
    list.SetDefaultItem(main);
    list.AddItem()->SetName(QStringLiteral("Other"));
    TDruDBProperties window(list);
    TPropFrameDatabases* frame = window.Frame();
    EXPECT_EQ(Rows(frame->List()), QStringList({"Main", "Other"}));

    frame->List()->selectRow(0);
    frame->DatabaseEdit()->setText(QStringLiteral("/data/main2026.fdb"));
    // The edited database name was never stored by a row change, yet the clone carries it, so
    // cloning takes the current row's fields first.
    frame->CloneAction()->trigger();
    // The clone's caption is the source name plus "(Копие #3)", with the list at three entries
    // after cloning, and it does not inherit the default flag.
    EXPECT_EQ(Rows(frame->List()), QStringList({"Main", "Other", "Main (Копие #3)"}));
    EXPECT_EQ(list.Item(2)->DatabaseName(), QStringLiteral("/data/main2026.fdb"));
    EXPECT_FALSE(list.Item(2)->IsDefault());

    // In-place editing: an accepted caption renames the entry, a blank one is refused.
    frame->List()->item(2, 0)->setText(QStringLiteral("Архив 2025"));
    EXPECT_EQ(list.Item(2)->Name(), QStringLiteral("Архив 2025"));
    frame->List()->item(2, 0)->setText(QStringLiteral(" "));
    EXPECT_EQ(list.Item(2)->Name(), QStringLiteral("Архив 2025"));
    EXPECT_EQ(frame->List()->item(2, 0)->text(), QStringLiteral("Архив 2025"));

    bool answer = false;
    int asked = 0;
    // The confirmation is replaced by a counter; the first answer is No, the second Yes, so
    // exactly two questions are expected.
    frame->SetRemoveQuestion([&] {
        ++asked;
        return answer;
    });
    frame->List()->selectRow(1);
    frame->RemoveAction()->trigger();
    EXPECT_EQ(list.Count(), 3) << "No keeps the entry";
    answer = true;
    frame->RemoveAction()->trigger();
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(Rows(frame->List()), QStringList({"Main", "Архив 2025"}));
    // After the removal nothing is selected: the editing area hides and Remove is disabled again.
    EXPECT_TRUE(frame->RightArea()->isHidden());
    EXPECT_FALSE(frame->RemoveAction()->isEnabled());
}

TEST(DatabaseListEditorWindow, CreatesTheDatabaseOfALocalEntry)
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("first.fdb"));
    TDatabaseList list;
    TDruDBProperties window(list);
    TPropFrameDatabases* frame = window.Frame();
    frame->AddAction()->trigger();
    frame->List()->selectRow(0);
    // The chooser answers the path instead of a file dialog; the button then fills the edit,
    // stores it in the entry and creates the database at that path.
    frame->SetNewDatabaseChooser([&] { return path; });
    frame->CreateButton()->click();
    EXPECT_EQ(frame->DatabaseEdit()->text(), path);
    EXPECT_EQ(list.Item(0)->DatabaseName(), path);
    db::ConnectionParams params;
    params.database = path;
    db::Connection connection;
    connection.open(params);
    db::Transaction tr(connection);
    // The new database is expected to come with table EX holding 702 rows.
    EXPECT_EQ(db::Scalar::integer(tr, QStringLiteral("select count(*) from EX")), 702);
}

TEST(BackupRestoreDialogs, RoundTripWithTheLogWindow)
{
    TestDatabase database;
    {
        db::Transaction tr(database.connection());
        db::Query(tr).execute(QStringLiteral("insert into PERIODS (PERIOD_ID, PERIOD_NAME) values (1, 'Юли')"));
        tr.commit();
    }
    database.close();
    TDatabaseList list;
    TDatabaseItem* entry = list.AddItem();
    entry->SetName(QStringLiteral("Тест"));
    entry->SetDatabaseName(database.path());
    QWidget owner;
    const QString backup = QDir(database.folder()).filePath(QStringLiteral("test.fbk"));

    // The dialog gets owner as parent; the log window it opens is later found among owner's
    // children.
    TDruBackupDialog backupDialog(*entry, &owner);
    EXPECT_EQ(backupDialog.windowTitle(), QStringLiteral("Архивиране"));
    backupDialog.SetLoginPrompt(Sysdba);
    backupDialog.FileEdit()->SetFileName(backup);
    // The show-log box has no accessor, so it is found by object name; checking it is what makes
    // the log window appear.
    backupDialog.findChild<QCheckBox*>(QStringLiteral("cbShowLog"))->setChecked(true);
    backupDialog.BackupButton()->click();
    EXPECT_EQ(backupDialog.result(), QDialog::Accepted);
    EXPECT_TRUE(QFile::exists(backup));
    auto* log = owner.findChild<TServiceLogWindow*>();
    ASSERT_TRUE(log);
    EXPECT_TRUE(log->isVisible());
    EXPECT_TRUE(log->Lines().join('\n').contains(QStringLiteral("PERIODS")));
    // An enabled close button shows the run had ended by the time click returned.
    EXPECT_TRUE(log->CloseButton()->isEnabled()) << "the run has ended";
    log->close();

    // Create new: a second database from the file.
    const QString copy = QDir(database.folder()).filePath(QStringLiteral("copy.fdb"));
    // The entry is retargeted at copy.fdb before the dialog is built on it.
    entry->SetDatabaseName(copy);
    TDruRestoreDialog restoreDialog(*entry, &owner);
    EXPECT_EQ(restoreDialog.windowTitle(), QStringLiteral("Възстановяване"));
    EXPECT_TRUE(restoreDialog.ReplaceButton()->isChecked());
    restoreDialog.SetLoginPrompt(Sysdba);
    restoreDialog.FileEdit()->SetFileName(backup);
    // Replace is preselected, so Create new is checked by hand for this run.
    restoreDialog.CreateNewButton()->setChecked(true);
    restoreDialog.RestoreButton()->click();
    {
        db::ConnectionParams params;
        params.database = copy;
        db::Connection connection;
        connection.open(params);
        db::Transaction tr(connection);
        EXPECT_EQ(db::Scalar::value(tr, QStringLiteral("select PERIOD_NAME from PERIODS")).toString(),
                  QStringLiteral("Юли"));
    }

    // Replace over a database in use: the server's error in the error box,
    // and the dialog closes.
    database.reopen();
    entry->SetDatabaseName(database.path());
    TDruRestoreDialog inUse(*entry, &owner);
    inUse.SetLoginPrompt(Sysdba);
    inUse.FileEdit()->SetFileName(backup);
    // Created before the click, so its timer is already running while the error box waits; exactly
    // one box must appear, and the dialog still closes Accepted.
    MessageBoxCatcher boxes;
    inUse.RestoreButton()->click();
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts.first().contains(QStringLiteral("in use"))) << boxes.texts.first().toStdString();
    EXPECT_EQ(inUse.result(), QDialog::Accepted);
}

TEST(BackupRestoreDialogs, CancelledLoginAndEmptyFile)
{
    TDatabaseList list;
    TDatabaseItem* entry = list.AddItem();
    entry->SetDatabaseName(QStringLiteral("/nowhere/x.fdb"));
    QWidget owner;
    // One catcher serves both dialogs, so its texts gather across them.
    MessageBoxCatcher boxes;

    // With no file name the button does nothing: the login prompt is never called and no box
    // appears.
    TDruBackupDialog empty(*entry, &owner);
    int prompts = 0;
    empty.SetLoginPrompt([&](QWidget*, const TServiceLogin&) -> std::optional<TServiceLogin> {
        ++prompts;
        return std::nullopt;
    });
    empty.BackupButton()->click();
    EXPECT_EQ(prompts, 0) << "no file: nothing is done";
    EXPECT_TRUE(boxes.texts.isEmpty());

    TDruBackupDialog cancelled(*entry, &owner);
    TServiceLogin proposed;
    // The prompt records the login it is offered and cancels; the one box caught is the
    // cancellation message, and no backup file appears.
    cancelled.SetLoginPrompt([&](QWidget*, const TServiceLogin& login) -> std::optional<TServiceLogin> {
        proposed = login;
        return std::nullopt;
    });
    cancelled.FileEdit()->SetFileName(QStringLiteral("/tmp/never.fbk"));
    cancelled.BackupButton()->click();
    EXPECT_EQ(proposed.user, QStringLiteral("SYSDBA")) << "an entry without a user proposes SYSDBA";
    EXPECT_EQ(boxes.texts, QStringList({QStringLiteral("Операцията е прекратена по желание на потребителя.")}));
    EXPECT_FALSE(QFile::exists(QStringLiteral("/tmp/never.fbk")));
}
