// The start with a real embedded database: configuration from the data
// folder, the logon, the schema upgrade's call point, and deleting all data.
#include "app/appservices.h"
#include "app/deletealldata.h"
#include "appcore/xmldocumentfile.h"
#include "db/query.h"
#include "db/scalar.h"
#include "support/testdatabase.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace nolt;

namespace {

// Logon stub that counts its calls and cancels when asked or when the list is empty. Otherwise it
// makes the first database the default and logs on as user with an empty password.
class AcceptingUi : public ILogonUi {
public:
    int shown = 0;
    bool cancel = false;
    QString user = QStringLiteral("SYSDBA");
    std::optional<TLogonCredentials> ShowLogonDialog(TDatabaseList& list) override
    {
        ++shown;
        if (cancel || list.Count() == 0)
            return std::nullopt;
        list.SetDefaultItem(list.Item(0));
        return TLogonCredentials{user, QString()};
    }
    // Any error the services show during logon fails the test.
    void ShowError(const QString& text) override { ADD_FAILURE() << text.toStdString(); }
};

// Records every question and message, answering all confirmations the same way.
class AnsweringUi : public IDeleteAllDataUi {
public:
    explicit AnsweringUi(bool yes) : m_yes(yes) {}
    bool Confirm(const QString& question) override
    {
        questions << question;
        return m_yes;
    }
    void Inform(const QString& text) override { messages << text; }
    QStringList questions, messages;

private:
    bool m_yes;
};

class StartupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The fixture's own connection is closed before the services open the same database
        // through the list written below.
        database.close();
        // The trailing slash lets file names be appended directly, as the check of dataFolder +
        // "FormSettings.xml" below relies on.
        dataFolder = dir.path() + QLatin1Char('/');
        TDatabaseList list;
        list.SetFileName(DatabaseListFileName(dataFolder));
        TDatabaseItem* item = list.AddItem();
        item->SetName(QStringLiteral("Тест"));
        item->SetDatabaseName(database.path());
        // The saved list is what LoadConfiguration reads from this data folder.
        list.SaveList();
    }
    QTemporaryDir dir;
    QString dataFolder;
    TestDatabase database;
};

} // namespace

TEST_F(StartupTest, LogonUpgradeAndDeleteAllData)
{
    TAppServices services;
    // A configuration error reported through the callback fails the test.
    services.LoadConfiguration(dataFolder, [](const QString& text) { FAIL() << text.toStdString(); });
    EXPECT_EQ(services.DatabaseList().Count(), 1);
    EXPECT_EQ(services.Storage().FileName(), dataFolder + QStringLiteral("FormSettings.xml"));

    int upgrades = 0;
    // The hook gets the open connection and a transaction, and the error it throws is reported,
    // not fatal.
    services.SetSchemaUpgrade([&](db::Connection& connection, db::Transaction&) {
        EXPECT_TRUE(connection.isOpen());
        ++upgrades;
        throw std::runtime_error("upgrade failed");
    });
    AcceptingUi ui;
    ASSERT_TRUE(services.Connect(ui));
    EXPECT_FALSE(services.NotConnected());
    QStringList shown;
    // FinishStart runs the schema upgrade once and passes its error text to the callback instead
    // of stopping.
    services.FinishStart([&](const QString& text) { shown << text; });
    EXPECT_EQ(upgrades, 1);
    EXPECT_EQ(shown, QStringList({QStringLiteral("upgrade failed")})); // and the start goes on
    // After the start, the shared context points at the services' connection.
    EXPECT_EQ(services.Context().connection, services.Connection());

    db::Transaction& main = *services.MainTransaction();
    {
        db::Query insert(main);
        insert.execute(QStringLiteral("insert into FILES (FILE_ID, FILE_NAME) values (1, 'a.xls')"));
        // Committing makes the row permanent before the delete is tried.
        main.commit();
    }
    AnsweringUi no(false);
    // Answering no returns false after asking a single question, and the row is kept.
    EXPECT_FALSE(DeleteAllData(main, no));
    EXPECT_EQ(no.questions, QStringList({QStringLiteral("Искате ли да изтриете всички данни")}));
    EXPECT_EQ(db::Scalar::integer(main, QStringLiteral("select count(*) from FILES")), 1);
    main.commit();

    AnsweringUi yes(true);
    // Answering yes deletes the rows, reports one message and leaves the main transaction
    // inactive.
    EXPECT_TRUE(DeleteAllData(main, yes));
    EXPECT_EQ(yes.messages, QStringList({QStringLiteral("Данните са изтрити")}));
    EXPECT_FALSE(main.isActive());
    EXPECT_EQ(db::Scalar::integer(main, QStringLiteral("select count(*) from FILES")), 0);
}

TEST_F(StartupTest, UpgradeRefusedToAUserWithoutMetadataRightsIsShownAndTheStartGoesOn)
{
    TAppServices services;
    // With no upgrade hook set, the program's own upgrade runs, and for CLERK the database refuses
    // it.
    services.LoadConfiguration(dataFolder, nullptr);
    AcceptingUi ui;
    ui.user = QStringLiteral("CLERK");
    ASSERT_TRUE(services.Connect(ui));
    QStringList shown;
    services.FinishStart([&](const QString& text) { shown << text; });
    // The refusal arrives as one message, and the program stays connected.
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.first().contains(QStringLiteral("no permission for ALTER access to DOMAIN")))
        << shown.first().toStdString();
    EXPECT_FALSE(services.NotConnected());
}

TEST_F(StartupTest, CancelledLogonLeavesTheProgramUnconnected)
{
    TAppServices services;
    services.LoadConfiguration(dataFolder, nullptr);
    bool upgraded = false;
    services.SetSchemaUpgrade([&](db::Connection&, db::Transaction&) { upgraded = true; });
    AcceptingUi ui;
    ui.cancel = true;
    // Cancelling returns false before any upgrade and leaves no connection in the context.
    EXPECT_FALSE(services.Connect(ui));
    EXPECT_TRUE(services.NotConnected());
    EXPECT_FALSE(upgraded);
    EXPECT_EQ(services.Context().connection, nullptr);
}

TEST_F(StartupTest, UnreadableListEndsTheStartWithItsError)
{
    QFile file(DatabaseListFileName(dataFolder));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The list file is cut off inside an open element. The error is thrown out of
    // LoadConfiguration rather than passed to the callback, which is null here.
    file.write("<databases><database>");
    file.close();
    TAppServices services;
    EXPECT_THROW(services.LoadConfiguration(dataFolder, nullptr), XmlFileError);
}
