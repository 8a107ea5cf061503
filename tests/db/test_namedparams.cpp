/*
 * Passes a table of statements to NamedParams::translate and checks two results: the rewritten
 * SQL, in which each recognised :name becomes ?, and the list of names in order of appearance. The
 * cases cover literals with doubled quotes, quoted identifiers, block and line comments, q-quoted
 * literals, unterminated text, plain ? markers and colons that do not start a parameter.
 */
#include "db/namedparams.h"

#include <gtest/gtest.h>

using nolt::db::NamedParams;

namespace {

struct Case {
    const char *sql;
    const char *expected;
    QStringList names;
};

TEST(NamedParams, TranslatesOnlyOutsideLiteralsCommentsAndQuotedNames)
{
    // Names come back in upper case, once for each occurrence. A plain ? adds an empty name, so
    // the list stays in step with the markers. A colon followed by a space, a digit or a non-Latin
    // letter is left as text, and so is everything after an unterminated quote or comment.
    const Case cases[] = {
        {"select * from t where a = :a and b = :B", "select * from t where a = ? and b = ?", {"A", "B"}},
        {"update t set x = :v where id = :id or parent = :ID", "update t set x = ? where id = ? or parent = ?",
         {"V", "ID", "ID"}},
        {"select ':no' from t where a=:yes", "select ':no' from t where a=?", {"YES"}},
        {"select 'it''s :no' || :x from t", "select 'it''s :no' || ? from t", {"X"}},
        {"select \"A:B\", \":c\"\":d\" from t where x=:p1", "select \"A:B\", \":c\"\":d\" from t where x=?", {"P1"}},
        {"select * from t where /*Filter*/ 1=1 and a=:a", "select * from t where /*Filter*/ 1=1 and a=?", {"A"}},
        {"select 1 /* :x\n :y */ from t", "select 1 /* :x\n :y */ from t", {}},
        {"select a -- :x is not a parameter\n, :y from t", "select a -- :x is not a parameter\n, ? from t", {"Y"}},
        {"select q'{it's :x}' , :z from t", "select q'{it's :x}' , ? from t", {"Z"}},
        {"select qty from t where qty=:q_1$", "select qty from t where qty=?", {"Q_1$"}},
        {"select a from t where a=? and b=:b", "select a from t where a=? and b=?", {"", "B"}},
        {"select a:b from t", "select a? from t", {"B"}},
        {"select ': 1', a from t where x = : y", "select ': 1', a from t where x = : y", {}},
        {"select 1 from t where x=:1", "select 1 from t where x=:1", {}},
        {"select 'unterminated :x", "select 'unterminated :x", {}},
        {"select 1 /* open :x", "select 1 /* open :x", {}},
        {"select a from t where b=:b\n-- last :c", "select a from t where b=?\n-- last :c", {"B"}},
        {"select * from \"Таблица\" where име = :име", "select * from \"Таблица\" where име = :име", {}},
    };
    for (const Case &c : cases) {
        const NamedParams np = NamedParams::translate(QString::fromUtf8(c.sql));
        EXPECT_EQ(np.sql, QString::fromUtf8(c.expected)) << c.sql;
        EXPECT_EQ(np.names, c.names) << c.sql;
    }
}

} // namespace
