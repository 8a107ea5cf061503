#pragma once
// Transaction: one Firebird transaction on a Connection, of one of the three
// kinds the program's windows use. It starts on demand (the first statement
// run in it starts it) or explicitly with start(); when the object is
// destroyed (or its connection closed) while active, its default action —
// commit or rollback — ends it.
//
// Windows own transactions; logic classes receive the `Transaction&` they
// work in. Ending a transaction (commit/rollback without retaining) closes
// the open cursors of its queries; the retaining variants keep them open.
#include <set>

namespace Firebird {
class ITransaction;
}

namespace nolt::db {

class Connection;
class Query;

enum class TransactionKind {
    Main,          // snapshot, wait; default action rollback
    ReadCommitted, // read committed, record version, no wait; default action chosen by the owner
    Snapshot,      // the client's default: concurrency (snapshot), wait; default action commit
};

enum class DefaultAction { Commit, Rollback };

class Transaction {
public:
    // Default action by kind: Main -> Rollback, ReadCommitted -> Commit,
    // Snapshot -> Commit.
    explicit Transaction(Connection &connection, TransactionKind kind = TransactionKind::Snapshot);
    Transaction(Connection &connection, TransactionKind kind, DefaultAction defaultAction);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void start();                 // throws when already active
    bool isActive() const { return m_tra != nullptr; }
    void commit();                // no-op when not active
    void commitRetaining();       // starts the transaction first when not active
    void rollback();              // no-op when not active
    void rollbackRetaining();
    // Ends the transaction by its default action (no-op when not active).
    void endByDefault();

    TransactionKind kind() const { return m_kind; }
    DefaultAction defaultAction() const { return m_defaultAction; }
    void setDefaultAction(DefaultAction action) { m_defaultAction = action; }
    Connection &connection() const;   // throws when the connection object is gone

    // For the layer itself: the handle, starting the transaction when needed.
    Firebird::ITransaction *handle();
    void registerQuery(Query *q) { m_queries.insert(q); }
    void unregisterQuery(Query *q) { m_queries.erase(q); }
    // Called by the connection when it closes, and when it is destroyed.
    void connectionClosing();
    void connectionDestroyed() { m_connection = nullptr; }

private:
    void closeCursors();

    Connection *m_connection;
    TransactionKind m_kind;
    DefaultAction m_defaultAction;
    Firebird::ITransaction *m_tra = nullptr;
    std::set<Query *> m_queries;
};

} // namespace nolt::db
