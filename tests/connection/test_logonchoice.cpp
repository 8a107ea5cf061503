// What the logon dialog proposes and when "Вход" may close it.
#include "connection/databaselist.h"
#include "connection/logonchoice.h"

#include <gtest/gtest.h>

using namespace nolt;

// An empty list gives -1; without a default the first entry's index is proposed, otherwise the
// default's.
TEST(LogonChoice, ProposesDefaultElseFirstEntry)
{
    TDatabaseList list;
    EXPECT_EQ(InitialLogonIndex(list), -1);
    list.AddItem();
    TDatabaseItem* second = list.AddItem();
    EXPECT_EQ(InitialLogonIndex(list), 0);
    list.SetDefaultItem(second);
    EXPECT_EQ(InitialLogonIndex(list), 1);
}

TEST(LogonChoice, HintNamesTypeServerAndDatabase)
{
    TDatabaseList list;
    TDatabaseItem* item = list.AddItem();
    item->SetServer(QStringLiteral("srv"));
    item->SetDatabaseName(QStringLiteral("/db/a.fdb"));
    // With a server set and no type chosen, the hint reads Remote; lines are joined with \r\n, and
    // a null item leaves each value empty.
    EXPECT_EQ(DatabaseHint(item),
              QStringLiteral("Тип връзка: Remote\r\nСървър: srv\r\nБаза данни: /db/a.fdb"));
    EXPECT_EQ(DatabaseHint(nullptr), QStringLiteral("Тип връзка: \r\nСървър: \r\nБаза данни: "));
}

TEST(LogonChoice, LogonNeedsAUserNameAndAnEntry)
{
    EXPECT_EQ(CheckLogon(QString(), true), LogonCheck::MissingUserName);
    EXPECT_EQ(CheckLogon(QString(), false), LogonCheck::MissingUserName);
    // Spaces count as a user name, since nothing is trimmed; a name without an entry gives
    // NoDatabase.
    EXPECT_EQ(CheckLogon(QStringLiteral("   "), true), LogonCheck::Accept);
    EXPECT_EQ(CheckLogon(QStringLiteral("SYSDBA"), false), LogonCheck::NoDatabase);
    EXPECT_EQ(MissingUserNameText(), QStringLiteral("Моля въведете потребителско име."));
}
