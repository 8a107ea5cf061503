// Against a real Firebird server started by scripts/fbserver.sh (scripts/test.sh
// starts it and passes its address and SYSDBA password in the environment).
#include "db/connection.h"
#include "db/dberror.h"
#include "db/query.h"
#include "db/scalar.h"
#include "db/transaction.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace nolt::db;

namespace {

// Fixture for tests against a running server. SetUp reads the server address and password from the
// environment and skips the test when the address or base folder is missing. Otherwise it gives
// each test a fresh directory under that base folder for its database file.
class ServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        server = qEnvironmentVariable("NOLT_FB_SERVER");
        password = qEnvironmentVariable("NOLT_FB_PASSWORD");
        const QString base = qEnvironmentVariable("NOLT_FB_SERVER_DIR");
        if (server.isEmpty() || base.isEmpty())
            GTEST_SKIP() << "NOLT_FB_SERVER and NOLT_FB_SERVER_DIR are not set: no Firebird server to test "
                            "against (scripts/test.sh starts one with scripts/fbserver.sh)";
        // QTemporaryDir replaces XXXXXX with a unique suffix. The optional lets SetUp build the
        // directory only after the skip check, once the base folder is known.
        dir.emplace(base + QStringLiteral("/db-test-XXXXXX"));
        ASSERT_TRUE(dir->isValid());
        // The server runs as its own user and must write here.
        QFile::setPermissions(dir->path(), QFileDevice::Permissions(0x7777));
    }

    ConnectionParams paramsFor(const QString &user, const QString &pass) const
    {
        ConnectionParams p;
        // The server:path form names the database through the server rather than as a local file.
        // For example, server localhost gives localhost:<dir>/server.fdb.
        p.database = server + QLatin1Char(':') + dir->filePath(QStringLiteral("server.fdb"));
        p.user = user;
        p.password = pass;
        return p;
    }

    QString server;
    QString password;
    std::optional<QTemporaryDir> dir;
};

TEST_F(ServerTest, RefusedLogonCarriesItsCode)
{
    const struct {
        const char *user;
        const char *password;
    } cases[] = {{"SYSDBA", "wrong"}, {"NO_SUCH_USER", "secret"}, {"SYSDBA", ""}};
    for (const auto &c : cases) {
        Connection conn;
        try {
            conn.open(paramsFor(QString::fromLatin1(c.user), QString::fromLatin1(c.password)));
            FAIL() << "logon accepted for " << c.user;
        } catch (const DbError &e) {
            EXPECT_EQ(e.code(), DbError::LoginRefused) << e.text().toStdString();
            EXPECT_TRUE(e.text().contains(QStringLiteral("user name and password"))) << e.text().toStdString();
        }
        // A refused logon must leave the Connection closed, so a later open or close starts from a
        // known state.
        EXPECT_FALSE(conn.isOpen());
    }
}

TEST_F(ServerTest, RemoteDatabaseCreatedAndUsedThroughTheServer)
{
    Connection conn;
    conn.create(paramsFor(QStringLiteral("SYSDBA"), password));
    EXPECT_TRUE(conn.isRemote());
    {
        Transaction tr(conn);
        Query q(tr);
        q.execute(QStringLiteral("create table T (V varchar(20))"));
        // The commit ends the transaction that ran the DDL, so T can be used. The next execute on
        // the same Transaction object starts it again.
        tr.commit();
        q.execute(QStringLiteral("insert into T values (:v)"), {{"v", QStringLiteral("Сървър")}});
        EXPECT_EQ(Scalar::value(tr, QStringLiteral("select V from T")).toString(), QStringLiteral("Сървър"));
        // The six Cyrillic letters take 6 bytes, so the column stores one byte per letter.
        EXPECT_EQ(Scalar::integer(tr, QStringLiteral("select octet_length(V) from T")), 6);
        // mon$attachments describes the current attachment, and TCPv4 confirms that the connection
        // went over the network.
        EXPECT_EQ(Scalar::value(tr, QStringLiteral("select mon$remote_protocol from mon$attachments "
                                                   "where mon$attachment_id = current_connection"))
                      .toString(),
                  QStringLiteral("TCPv4"));
    }
    conn.close();
    // The right password opens it again.
    conn.open(paramsFor(QStringLiteral("SYSDBA"), password));
    conn.close();
}

} // namespace
