/*
 * Tests how Transaction starts, ends and isolates work, on a temporary database whose table T
 * SetUp creates and commits. A Transaction starts on its first use by a Query or Scalar, or by
 * start(). When one is destroyed or its connection closes while it is active, it ends by its
 * kind's default or by a chosen DefaultAction. The cases cover explicit commit and rollback with
 * and without retaining, snapshot against read-committed visibility, the no-wait conflict, and
 * what happens to transactions and queries when the connection closes or is destroyed first.
 */
#include "db/dberror.h"
#include "db/query.h"
#include "db/scalar.h"
#include "db/transaction.h"
#include "tempdatabase.h"

#include <memory>
#include <optional>

using namespace nolt::db;

namespace {

class TransactionTest : public test::TempDatabase {
protected:
    void SetUp() override
    {
        TempDatabase::SetUp();
        Transaction ddl(conn);
        // T must exist and be committed before any test body runs, so every test starts with an
        // empty committed table.
        Query(ddl).execute(QStringLiteral("create table T (ID integer not null primary key, V integer)"));
        ddl.commit();
    }

    // Counts in its own read-committed transaction, which ends when the function returns, so the
    // count shows only what other transactions have committed.
    qint64 committedRows()
    {
        Transaction reader(conn, TransactionKind::ReadCommitted);
        return Scalar::integer(reader, QStringLiteral("select count(*) from T"));
    }
};

TEST_F(TransactionTest, DefaultActionAppliesWhenDestroyedWhileActive)
{
    // The rows show each kind's default end: Main rolls back, while ReadCommitted and Snapshot
    // commit. An explicit DefaultAction overrides the kind.
    const struct {
        TransactionKind kind;
        std::optional<DefaultAction> chosen;
        bool kept;
    } cases[] = {
        {TransactionKind::Main, std::nullopt, false},
        {TransactionKind::ReadCommitted, DefaultAction::Rollback, false},
        {TransactionKind::ReadCommitted, DefaultAction::Commit, true},
        {TransactionKind::ReadCommitted, std::nullopt, true},
        {TransactionKind::Snapshot, std::nullopt, true},
    };
    // Each case inserts its own ID (1 to 5), so one case's row never counts for another.
    int id = 0;
    for (const auto &c : cases) {
        ++id;
        {
            std::optional<Transaction> tr;
            if (c.chosen)
                tr.emplace(conn, c.kind, *c.chosen);
            else
                tr.emplace(conn, c.kind);
            EXPECT_FALSE(tr->isActive());
            Query q(*tr, QStringLiteral("insert into T (ID) values (:id)"));
            q.setParam(QStringLiteral("id"), id);
            q.execute();
            EXPECT_TRUE(tr->isActive());
        }
        // The reader counts only committed rows, so 1 means the destroyed transaction committed
        // and 0 means it rolled back.
        Transaction reader(conn, TransactionKind::ReadCommitted);
        EXPECT_EQ(Scalar::integer(reader, QStringLiteral("select count(*) from T where ID = :id"), {{"id", id}}),
                  c.kept ? 1 : 0)
            << "case " << id;
    }
}

TEST_F(TransactionTest, ExplicitEndsAndRetaining)
{
    Transaction tr(conn, TransactionKind::Main);
    tr.start();
    // Starting a transaction that is already active throws.
    EXPECT_THROW(tr.start(), DbError);
    Query ins(tr, QStringLiteral("insert into T (ID) values (:id)"));
    ins.setParam(QStringLiteral("id"), 1);
    ins.execute();
    tr.commitRetaining();
    EXPECT_TRUE(tr.isActive());
    // commitRetaining makes row 1 visible to the separate reader while tr stays active.
    EXPECT_EQ(committedRows(), 1);
    ins.setParam(QStringLiteral("id"), 2);
    ins.execute();
    tr.rollbackRetaining();
    EXPECT_TRUE(tr.isActive());
    // rollbackRetaining drops only row 2, so tr's own count is back to 1.
    EXPECT_EQ(Scalar::integer(tr, QStringLiteral("select count(*) from T")), 1);
    ins.setParam(QStringLiteral("id"), 3);
    ins.execute();
    tr.commit();
    EXPECT_FALSE(tr.isActive());
    // After commit, executing the same Query starts tr again. The rollback below then discards row
    // 4, which leaves rows 1 and 3 committed.
    ins.setParam(QStringLiteral("id"), 4);
    ins.execute();
    tr.rollback();
    EXPECT_FALSE(tr.isActive());
    tr.rollback();   // nothing to end: no error
    EXPECT_EQ(committedRows(), 2);
}

TEST_F(TransactionTest, IsolationAndNoWaitOfTheKinds)
{
    Transaction snapshot(conn, TransactionKind::Snapshot);
    Transaction readCommitted(conn, TransactionKind::ReadCommitted);
    snapshot.start();
    readCommitted.start();
    {
        // The writer, of the constructor's default kind, is destroyed while active. The
        // read-committed count of 1 below shows that it committed.
        Transaction writer(conn);
        Query(writer).execute(QStringLiteral("insert into T (ID, V) values (1, 0)"));
    }
    // The snapshot began before the writer committed, so it still sees 0 rows, while the
    // read-committed transaction sees the new row.
    EXPECT_EQ(Scalar::integer(snapshot, QStringLiteral("select count(*) from T")), 0);
    EXPECT_EQ(Scalar::integer(readCommitted, QStringLiteral("select count(*) from T")), 1);
    snapshot.commit();

    // A row another transaction changed and has not committed: the no-wait
    // transaction is refused at once.
    Transaction holder(conn, TransactionKind::Main);
    // holder keeps row 1 changed and uncommitted until the test returns, when its Main default
    // rolls it back.
    Query(holder).execute(QStringLiteral("update T set V = 1 where ID = 1"));
    try {
        Query(readCommitted).execute(QStringLiteral("update T set V = 2 where ID = 1"));
        FAIL() << "no conflict reported";
    } catch (const DbError &e) {
        // The error must carry the named UpdateConflict code.
        EXPECT_EQ(e.code(), DbError::UpdateConflict);
    }
}

TEST_F(TransactionTest, ClosingTheConnectionEndsTransactionsByTheirDefault)
{
    // keep is a Snapshot, which commits by default, and drop is a Main, which rolls back by
    // default. Each holds one uncommitted row.
    Transaction keep(conn, TransactionKind::Snapshot);
    Transaction drop(conn, TransactionKind::Main);
    Query(keep).execute(QStringLiteral("insert into T (ID) values (1)"));
    Query(drop).execute(QStringLiteral("insert into T (ID) values (2)"));
    Query open(keep, QStringLiteral("select ID from T"));
    open.execute();
    // Closing must end both transactions by their defaults and unprepare the open query.
    conn.close();
    EXPECT_FALSE(keep.isActive());
    EXPECT_FALSE(drop.isActive());
    EXPECT_FALSE(open.isPrepared());
    conn.open(params);
    // Only keep's row survived, so the committed count is 1.
    EXPECT_EQ(committedRows(), 1);
}

// No fixture here: the Connection is built on the heap so that it can be destroyed while a
// Transaction and a Query still refer to it.
TEST(TransactionLifetime, ObjectsOutlivingTheConnectionFailCleanly)
{
    QTemporaryDir dir;
    ConnectionParams params;
    params.database = dir.filePath(QStringLiteral("t.fdb"));
    params.forcedWrites = false;
    auto conn = std::make_unique<Connection>();
    conn->create(params);
    Transaction tr(*conn);
    Query q(tr, QStringLiteral("select 1 from rdb$database"));
    q.execute();
    // Once the Connection is gone, tr reports inactive, and starting it or executing the query
    // throws DbError.
    conn.reset();
    EXPECT_FALSE(tr.isActive());
    EXPECT_THROW(tr.start(), DbError);
    EXPECT_THROW(q.execute(), DbError);
}

} // namespace
