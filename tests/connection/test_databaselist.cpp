// The database list file: reading any layout, writing one element per line in
// Windows-1251, entries' values, defaults, parameters and connection strings.
#include "appcore/xmldocumentfile.h"
#include "connection/databaselist.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <filesystem>

using namespace nolt;

namespace {

// Encodes text as Windows-1251 so fixture files hold the bytes the list format stores.
QByteArray ToWin1251(const QString& text)
{
    QStringEncoder encoder("windows-1251");
    return encoder.encode(text);
}

// Each test gets its own temporary directory; WriteFile always writes nolt2005.xml there, so a
// second call in one test overwrites the first.
class DatabaseListTest : public ::testing::Test {
protected:
    // Returns the path so the test loads exactly the file it just wrote.
    QString WriteFile(const QByteArray& bytes)
    {
        const QString path = dir.filePath(QStringLiteral("nolt2005.xml"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    // Returns the raw bytes, so tests can check the saved encoding and layout directly.
    QByteArray ReadFile(const QString& path)
    {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }
    QTemporaryDir dir;
};

} // namespace

TEST_F(DatabaseListTest, ReadsCompactWin1251FileAndKeepsUnknownChildren)
{
    // The compact file has no line breaks, an unknown extra element, a name with blanks around it,
    // an escaped password and an empty lc_type.
    const QString path = WriteFile(ToWin1251(QStringLiteral(
        "<databases><database default=\"no\"><name>Първа</name><databasename>/d/a.fdb"
        "</databasename><extra a=\"1\">пази</extra></database>"
        "<database default=\"yes\"><name> Втора </name><server>srv</server>"
        "<parameters><user_name>sysdba</user_name><password>k&amp;y&lt;</password>"
        "<lc_type></lc_type><role>R</role></parameters></database></databases>")));
    TDatabaseList list;
    list.LoadList(path);
    ASSERT_EQ(list.Count(), 2);
    // The blanks around " Втора " are not part of the returned name.
    EXPECT_EQ(list.FillNames(), QStringList({QStringLiteral("Първа"), QStringLiteral("Втора")}));
    // The entry marked default="yes" is the second one, at index 1.
    EXPECT_EQ(list.DefaultItem(), list.Item(1));
    TDatabaseItem* second = list.Item(1);
    EXPECT_EQ(second->UserName(), QStringLiteral("sysdba"));
    EXPECT_EQ(second->Password(), QStringLiteral("k&y<"));
    // lc_type is left out because its value is empty, and the password is given unescaped.
    EXPECT_EQ(second->GetParams(),
              QStringList({QStringLiteral("user_name=sysdba"), QStringLiteral("password=k&y<"),
                           QStringLiteral("role=R")}));

    // Saved and read back: same values, the unknown child kept, the text in
    // Windows-1251 without a declaration, one element per line, values below
    // their start tag; the existing file keeps its mode.
    namespace fs = std::filesystem;
    // The mode is read before saving so the test can show that saving over an existing file keeps
    // it.
    const fs::perms before = fs::status(path.toStdString()).permissions();
    list.SaveList();
    const QByteArray bytes = ReadFile(path);
    // No XML declaration is written; the bytes are decoded as Windows-1251 to check the layout of
    // two spaces of indent per level with text on its own line.
    EXPECT_FALSE(bytes.startsWith("<?xml"));
    const QString text = QStringDecoder("windows-1251").decode(bytes);
    EXPECT_TRUE(text.startsWith(QStringLiteral("<databases>\n  <database default=\"no\">\n"
                                               "    <name>\n      Първа\n    </name>\n")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("<extra a=\"1\">\n      пази\n    </extra>")));
    // Special characters in values are escaped again on save.
    EXPECT_TRUE(text.contains(QStringLiteral("k&amp;y&lt;")));
    EXPECT_EQ(fs::status(path.toStdString()).permissions(), before);
    // A list written anew is readable only by its owner (it holds passwords).
    const QString fresh = path + QStringLiteral(".new.xml");
    // Saving under a new name creates a file with owner read and write only; the name is set back
    // so the reload below reads the first file.
    list.SetFileName(fresh);
    list.SaveList();
    EXPECT_EQ(fs::status(fresh.toStdString()).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    list.SetFileName(path);

    // A new list reading the indented file gets the same values, the name again without the blanks
    // of its line.
    TDatabaseList again;
    again.LoadList(path);
    ASSERT_EQ(again.Count(), 2);
    EXPECT_EQ(again.Item(1)->Password(), QStringLiteral("k&y<"));
    EXPECT_EQ(again.Item(1)->Name(), QStringLiteral("Втора"));
}

// Characters Windows-1251 cannot encode, one of them outside the Basic Multilingual Plane, must
// read back unchanged.
TEST_F(DatabaseListTest, CharactersOutsideWin1251SurviveAsReferences)
{
    TDatabaseList list;
    list.SetFileName(dir.filePath(QStringLiteral("nolt2005.xml")));
    list.AddItem()->SetPassword(QStringLiteral("€ü😀"));
    list.SaveList();
    TDatabaseList again;
    again.LoadList(list.FileName());
    EXPECT_EQ(again.Item(0)->Password(), QStringLiteral("€ü😀"));
}

// Found by fuzzing: a list read as UTF-8 whose element names or comments hold
// characters outside Windows-1251 was saved unreadable (a character reference
// in a name); it is now written as UTF-8 and reads back the same.
TEST_F(DatabaseListTest, NamesOutsideWin1251KeepTheSavedFileReadable)
{
    // The file starts with a UTF-8 byte order mark and holds a comment and an element name with
    // letters outside Windows-1251, plus an attribute with character references for tab, line feed
    // and carriage return.
    const QString path = WriteFile("\xEF\xBB\xBF<databases><!-- \xC3\xBC --><database note=\"a&#9;b&#10;c&#13;\">"
                                   "<name>Ок</name><bem\xC3\xA4rkung>x</bem\xC3\xA4rkung></database></databases>");
    TDatabaseList list;
    list.LoadList(path);
    list.SaveList();
    TDatabaseList again;
    again.LoadList(path);
    ASSERT_EQ(again.Count(), 1);
    EXPECT_EQ(again.Item(0)->Name(), QStringLiteral("Ок"));
    EXPECT_TRUE(again.Item(0)->Element().child("bem\xC3\xA4rkung"));
    // The saved file keeps the byte order mark, so it is still read as UTF-8.
    EXPECT_TRUE(ReadFile(path).startsWith("\xEF\xBB\xBF"));
    // Tabs and line breaks in attributes are kept too (a reader makes blanks of them).
    EXPECT_STREQ(again.Item(0)->Element().attribute("note").value(), "a\tb\nc\r");
}

// Not well-formed, or nested far deeper than a list (which used to overflow
// the stack when the list was saved again).
TEST_F(DatabaseListTest, MalformedFileIsAClearErrorAndStaysUntouched)
{
    // An unclosed element and 50000 nested elements: each must throw XmlFileError naming the file,
    // leave the list empty and the file's bytes unchanged.
    for (const QByteArray& broken : {QByteArray("<databases><database><name>x</database>"),
                                     "<databases>" + QByteArray("<a>").repeated(50000)
                                         + QByteArray("</a>").repeated(50000) + "</databases>"}) {
        const QString path = WriteFile(broken);
        TDatabaseList list;
        try {
            list.LoadList(path);
            // Reached only if LoadList returns without throwing.
            ADD_FAILURE() << "no error";
        } catch (const XmlFileError& e) {
            EXPECT_TRUE(e.text().contains(path)) << e.what();
        }
        EXPECT_EQ(list.Count(), 0);
        EXPECT_EQ(ReadFile(path), broken);
    }
}

// An entry without a stored type counts as Remote when it has a server and Local otherwise, and an
// explicit type overrides the server; saving writes all three, so Remote appears once and Local
// twice.
TEST_F(DatabaseListTest, MissingConnectionFollowsServerAndIsWrittenBack)
{
    TDatabaseList list;
    list.SetFileName(dir.filePath(QStringLiteral("nolt2005.xml")));
    TDatabaseItem* remote = list.AddItem();
    remote->SetServer(QStringLiteral("srv"));
    TDatabaseItem* local = list.AddItem();
    TDatabaseItem* odd = list.AddItem();
    odd->SetServer(QStringLiteral("srv"));
    odd->SetConnectionType(TConnectionType::Local);

    EXPECT_EQ(remote->ConnectionType(), TConnectionType::Remote);
    EXPECT_EQ(local->ConnectionType(), TConnectionType::Local);
    EXPECT_EQ(odd->ConnectionType(), TConnectionType::Local);
    list.SaveList();
    const QString text = QString::fromLatin1(ReadFile(list.FileName()));
    EXPECT_EQ(text.count(QStringLiteral("Remote")), 1);
    EXPECT_EQ(text.count(QStringLiteral("Local")), 2);
}

// Remote entries give server:path for TCP, \\server\path for NetBEU and server@path for SPX; a
// Local entry gives the bare path even with a server set.
TEST_F(DatabaseListTest, ConnectionStringByTypeAndProtocol)
{
    struct Case {
        TConnectionType type;
        TProtocolType protocol;
        const char* expected;
    } cases[] = {
        {TConnectionType::Remote, TProtocolType::TCP, "srv:d:\\db\\a.fdb"},
        {TConnectionType::Remote, TProtocolType::NetBEU, "\\\\srv\\d:\\db\\a.fdb"},
        {TConnectionType::Remote, TProtocolType::SPX, "srv@d:\\db\\a.fdb"},
        {TConnectionType::Local, TProtocolType::NetBEU, "d:\\db\\a.fdb"},
    };
    for (const Case& c : cases) {
        TDatabaseList list;
        TDatabaseItem* item = list.AddItem();
        item->SetServer(QStringLiteral("srv"));
        item->SetDatabaseName(QStringLiteral("d:\\db\\a.fdb"));
        item->SetConnectionType(c.type);
        item->SetProtocol(c.protocol);
        EXPECT_EQ(item->ConnectionString(), QString::fromUtf8(c.expected));
    }
    TDatabaseList list;
    TDatabaseItem* item = list.AddItem();
    item->SetServer(QStringLiteral("srv"));
    // With no protocol element the entry reads as TCP, and reading does not add the element, so
    // the missing child's name is empty.
    EXPECT_EQ(item->Protocol(), TProtocolType::TCP); // missing protocol
    EXPECT_TRUE(QString::fromUtf8(list.Document().first_child().first_child()
                                      .child("protocol").name()).isEmpty());
}

// At most one entry holds default="yes": a new default turns the previous one to "no" and leaves
// entries without the attribute alone.
TEST_F(DatabaseListTest, DefaultsLeaveExactlyOneYes)
{
    TDatabaseList list;
    TDatabaseItem* a = list.AddItem();
    TDatabaseItem* b = list.AddItem();
    TDatabaseItem* c = list.AddItem();
    // No entry has the attribute yet, so there is no default.
    EXPECT_EQ(list.DefaultItem(), nullptr);
    b->SetDefault(false); // no attribute: nothing added
    EXPECT_FALSE(b->Element().attribute("default"));
    list.SetDefaultItem(a);
    list.SetDefaultItem(b);
    EXPECT_STREQ(a->Element().attribute("default").value(), "no");
    EXPECT_STREQ(b->Element().attribute("default").value(), "yes");
    EXPECT_FALSE(c->Element().attribute("default"));
    EXPECT_EQ(list.DefaultItem(), b);

    // Removing the default entry leaves no default and moves the later entries down one index.
    list.RemoveItem(b);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.DefaultItem(), nullptr);
    EXPECT_EQ(list.Item(1), c);
}

// Empty values are not listed, and SetParams replaces the whole set, so the earlier user_name is
// gone afterwards.
TEST_F(DatabaseListTest, ParamsSkipEmptyValuesAndSetParamsDropsOthers)
{
    TDatabaseList list;
    TDatabaseItem* item = list.AddItem();
    item->SetUserName(QStringLiteral("SYSDBA"));
    item->SetPassword(QString());
    EXPECT_EQ(item->CodePage(), QString()); // creates lc_type
    EXPECT_EQ(item->GetParams(), QStringList({QStringLiteral("user_name=SYSDBA")}));

    // Only the first '=' splits name from value: "password=x=y" gives the password "x=y".
    item->SetParams({QStringLiteral("password=x=y"), QStringLiteral("role=ADMIN")});
    EXPECT_EQ(item->UserName(), QString());
    EXPECT_EQ(item->Password(), QStringLiteral("x=y"));
    EXPECT_EQ(item->GetParams(),
              QStringList({QStringLiteral("password=x=y"), QStringLiteral("role=ADMIN")}));

    // A parameter name that is no XML name still gives a readable file.
    item->SetParam(QStringLiteral("bad name<"), QStringLiteral("v"));
    // Characters not allowed in an XML name become underscores: the space and '<' of "bad name<"
    // give "bad_name_".
    EXPECT_TRUE(item->GetParams().contains(QStringLiteral("bad_name_=v")));
}

// AssignFrom copies every field and parameter, drops the target's stale parameter and does not
// carry over the default mark.
TEST_F(DatabaseListTest, AssignFromCopiesTheWholeEntry)
{
    TDatabaseList list;
    TDatabaseItem* source = list.AddItem();
    source->SetName(QStringLiteral("Src"));
    source->SetServer(QStringLiteral("host"));
    source->SetDatabaseName(QStringLiteral("/db/x.fdb"));
    source->SetProtocol(TProtocolType::SPX);
    source->SetUserName(QStringLiteral("U"));
    source->SetPassword(QStringLiteral("P"));
    source->SetCodePage(QStringLiteral("WIN1251"));
    source->SetParam(QStringLiteral("role"), QStringLiteral("R"));
    source->SetDefault(true);
    TDatabaseItem* copy = list.AddItem();
    copy->SetParam(QStringLiteral("stale"), QStringLiteral("1"));
    copy->AssignFrom(*source);
    EXPECT_EQ(copy->Name(), QStringLiteral("Src"));
    // host@/db/x.fdb is the SPX form, so the server, protocol and path all reached the copy.
    EXPECT_EQ(copy->ConnectionString(), QStringLiteral("host@/db/x.fdb"));
    EXPECT_EQ(copy->GetParams(), source->GetParams());
    EXPECT_FALSE(copy->IsDefault());
}
