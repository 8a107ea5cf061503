/*
 * Tests stored procedures and generators on a fresh database. The fixture's SetUp runs a script
 * that creates a sequence, a table and three procedures. The tests call these procedures through
 * StoredProc with named parameters and through Query, both as execute procedure and in a from
 * clause, and they read and advance the sequence through Generator. Each test opens its own
 * Transaction on the fixture's connection.
 */
#include "db/dberror.h"
#include "db/generator.h"
#include "db/query.h"
#include "db/scriptrunner.h"
#include "db/storedproc.h"
#include "db/transaction.h"
#include "tempdatabase.h"

using namespace nolt::db;

namespace {

// A find-or-create procedure, a selectable one and a generator, in the
// manner of the program's schema.
class ProcedureTest : public test::TempDatabase {
protected:
    void SetUp() override
    {
        // The base SetUp has to run first, because it creates and opens conn, which the script
        // then uses.
        TempDatabase::SetUp();
        // set term makes ^ the statement terminator, so the semicolons inside the procedure bodies
        // do not end a statement; the last line switches it back.
        ScriptRunner::run(conn, QStringLiteral(R"(
create sequence GEN_ITEM_ID;
create table ITEMS (ITEM_ID bigint not null primary key, NAME varchar(60), AMOUNT numeric(18,2));
set term ^ ;
create procedure PROC_ITEM (ITEM_NAME varchar(60), ITEM_AMOUNT numeric(18,2))
returns (ITEM_ID bigint, CREATED integer)
as
begin
  CREATED = 0;
  select first 1 ITEM_ID from ITEMS where NAME = :ITEM_NAME into :ITEM_ID;
  if (ITEM_ID is null) then
  begin
    ITEM_ID = next value for GEN_ITEM_ID;
    insert into ITEMS (ITEM_ID, NAME, AMOUNT) values (:ITEM_ID, :ITEM_NAME, :ITEM_AMOUNT);
    CREATED = 1;
  end
end^
create procedure PROC_COUNT_UP (N integer) returns (I integer, LABEL varchar(20))
as
begin
  I = 1;
  while (I <= N) do
  begin
    LABEL = 'ред ' || I;
    suspend;
    I = I + 1;
  end
end^
create procedure PROC_NOTHING as begin end^
set term ; ^
)"));
    }
};

TEST_F(ProcedureTest, ExecutableProcedureTakesAndGivesParametersByName)
{
    Transaction tr(conn, TransactionKind::ReadCommitted);
    StoredProc proc(tr, QStringLiteral("proc_item"));
    // Names come in declared order and in upper case, while setParam and value accept them in any
    // case.
    EXPECT_EQ(proc.inputNames(), QStringList({"ITEM_NAME", "ITEM_AMOUNT"}));
    EXPECT_EQ(proc.outputNames(), QStringList({"ITEM_ID", "CREATED"}));
    proc.setParam(QStringLiteral("item_amount"), 0.1 + 0.2);
    proc.setParam(QStringLiteral("ITEM_NAME"), QStringLiteral("Приход"));
    proc.execute();
    const qint64 id = proc.value(QStringLiteral("item_id")).toLongLong();
    EXPECT_EQ(proc.value(QStringLiteral("CREATED")).toInt(), 1);
    // The second call finds the row the first call inserted, so it returns the same ITEM_ID with
    // CREATED set to 0.
    proc.execute();
    EXPECT_EQ(proc.value(QStringLiteral("ITEM_ID")).toLongLong(), id);
    EXPECT_EQ(proc.outputs().value(QStringLiteral("CREATED")).toInt(), 0);
    // Inputs not given go as NULL: a NULL name never matches.
    proc.clearParams();
    proc.execute();
    EXPECT_NE(proc.value(QStringLiteral("ITEM_ID")).toLongLong(), id);
    EXPECT_THROW(proc.setParam(QStringLiteral("NOPE"), 1), DbError);
    // A procedure name followed by more SQL is refused with DbError, and ITEMS is still there for
    // the query below.
    EXPECT_THROW(StoredProc(tr, QStringLiteral("PROC_ITEM; drop table ITEMS")), DbError);

    StoredProc nothing(tr, QStringLiteral("PROC_NOTHING"));
    EXPECT_NO_THROW(nothing.execute());
    // The same procedure through a statement with named parameters.
    Query q(tr, QStringLiteral("execute procedure PROC_ITEM(:name, :amount)"));
    // The name matches the row already stored, so the single result row carries the earlier id and
    // the amount 1 is not used.
    q.setParams({{"name", QStringLiteral("Приход")}, {"amount", 1}});
    q.execute();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(QStringLiteral("ITEM_ID")).toLongLong(), id);
    EXPECT_FALSE(q.next());
}

TEST_F(ProcedureTest, SelectableProcedureInFromClause)
{
    Transaction tr(conn);
    // PROC_COUNT_UP(4) suspends I = 1 to 4 and the where clause keeps those above 1, which leaves
    // three rows, the last labelled 'ред 4'.
    Query q(tr, QStringLiteral("select I, LABEL from PROC_COUNT_UP(:n) where I > :skip"));
    q.setParams({{"n", 4}, {"skip", 1}});
    q.execute();
    const auto rows = q.fetchAll();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0][0].toInt(), 2);
    EXPECT_EQ(rows[2][1].toString(), QStringLiteral("ред 4"));
}

TEST_F(ProcedureTest, GeneratorByPlainOrQuotedName)
{
    Transaction tr(conn);
    EXPECT_EQ(Generator::next(tr, QStringLiteral("\"GEN_ITEM_ID\"")), 1);
    EXPECT_EQ(Generator::next(tr, QStringLiteral("gen_item_id")), 2);
    // With a step of 10 the value goes from 2 to 12, and current then reads 12 without advancing
    // it.
    EXPECT_EQ(Generator::next(tr, QStringLiteral("GEN_ITEM_ID"), 10), 12);
    EXPECT_EQ(Generator::current(tr, QStringLiteral("GEN_ITEM_ID")), 12);
    // A quoted name is exact: lower case names another (missing) generator.
    EXPECT_THROW(Generator::next(tr, QStringLiteral("\"gen_item_id\"")), DbError);
    EXPECT_THROW(Generator::next(tr, QStringLiteral("GEN_ITEM_ID, 5) from rdb$database --")), DbError);
}

} // namespace
