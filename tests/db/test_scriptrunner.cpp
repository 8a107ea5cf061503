/*
 * Runs whole Firebird scripts through ScriptRunner::run on the temporary database, then checks
 * what they left behind and how a failing script reports itself. The first script mixes isql
 * set-up commands, a sequence, a table, a trigger written under a changed terminator, and an
 * insert that leaves the key to the trigger. A read in a fresh transaction proves that the later
 * statements used the objects the earlier ones made. The second script fails on its middle
 * statement, and the test checks the error's code and text, then checks that the first statement
 * stayed and the last never ran.
 */
#include "db/dberror.h"
#include "db/query.h"
#include "db/scalar.h"
#include "db/scriptrunner.h"
#include "db/transaction.h"
#include "tempdatabase.h"

using namespace nolt::db;

namespace {

using ScriptRunnerTest = test::TempDatabase;

TEST_F(ScriptRunnerTest, RunsDdlThenUsesItAndNamesTheFailingStatement)
{
    // Statements after a DDL statement use its objects; a trigger body keeps
    // its :new references; isql set-up commands are accepted.
    ScriptRunner::run(conn, QStringLiteral(R"(
SET SQL DIALECT 3;
SET NAMES WIN1251;
/* Divisions */
create sequence GEN_DIV_ID;
create table DIVISIONS (DIV_ID bigint not null primary key, DIV_NAME varchar(60));
SET TERM ^ ;
create trigger DIVISIONS_BI0 for DIVISIONS active before insert position 0 as
begin
  if (new.DIV_ID is null) then new.DIV_ID = gen_id(GEN_DIV_ID, 1);
end^
SET TERM ; ^
insert into DIVISIONS (DIV_NAME) values ('Поделение: първо');
commit work;
)"));
    {
        // The trigger filled DIV_ID from a new sequence, and gen_id(GEN_DIV_ID, 1) first gives 1,
        // so selecting DIV_ID = 1 finds the inserted row. Its Cyrillic name must come back
        // unchanged.
        Transaction tr(conn);
        EXPECT_EQ(Scalar::value(tr, QStringLiteral("select DIV_NAME from DIVISIONS where DIV_ID = 1")).toString(),
                  QStringLiteral("Поделение: първо"));
    }
    try {
        ScriptRunner::run(conn, QStringLiteral("create table A (X integer);\n\n"
                                               "insert into MISSING values (1);\n"
                                               "create table B (X integer);\n"));
        FAIL() << "the script ran through an error";
    } catch (const DbError &e) {
        // The error must carry exactly this numeric code, as the server reported it for the
        // failing insert.
        EXPECT_EQ(e.code(), 335544569);
        EXPECT_TRUE(e.text().contains(QStringLiteral("(ред 3)"))) << e.text().toStdString();
        EXPECT_TRUE(e.text().contains(QStringLiteral("insert into MISSING values (1)")));
        EXPECT_TRUE(e.text().contains(QStringLiteral("MISSING")));
    }
    // A fresh transaction reads the system table rdb$relations to see which of the two tables
    // exist now.
    Transaction tr(conn);
    // What ran before the failure stays; nothing after it ran.
    EXPECT_EQ(Scalar::integer(tr, QStringLiteral("select count(*) from rdb$relations where rdb$relation_name = 'A'")),
              1);
    EXPECT_EQ(Scalar::integer(tr, QStringLiteral("select count(*) from rdb$relations where rdb$relation_name = 'B'")),
              0);
}

} // namespace
