// The connect loop with scripted dialog answers: refused logons shown and
// retried, other database errors, cancellation, the chosen entry kept default,
// and a real embedded database at the end of it.
#include "connection/databaselist.h"
#include "connection/logonchoice.h"
#include "connection/logonloop.h"
#include "db/dberror.h"
#include "support/testdatabase.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <unistd.h>
#include <QTemporaryDir>

#include <deque>

using namespace nolt;

namespace {

// Answers the dialog from a script: a user name and password, or nullopt for
// "Отказ"; an optional step chooses the entry (as the dialog's "Вход" does).
class ScriptedUi : public ILogonUi {
public:
    struct Answer {
        std::optional<TLogonCredentials> credentials;
        int chooseEntry = -1; // -1: keep what the dialog proposes
    };
    std::deque<Answer> answers;
    QStringList errors;
    QList<int> proposed; // the entry index the dialog proposed each time

    std::optional<TLogonCredentials> ShowLogonDialog(TDatabaseList& list) override
    {
        proposed << InitialLogonIndex(list);
        EXPECT_FALSE(answers.empty()) << "dialog shown more often than scripted";
        if (answers.empty())
            return std::nullopt;
        const Answer answer = answers.front();
        answers.pop_front();
        if (answer.credentials) {
            const int index = answer.chooseEntry >= 0 ? answer.chooseEntry : InitialLogonIndex(list);
            if (index >= 0)
                list.SetDefaultItem(list.Item(index));
        }
        return answer.credentials;
    }
    void ShowError(const QString& text) override { errors << text; }
    void ShowWarning(const QString& text) override { warnings << text; }
    QStringList warnings;
};

class LogonLoopTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        list.SetFileName(dir.filePath(QStringLiteral("nolt2005.xml")));
        TDatabaseItem* first = list.AddItem();
        first->SetName(QStringLiteral("Първа"));
        first->SetDatabaseName(database.path());
        TDatabaseItem* second = list.AddItem();
        second->SetName(QStringLiteral("Втора"));
        second->SetServer(QStringLiteral("srv"));
        second->SetDatabaseName(QStringLiteral("/db/b.fdb"));
        // The test database's own connection is closed; the loop opens its own.
        database.close();
    }
    static ScriptedUi::Answer Logon(const char* user, const char* password, int entry = -1)
    {
        return {TLogonCredentials{QString::fromUtf8(user), QString::fromUtf8(password)}, entry};
    }

    QTemporaryDir dir;
    TestDatabase database;
    TDatabaseList list;
    ScriptedUi ui;
};

} // namespace

TEST_F(LogonLoopTest, RefusedThreeTimesThenConnects)
{
    for (int i = 0; i < 3; ++i)
        ui.answers.push_back(Logon("SYSDBA", "wrong"));
    ui.answers.push_back(Logon("SYSDBA", "masterkey"));
    QList<db::ConnectionParams> attempts;
    // The embedded engine checks no password, so the refusals are scripted
    // with the very error a server gives; the fourth attempt opens for real.
    const auto connect = [&](const db::ConnectionParams& params) {
        attempts << params;
        if (attempts.size() <= 3)
            throw db::DbError(QStringLiteral("Your user name and password are not defined."),
                              db::DbError::LoginRefused);
        return OpenConnection(params);
    };
    std::unique_ptr<db::Connection> connection = ConnectWithLogon(list, ui, connect);
    ASSERT_TRUE(connection && connection->isOpen());
    EXPECT_EQ(ui.errors, QStringList(3, QStringLiteral("Грешно име (SYSDBA) или парола")));
    EXPECT_EQ(ui.proposed.size(), 4);
    EXPECT_EQ(attempts.last().database, database.path());
    EXPECT_EQ(attempts.last().user, QStringLiteral("SYSDBA"));
    EXPECT_EQ(attempts.last().password, QStringLiteral("masterkey"));
    // The chosen entry is default, in memory and in the saved file.
    EXPECT_EQ(list.DefaultItem(), list.Item(0));
    TDatabaseList saved;
    saved.LoadList(list.FileName());
    EXPECT_TRUE(saved.Item(0)->IsDefault());
}

