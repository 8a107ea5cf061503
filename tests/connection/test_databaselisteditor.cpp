// The database list editor without widgets: row names on add and clone, the
// fields loaded and stored as rows change, the code page's parameter line,
// and a new database made for a Local entry.
#include "connection/databaselist.h"
#include "connection/databaselisteditor.h"
#include "db/connection.h"
#include "db/scalar.h"
#include "db/transaction.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace nolt;

namespace {

QStringList Names(const TDatabaseList& list) { return list.FillNames(); }

} // namespace

TEST(DatabaseListEditor, AddedRowsAreNumberedByTheRowCount)
{
    TDatabaseList list;
    TDatabaseListEditor editor(list);
    EXPECT_EQ(editor.AddRow(), 0);
    editor.AddRow();
    editor.AddRow();
    EXPECT_EQ(Names(list), QStringList({"База данни #1", "База данни #2", "База данни #3"}));
    EXPECT_EQ(editor.CurrentRow(), -1) << "a new row is not selected";

    editor.RemoveRow(1);
    EXPECT_EQ(editor.AddRow(), 2);
    // The number counts rows; it is not unique.
    EXPECT_EQ(Names(list), QStringList({"База данни #1", "База данни #3", "База данни #3"}));
}

TEST(DatabaseListEditor, ANewEntryShowsAsLocalWithoutPathOrCodePage)
{
    TDatabaseList list;
    TDatabaseListEditor editor(list);
    editor.Select(editor.AddRow());
    const TDatabaseFields& fields = editor.Fields();
    EXPECT_EQ(fields.connectionType, TConnectionType::Local);
    EXPECT_TRUE(fields.databaseName.isEmpty());
    EXPECT_TRUE(fields.codePage.isEmpty()) << "shown as <няма>";
    EXPECT_TRUE(fields.params.isEmpty());
    EXPECT_TRUE(editor.LocalControlsEnabled());
    EXPECT_FALSE(editor.RemoteControlsEnabled());
    // Reading the type wrote it, reading the code page made its element.
    EXPECT_TRUE(list.Item(0)->Element().child("connection"));
    EXPECT_TRUE(list.Item(0)->Element().child("parameters").child("lc_type"));
}

TEST(DatabaseListEditor, FieldsAreStoredWhenAnotherRowIsSelected)
{
    TDatabaseList list;
    TDatabaseListEditor editor(list);
    editor.AddRow();
    editor.AddRow();
    editor.Select(0);
    TDatabaseFields& fields = editor.Fields();
    fields.connectionType = TConnectionType::Remote;
    fields.server = QStringLiteral("srv");
    fields.protocol = TProtocolType::NetBEU;
    fields.databaseName = QStringLiteral("d:\\db\\a.fdb");
    fields.params = QStringList({"user_name=ANNA", "password=secret"});
    EXPECT_TRUE(editor.RemoteControlsEnabled());
    EXPECT_FALSE(editor.LocalControlsEnabled());
    EXPECT_TRUE(list.Item(0)->Server().isEmpty()) << "nothing stored before the row changes";

    editor.Select(1);
    TDatabaseItem* first = list.Item(0);
    EXPECT_EQ(first->ConnectionString(), QStringLiteral("\\\\srv\\d:\\db\\a.fdb"));
    EXPECT_EQ(first->UserName(), QStringLiteral("ANNA"));
    EXPECT_EQ(first->Password(), QStringLiteral("secret"));
    EXPECT_EQ(editor.CurrentRow(), 1);

    // Back to the first row: its fields load as stored.
    editor.Select(0);
    EXPECT_EQ(editor.Fields().server, QStringLiteral("srv"));
    EXPECT_EQ(editor.Fields().protocol, TProtocolType::NetBEU);
    EXPECT_EQ(editor.Fields().params, QStringList({"user_name=ANNA", "password=secret"}));

    // Storing at close (or before a backup) keeps the last edits too.
    editor.Fields().databaseName = QStringLiteral("d:\\db\\b.fdb");
    editor.StoreCurrent();
    EXPECT_EQ(first->DatabaseName(), QStringLiteral("d:\\db\\b.fdb"));
}

TEST(DatabaseListEditor, CodePageWritesAndRemovesItsParameterLine)
{
    TDatabaseList list;
    TDatabaseListEditor editor(list);
    editor.AddRow();
    editor.AddRow();
    editor.Select(0);
    editor.Fields().params = QStringList({"user_name=SYSDBA"});

    editor.ChooseCodePage(QStringLiteral("WIN1251"));
    EXPECT_EQ(editor.Fields().params, QStringList({"user_name=SYSDBA", "lc_type=WIN1251"}));
    editor.ChooseCodePage(QStringLiteral("DOS866x")); // any name replaces the line
    editor.ChooseCodePage(QStringLiteral("WIN1252"));
    EXPECT_EQ(editor.Fields().params, QStringList({"user_name=SYSDBA", "lc_type=WIN1252"}));
    editor.ChooseCodePage(QStringLiteral("<няма>"));
    EXPECT_EQ(editor.Fields().params, QStringList({"user_name=SYSDBA"}));
    EXPECT_TRUE(editor.Fields().codePage.isEmpty());

    // A chosen code page is stored and shown again.
    editor.ChooseCodePage(QStringLiteral("UNICODE_FSS"));
    editor.Select(1);
    EXPECT_EQ(list.Item(0)->CodePage(), QStringLiteral("UNICODE_FSS"));
    editor.Select(0);
    EXPECT_EQ(editor.Fields().codePage, QStringLiteral("UNICODE_FSS"));

    // A line typed by hand has the last word over the box.
    editor.Fields().params = QStringList({"user_name=SYSDBA", "lc_type=CYRL"});
    editor.Select(1);
    EXPECT_EQ(list.Item(0)->CodePage(), QStringLiteral("CYRL"));
    // And a code page not in the list shows as <няма>, kept in the lines.
    list.Item(0)->SetCodePage(QStringLiteral("KOI8R"));
    editor.Select(0);
    EXPECT_TRUE(editor.Fields().codePage.isEmpty());
    EXPECT_TRUE(editor.Fields().params.contains(QStringLiteral("lc_type=KOI8R")));
}

