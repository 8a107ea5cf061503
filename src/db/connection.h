#pragma once
// Connection: one attachment to a Firebird database, opened from a connection
// string. A local path ("/data/nolt.fdb") opens the file through the embedded
// engine (no server); "host:path" or "host/port:path" goes through a server.
// The connection always uses the character set WIN1251; the layer converts
// text between QString and Windows-1251 at its boundary, so no other code
// ever sees Windows-1251 bytes.
//
// How the layer is used: there is one Connection for the program. Windows
// own their Transaction (one each, of the kind they need); logic classes
// receive the `Transaction&` they work in and create Query objects on it.
// Closing the connection ends every open transaction by that transaction's
// default action; transactions and queries that outlive the Connection
// object throw DbError when used.
#include <QString>
#include <optional>
#include <set>

namespace Firebird {
class IAttachment;
}

namespace nolt::db {

class Transaction;

struct ConnectionParams {
    QString database;              // connection string: local path or host:path
    QString user = QStringLiteral("SYSDBA");
    QString password;              // empty: no password parameter is sent
    QString role;                  // optional SQL role
    // When set, changes the database's forced-writes flag (kept in the file).
    // Building a new database with it off and turning it on afterwards saves
    // a disk flush per DDL commit.
    std::optional<bool> forcedWrites;
};

class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    // Opens the database; throws DbError (code 335544472 for a refused logon).
    void open(const ConnectionParams &params);
    // Creates a new database file (page size 8192, default character set
    // WIN1251) and leaves the connection open on it. Fails if the file exists.
    void create(const ConnectionParams &params);
    // Ends open transactions by their default action, then detaches.
    void close();
    bool isOpen() const { return m_attachment != nullptr; }

    const ConnectionParams &params() const { return m_params; }
    // True when the connection string names a server (host:path).
    bool isRemote() const;
    static bool isRemoteConnectionString(const QString &database);

    // Sets FIREBIRD_LOCK to a private directory of this user unless it is
    // set already. Called by open() and create(); the engine reads it once,
    // before its first use, so call this early when other code touches the
    // client library first.
    static void prepareEnvironment();

    // For the layer itself.
    Firebird::IAttachment *attachment() const;
    void registerTransaction(Transaction *t) { m_transactions.insert(t); }
    void unregisterTransaction(Transaction *t) { m_transactions.erase(t); }

private:
    void attach(const ConnectionParams &params, bool createFile);

    Firebird::IAttachment *m_attachment = nullptr;
    ConnectionParams m_params;
    std::set<Transaction *> m_transactions;
};

} // namespace nolt::db
