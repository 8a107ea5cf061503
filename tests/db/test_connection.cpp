/*
 * Checks the connection layer against real database files. The TempDatabase fixture creates a
 * fresh database, which is checked for its character set, closed and reopened, and refused when
 * created a second time. Opening a missing file, or one another process holds, must throw DbError
 * with a code and readable text. Connection strings are sorted into local and remote without
 * opening anything.
 */
#include "db/connection.h"
#include "db/dberror.h"
#include "db/query.h"
#include "db/scalar.h"
#include "db/transaction.h"
#include "tempdatabase.h"

#include <QFile>
#include <QProcess>

using namespace nolt::db;

namespace {

using ConnectionTest = test::TempDatabase;

TEST_F(ConnectionTest, CreatedDatabaseUsesWin1251AndReopens)
{
    {
        Transaction tr(conn);
        // The first query reads the database's default character set and the second reads the one
        // used by this attachment, found through current_connection; both must be WIN1251.
        EXPECT_EQ(Scalar::value(tr, QStringLiteral("select trim(rdb$character_set_name) from rdb$database")).toString(),
                  QStringLiteral("WIN1251"));
        EXPECT_EQ(Scalar::value(tr, QStringLiteral("select trim(c.rdb$character_set_name) from mon$attachments a "
                                                   "join rdb$character_sets c "
                                                   "on c.rdb$character_set_id = a.mon$character_set_id "
                                                   "where a.mon$attachment_id = current_connection")).toString(),
                  QStringLiteral("WIN1251"));
    }
    EXPECT_FALSE(conn.isRemote());
    conn.close();
    EXPECT_FALSE(conn.isOpen());
    conn.open(params);
    EXPECT_TRUE(conn.isOpen());
    // Creating over an existing file is refused and leaves the file alone.
    Connection other;
    EXPECT_THROW(other.create(params), DbError);
    EXPECT_TRUE(QFile::exists(params.database));
}

TEST(Connection, MissingFileGivesDatabaseErrorWithCode)
{
    Connection conn;
    ConnectionParams p;
    p.database = QStringLiteral("/nonexistent/folder/none.fdb");
    try {
        conn.open(p);
        FAIL() << "opened a missing database";
    } catch (const DbError &e) {
        // hasCode marks an error the engine reported rather than one the layer raised itself, and
        // the text must name the file that was asked for.
        EXPECT_TRUE(e.hasCode());
        EXPECT_FALSE(e.text().isEmpty());
        EXPECT_TRUE(e.text().contains(QStringLiteral("none.fdb"))) << e.text().toStdString();
    }
    EXPECT_FALSE(conn.isOpen());
}

TEST_F(ConnectionTest, DatabaseHeldByAnotherProcessGetsAClearMessage)
{
    // The fixture's own attachment is closed first, so the other process is the only one holding
    // the file.
    conn.close();
    // isql (of the Firebird utilities) holds the file through its own
    // embedded engine, as a second copy of the program would.
    QProcess holder;
    holder.start(QStringLiteral("isql-fb"), {QStringLiteral("-q")});
    ASSERT_TRUE(holder.waitForStarted()) << "isql-fb is missing";
    holder.write("connect '" + QFile::encodeName(params.database) + "' user 'SYSDBA';\n"
                 "select 'HOLDING' from rdb$database;\n");
    // Reading continues until the marker line appears, so the other process already holds the file
    // before the second open is tried. Each wait lasts up to 30 seconds, and a timeout fails the
    // test with what isql wrote to standard error.
    while (!holder.readAllStandardOutput().contains("HOLDING"))
        ASSERT_TRUE(holder.waitForReadyRead(30000)) << holder.readAllStandardError().toStdString();

    Connection second;
    try {
        second.open(params);
        FAIL() << "opened a database another process holds";
    } catch (const DbError &e) {
        // The message must begin with the fixed prefix followed by the full database path, and
        // code() must equal the FileInUse constant.
        EXPECT_TRUE(e.text().startsWith(QStringLiteral("Базата данни е отворена от друга програма: ") + params.database))
            << e.text().toStdString();
        EXPECT_EQ(e.code(), DbError::FileInUse);
    }
    holder.write("quit;\n");
    holder.closeWriteChannel();
    ASSERT_TRUE(holder.waitForFinished(30000));
    // Once the other program let go, the file opens.
    second.open(params);
    EXPECT_TRUE(second.isOpen());
}

TEST(Connection, ConnectionStringKinds)
{
    EXPECT_FALSE(Connection::isRemoteConnectionString(QStringLiteral("/data/nolt.fdb")));
    // A colon alone does not make a string remote: a path starting with / stays local even with a
    // colon later on, while a host part before the colon, with an optional port after a slash,
    // makes it remote.
    EXPECT_FALSE(Connection::isRemoteConnectionString(QStringLiteral("/data/odd:name.fdb")));
    EXPECT_FALSE(Connection::isRemoteConnectionString(QStringLiteral("nolt.fdb")));
    EXPECT_TRUE(Connection::isRemoteConnectionString(QStringLiteral("localhost:/data/nolt.fdb")));
    EXPECT_TRUE(Connection::isRemoteConnectionString(QStringLiteral("server/3051:/data/nolt.fdb")));
    EXPECT_TRUE(Connection::isRemoteConnectionString(QStringLiteral("127.0.0.1:nolt")));
}

} // namespace