TEST_F(LogonLoopTest, OtherDatabaseErrorsShowCodeAndTextAndTheChosenEntryStays)
{
    // A real failure: the second entry names a server that is not there; the
    // first attempt on the first entry is given a file that does not exist.
    list.Item(0)->SetDatabaseName(dir.filePath(QStringLiteral("missing.fdb")));
    ui.answers.push_back(Logon("SYSDBA", "", 0));
    ui.answers.push_back(Logon("SYSDBA", "", 1));
    ui.answers.push_back({std::nullopt, -1});
    EXPECT_THROW(ConnectWithLogon(list, ui), LogonCancelled);
    ASSERT_EQ(ui.errors.size(), 2);
    for (const QString& error : ui.errors)
        EXPECT_TRUE(error.startsWith(QStringLiteral("Грешка (код: 3355"))) << error.toStdString();
    EXPECT_EQ(ui.proposed, QList<int>({0, 0, 1})); // the second database proposed after failing
    EXPECT_EQ(LogonErrorText(335544344, QStringLiteral("I/O error"), QStringLiteral("X")),
              QStringLiteral("Грешка (код: 335544344): I/O error"));
}

TEST_F(LogonLoopTest, CancelEndsAtOnceAndOtherErrorsLeaveTheLoop)
{
    ui.answers.push_back({std::nullopt, -1});
    int attempts = 0;
    const auto never = [&](const db::ConnectionParams&) -> std::unique_ptr<db::Connection> {
        ++attempts;
        return nullptr;
    };
    EXPECT_THROW(ConnectWithLogon(list, ui, never), LogonCancelled);
    EXPECT_EQ(attempts, 0);
    EXPECT_FALSE(QFile::exists(list.FileName())); // nothing chosen, nothing saved

    // An error without a database code (the layer's own) is not retried.
    ui.answers.push_back(Logon("SYSDBA", ""));
    const auto layerError = [](const db::ConnectionParams&) -> std::unique_ptr<db::Connection> {
        throw db::DbError(QStringLiteral("client library missing"));
    };
    EXPECT_THROW(ConnectWithLogon(list, ui, layerError), db::DbError);
    EXPECT_TRUE(ui.errors.isEmpty());
}

TEST_F(LogonLoopTest, EmptyListCancelsWithoutAnEntry)
{
    TDatabaseList empty;
    empty.SetFileName(dir.filePath(QStringLiteral("empty.xml")));
    ui.answers.push_back(Logon("SYSDBA", ""));
    EXPECT_THROW(ConnectWithLogon(empty, ui), LogonCancelled);
    EXPECT_EQ(ui.proposed, QList<int>({-1}));
}

// A shared data folder: the list belongs to another user, is read-only for
// this one, and must neither block the logon nor change its mode.
TEST_F(LogonLoopTest, AListThatCannotBeSavedWarnsAndTheLogonGoesOn)
{
    list.SaveList();
    const QString path = list.FileName();
    const QFileDevice::Permissions shared = QFileDevice::ReadOwner | QFileDevice::WriteOwner
        | QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther;
    ASSERT_TRUE(QFile::setPermissions(path, shared));
    list.SaveList();
    EXPECT_EQ(QFile::permissions(path) & 0xF0FF, shared) << "saving changed the mode of an existing list";

    // Make the folder unwritable so the save at logon fails.
    const QFileDevice::Permissions folderMode = QFile::permissions(dir.path());
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    if (QFileInfo(dir.path()).isWritable() || ::geteuid() == 0) {
        QFile::setPermissions(dir.path(), folderMode);
        // Root writes anywhere: stand in with a list whose folder is missing.
        list.SetFileName(dir.filePath(QStringLiteral("missing/nolt2005.xml")));
    }
    ui.answers.push_back(Logon("SYSDBA", "", 0));
    const auto connection = ConnectWithLogon(list, ui);
    QFile::setPermissions(dir.path(), folderMode);
    ASSERT_TRUE(connection && connection->isOpen());
    ASSERT_EQ(ui.warnings.size(), 1);
    EXPECT_TRUE(ui.errors.isEmpty());
}