TEST(DatabaseListEditor, CloneCopiesTheEntryWithoutTheDefaultMark)
{
    TDatabaseList list;
    TDatabaseListEditor editor(list);
    TDatabaseItem* main = list.AddItem();
    main->SetName(QStringLiteral("Main"));
    main->SetConnectionType(TConnectionType::Remote);
    main->SetServer(QStringLiteral("db.local"));
    main->SetDatabaseName(QStringLiteral("/srv/main.fdb"));
    main->SetUserName(QStringLiteral("ANNA"));
    main->SetCodePage(QStringLiteral("WIN1251"));
    list.SetDefaultItem(main);
    list.AddItem()->SetName(QStringLiteral("Other"));

    // An edit of the current row not yet stored goes into the copy as well.
    editor.Select(0);
    editor.Fields().databaseName = QStringLiteral("/srv/main2026.fdb");
    EXPECT_EQ(editor.CloneRow(0), 2);
    TDatabaseItem* copy = list.Item(2);
    EXPECT_EQ(copy->Name(), QStringLiteral("Main (Копие #3)"));
    EXPECT_EQ(copy->ConnectionString(), QStringLiteral("db.local:/srv/main2026.fdb"));
    EXPECT_EQ(copy->GetParams(), list.Item(0)->GetParams());
    EXPECT_FALSE(copy->IsDefault());
    EXPECT_FALSE(copy->Element().attribute("default"));
    EXPECT_EQ(list.DefaultItem(), list.Item(0));

    // A name with a percent sign is copied as it stands.
    editor.RenameRow(1, QStringLiteral("50%1 off"));
    editor.CloneRow(1);
    EXPECT_EQ(list.Item(3)->Name(), QStringLiteral("50%1 off (Копие #4)"));
}

TEST(DatabaseListEditor, RemoveAndRename)
{
    TDatabaseList list;
    TDatabaseListEditor editor(list);
    editor.AddRow();
    editor.AddRow();
    editor.Select(1);
    editor.Fields().databaseName = QStringLiteral("/lost.fdb");
    // Removing the current row drops its unstored edits with it.
    editor.RemoveRow(1);
    EXPECT_EQ(editor.CurrentRow(), -1);
    EXPECT_EQ(list.Count(), 1);
    EXPECT_TRUE(list.Item(0)->DatabaseName().isEmpty());
    editor.Select(0); // nothing is stored into the remaining row
    EXPECT_TRUE(list.Item(0)->DatabaseName().isEmpty());

    EXPECT_TRUE(editor.RenameRow(0, QStringLiteral("Счетоводство 2026")));
    EXPECT_EQ(list.Item(0)->Name(), QStringLiteral("Счетоводство 2026"));
    EXPECT_FALSE(editor.RenameRow(0, QStringLiteral("   ")));
    EXPECT_EQ(list.Item(0)->Name(), QStringLiteral("Счетоводство 2026"));
}

TEST(DatabaseListEditor, CreatesANewDatabaseForALocalEntry)
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("new.fdb"));
    TDatabaseList list;
    TDatabaseListEditor editor(list);
    editor.Select(editor.AddRow());
    editor.Fields().params = QStringList({"user_name=OWNER"});
    editor.CreateLocalDatabase(path);
    EXPECT_EQ(editor.Fields().databaseName, path);
    editor.StoreCurrent();
    EXPECT_EQ(list.Item(0)->ConnectionString(), path);
    {
        db::ConnectionParams params;
        params.database = path;
        db::Connection connection;
        connection.open(params);
        db::Transaction tr(connection);
        EXPECT_EQ(db::Scalar::value(tr, QStringLiteral("select rdb$owner_name from rdb$relations "
                                                       "where rdb$relation_name = 'PERIODS'"))
                      .toString()
                      .trimmed(),
                  QStringLiteral("OWNER"));
    }

    // An existing file is never overwritten.
    QFile other(QDir(dir.path()).filePath(QStringLiteral("keep.fdb")));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("keep");
    other.close();
    EXPECT_THROW(editor.CreateLocalDatabase(other.fileName()), std::runtime_error);
    EXPECT_EQ(editor.Fields().databaseName, path);
    ASSERT_TRUE(other.open(QIODevice::ReadOnly));
    EXPECT_EQ(other.readAll(), QByteArray("keep"));
}
