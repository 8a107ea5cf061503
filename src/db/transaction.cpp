/*
 * Holds one engine transaction handle that starts lazily, together with the set of queries
 * registered on it. handle() starts the transaction on first use, with a parameter block chosen by
 * kind. commit and rollback close the queries' cursors, then clear m_tra. The destructor and
 * connectionClosing end the transaction by its default action; if that fails, they release the
 * handle, then have every registered query drop its handles. After connectionDestroyed,
 * m_connection is null and connection() throws.
 */
#include "db/transaction.h"

#include "db/connection.h"
#include "db/dberror.h"
#include "db/fbapi.h"
#include "db/query.h"

#include <QtGlobal>

#include <vector>

namespace nolt::db {

using namespace Firebird;

namespace {

// Main rolls back by default; ReadCommitted and Snapshot commit.
DefaultAction defaultFor(TransactionKind kind)
{
    return kind == TransactionKind::Main ? DefaultAction::Rollback : DefaultAction::Commit;
}

} // namespace

Transaction::Transaction(Connection &connection, TransactionKind kind)
    : Transaction(connection, kind, defaultFor(kind))
{
}

Transaction::Transaction(Connection &connection, TransactionKind kind, DefaultAction defaultAction)
    : m_connection(&connection), m_kind(kind), m_defaultAction(defaultAction)
{
    // Registration lets the connection reach this object when it closes or is destroyed; the
    // destructor unregisters it while the connection still exists.
    connection.registerTransaction(this);
}

Connection &Transaction::connection() const
{
    if (!m_connection)
        throw DbError(QStringLiteral("The transaction's connection no longer exists."));
    return *m_connection;
}

Transaction::~Transaction()
{
    try {
        // After a failed commit, endByDefault rolls back, clearing m_tra, before it rethrows. So
        // the release below acts only if m_tra is still set.
        endByDefault();
    } catch (const std::exception &e) {
        // The default action failed (e.g. a commit refused by a deferred
        // check): nothing is committed; release the handle.
        qWarning("Transaction ended by its default action failed: %s", e.what());
        if (m_tra) {
            m_tra->release();
            m_tra = nullptr;
        }
    }
    // Queries that outlive their transaction must not reach back into it.
    for (Query *q : std::vector<Query *>(m_queries.begin(), m_queries.end()))
        q->releaseHandles(true);
    // The pointer is null once connectionDestroyed has run, and then there is nothing to
    // unregister from.
    if (m_connection)
        m_connection->unregisterTransaction(this);
}

void Transaction::start()
{
    // Only the explicit start refuses an active transaction; handle() starts one only when none is
    // active.
    if (m_tra)
        throw DbError(QStringLiteral("The transaction is already active."));
    IAttachment *att = connection().attachment();
    fb::Status status;
    IXpbBuilder *tpb = nullptr;
    try {
        tpb = fb::util()->getXpbBuilder(&status, IXpbBuilder::TPB, nullptr, 0);
        // Only ReadCommitted gets this block; Main and Snapshot both take the concurrency/wait
        // branch. Both blocks are read-write.
        if (m_kind == TransactionKind::ReadCommitted) {
            tpb->insertTag(&status, isc_tpb_read_committed);
            tpb->insertTag(&status, isc_tpb_rec_version);
            tpb->insertTag(&status, isc_tpb_nowait);
            tpb->insertTag(&status, isc_tpb_write);
        } else {
            // The client's default: snapshot (concurrency), waiting on locks.
            tpb->insertTag(&status, isc_tpb_concurrency);
            tpb->insertTag(&status, isc_tpb_wait);
            tpb->insertTag(&status, isc_tpb_write);
        }
        // The builder is disposed on both paths, and an FbException from any step goes to
        // fb::raise after the disposal.
        m_tra = att->startTransaction(&status, tpb->getBufferLength(&status), tpb->getBuffer(&status));
        tpb->dispose();
    } catch (const FbException &e) {
        if (tpb)
            tpb->dispose();
        fb::raise(e);
    }
}

Firebird::ITransaction *Transaction::handle()
{
    if (!m_tra)
        start();
    return m_tra;
}

void Transaction::closeCursors()
{
    // Looping over a copy stays valid even if a call removes the query from m_queries.
    for (Query *q : std::vector<Query *>(m_queries.begin(), m_queries.end()))
        q->close();
}

void Transaction::commit()
{
    if (!m_tra)
        return;
    // The cursors are closed before the commit, and they stay closed even when the commit fails.
    closeCursors();
    fb::Status status;
    try {
        m_tra->commit(&status);   // releases the interface on success
        m_tra = nullptr;
    } catch (const FbException &e) {
        // The transaction stays active so the caller can roll it back.
        fb::raise(e);
    }
}

void Transaction::commitRetaining()
{
    fb::Status status;
    try {
        // Through handle(), a retaining commit on an inactive transaction first starts one, and
        // the transaction stays active afterwards.
        handle()->commitRetaining(&status);
    } catch (const FbException &e) {
        fb::raise(e);
    }
}

void Transaction::rollback()
{
    if (!m_tra)
        return;
    closeCursors();
    fb::Status status;
    ITransaction *tra = m_tra;
    // m_tra is cleared before the call, so the object is inactive after the rollback whether it
    // succeeds or fails.
    m_tra = nullptr;
    try {
        tra->rollback(&status);   // releases the interface on success
    } catch (const FbException &e) {
        // A failed rollback leaves nothing to work with; the engine undoes
        // the work when the handle goes.
        tra->release();
        fb::raise(e);
    }
}

void Transaction::rollbackRetaining()
{
    fb::Status status;
    try {
        handle()->rollbackRetaining(&status);
    } catch (const FbException &e) {
        fb::raise(e);
    }
}

void Transaction::endByDefault()
{
    if (!m_tra)
        return;
    if (m_defaultAction == DefaultAction::Commit) {
        try {
            commit();
        } catch (...) {
            // When the commit fails, the work is rolled back and the commit's error is rethrown.
            // If the rollback throws as well, its error propagates instead.
            rollback();
            throw;
        }
    } else {
        rollback();
    }
}

void Transaction::connectionClosing()
{
    try {
        // Unlike the destructor, this path drops a failure without logging it.
        endByDefault();
    } catch (...) {
        if (m_tra) {
            m_tra->release();
            m_tra = nullptr;
        }
    }
    for (Query *q : std::vector<Query *>(m_queries.begin(), m_queries.end()))
        q->releaseHandles(false);
}

} // namespace nolt::db
