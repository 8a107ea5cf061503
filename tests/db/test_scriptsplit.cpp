/*
 * Checks ScriptRunner::split on its own, with no database. One script covers block and line
 * comments, semicolons inside strings, quoted names and comments, a SET TERM switch to ^ and back,
 * a blank line, and a last statement with no terminator.
 */
#include "db/scriptrunner.h"

#include <gtest/gtest.h>

using nolt::db::ScriptRunner;

namespace {

TEST(ScriptSplit, TerminatorsCommentsAndLineNumbers)
{
    const QString script = QStringLiteral(
        "/* header\n comment */\n"
        "create table t (a integer, s varchar(10) default ';');\n"
        "-- a line comment; with a semicolon\n"
        "SET TERM ^ ;\n"
        "create procedure p returns (x integer) as\n"
        "begin\n"
        "  x = 1; /* ; */ suspend;\n"
        "end^\n"
        "set term ; ^\n"
        "insert into t values (1, 'a;b');\n"
        "  \n"
        "insert into \"T;\" values (2)");
    const auto statements = ScriptRunner::split(script);
    // The comments and both SET TERM lines give no statements, so four remain, and the
    // unterminated final insert is still among them.
    ASSERT_EQ(statements.size(), 4);
    EXPECT_EQ(statements[0].sql, QStringLiteral("create table t (a integer, s varchar(10) default ';')"));
    EXPECT_EQ(statements[0].line, 3);
    EXPECT_TRUE(statements[1].sql.startsWith(QStringLiteral("create procedure p")));
    // Inside the ^ block the inner semicolons stay in the text, and only the closing ^ is
    // stripped.
    EXPECT_TRUE(statements[1].sql.endsWith(QStringLiteral("suspend;\nend")));
    EXPECT_EQ(statements[1].line, 6);
    EXPECT_EQ(statements[2].sql, QStringLiteral("insert into t values (1, 'a;b')"));
    EXPECT_EQ(statements[2].line, 11);
    EXPECT_EQ(statements[3].sql, QStringLiteral("insert into \"T;\" values (2)"));
    EXPECT_EQ(statements[3].line, 13);
}

} // namespace
