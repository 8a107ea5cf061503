/*
 * Runs Query, Scalar and Transaction against a table that holds one column of each supported type,
 * created and committed in the fixture's SetUp. The tests round-trip typed values with and without
 * NULLs, Cyrillic text through the WIN1251 connection, large binary blobs and numeric values
 * rounded on the way in. They also run one prepared statement many times, keep cursors across
 * commits and check the code and text carried by DbError.
 */
#include "db/dberror.h"
#include "db/query.h"
#include "db/scalar.h"
#include "db/transaction.h"
#include "tempdatabase.h"

#include <QDate>
#include <QDateTime>

using namespace nolt::db;

namespace {

class QueryTest : public test::TempDatabase {
protected:
    void SetUp() override
    {
        TempDatabase::SetUp();
        // The table is created in its own transaction and committed, so the transactions the tests
        // open later can see it.
        Transaction ddl(conn);
        Query q(ddl);
        q.execute(QStringLiteral(
            "create table T (ID bigint not null primary key, I integer, S smallint, N numeric(18,2),"
            " N3 numeric(9,3), D double precision, V varchar(60), C char(5), DT date, TS timestamp,"
            " TXT blob sub_type text, BIN blob sub_type binary)"));
        ddl.commit();
    }
};

TEST_F(QueryTest, TypedValuesRoundTripByNameAndIndexWithNulls)
{
    Transaction tr(conn);
    Query ins(tr, QStringLiteral("insert into T (ID, I, S, N, N3, D, V, C, DT, TS, TXT, BIN) values "
                                 "(:id, :i, :s, :n, :n3, :d, :v, :c, :dt, :ts, :txt, :bin)"));
    // paramNames gives the names in upper case and in order of appearance, whatever case the
    // statement used.
    EXPECT_EQ(ins.paramNames(), QStringList({"ID", "I", "S", "N", "N3", "D", "V", "C", "DT", "TS", "TXT", "BIN"}));
    const QDateTime ts(QDate(2005, 3, 31), QTime(23, 59, 58, 123));
    // Names are matched without regard to case. The values include the smallint maximum 32767 and
    // a numeric given as text with three decimals for a scale-2 column.
    ins.setParams({{"ID", 1}, {"i", -2000000000}, {"S", 32767}, {"n", QStringLiteral("-12.345")},
                   {"N3", 2.0005}, {"d", 1.0 / 3}, {"v", QStringLiteral("abc")}, {"c", QStringLiteral("ab")},
                   {"dt", QDate(1858, 11, 16)}, {"ts", ts}, {"txt", QStringLiteral("text")},
                   {"bin", QByteArray("\0\1\2", 3)}});
    ins.execute();
    EXPECT_EQ(ins.rowsAffected(), 1);
    // The parameters keep their values: a second row changes only the key
    // and sets the rest to NULL.
    ins.clearParams();
    // 1 shifted left by 40 is 1099511627776, a key beyond the 32-bit range, so the bigint column
    // is checked with it.
    ins.setParam(QStringLiteral("ID"), qint64(1) << 40);
    ins.execute();

    Query sel(tr, QStringLiteral("select * from T order by ID"));
    sel.execute();
    ASSERT_TRUE(sel.next());
    EXPECT_EQ(sel.value(QStringLiteral("id")), QVariant(qlonglong(1)));
    EXPECT_EQ(sel.value(QStringLiteral("I")).typeId(), QMetaType::Int);
    EXPECT_EQ(sel.value(QStringLiteral("I")).toInt(), -2000000000);
    EXPECT_EQ(sel.value(QStringLiteral("S")).toInt(), 32767);
    // N was given as -12.345 and is stored at scale 2 as -12.35, rounded away from zero; at scale
    // 3, N3 turns 2.0005 into 2.001.
    EXPECT_EQ(sel.value(QStringLiteral("N")).toDouble(), -12.35);
    EXPECT_EQ(sel.numeric(QStringLiteral("N")).toString(), QStringLiteral("-12.35"));
    EXPECT_EQ(sel.numeric(QStringLiteral("N3")).toString(), QStringLiteral("2.001"));
    EXPECT_EQ(sel.columnScale(sel.columnIndex(QStringLiteral("N"))), 2);
    EXPECT_DOUBLE_EQ(sel.value(QStringLiteral("D")).toDouble(), 1.0 / 3);
    EXPECT_EQ(sel.value(QStringLiteral("V")), QVariant(QStringLiteral("abc")));
    EXPECT_EQ(sel.value(QStringLiteral("C")), QVariant(QStringLiteral("ab")));
    EXPECT_EQ(sel.value(QStringLiteral("DT")), QVariant(QDate(1858, 11, 16)));
    EXPECT_EQ(sel.value(QStringLiteral("TS")).toDateTime(), ts);
    EXPECT_EQ(sel.value(QStringLiteral("TXT")), QVariant(QStringLiteral("text")));
    EXPECT_EQ(sel.value(QStringLiteral("BIN")), QVariant(QByteArray("\0\1\2", 3)));
    // columnType tells the two blob sub-types apart: binary comes back as QByteArray and text as
    // QString.
    EXPECT_EQ(sel.columnType(sel.columnIndex(QStringLiteral("BIN"))), QMetaType::fromType<QByteArray>());
    EXPECT_EQ(sel.columnType(sel.columnIndex(QStringLiteral("TXT"))), QMetaType::fromType<QString>());
    ASSERT_TRUE(sel.next());
    EXPECT_EQ(sel.value(0), QVariant(qlonglong(1) << 40));
    // Column 0 holds the key, so the loop starts at 1 and expects every other column of the second
    // row to be NULL.
    for (int i = 1; i < sel.columnCount(); ++i)
        EXPECT_TRUE(sel.isNull(i)) << sel.columnName(i).toStdString();
    EXPECT_FALSE(sel.next());
    // Fetching past the last row closes the cursor.
    EXPECT_FALSE(sel.isOpen());
    EXPECT_THROW(sel.value(QStringLiteral("NOPE")), DbError);
    EXPECT_THROW(ins.setParam(QStringLiteral("nope"), 1), DbError);
}

TEST_F(QueryTest, CyrillicTextIsStoredAsWin1251AndComesBackUnchanged)
{
    const QString text = QStringLiteral("Консолидиране на форми „№1“ – ЁёЇїҐґ €");
    const QString longText = text.repeated(500);
    Transaction tr(conn);
    Query ins(tr, QStringLiteral("insert into T (ID, V, TXT) values (1, :v, :txt)"));
    ins.setParam(QStringLiteral("v"), text);
    ins.setParam(QStringLiteral("txt"), longText);
    ins.execute();
    // One byte per character in the database: stored as Windows-1251.
    EXPECT_EQ(Scalar::integer(tr, QStringLiteral("select octet_length(V) from T")), text.size());
    EXPECT_EQ(Scalar::integer(tr, QStringLiteral("select octet_length(TXT) from T")), longText.size());
    // Literals in the statement text cross the boundary too.
    EXPECT_EQ(Scalar::integer(tr, QStringLiteral("select count(*) from T where V starting with 'Консолидиране'")),
              1);
    Query sel(tr, QStringLiteral("select V, TXT, upper(V) U from T where V = :v"));
    sel.setParam(QStringLiteral("V"), text);
    sel.execute();
    ASSERT_TRUE(sel.next());
    EXPECT_EQ(sel.value(QStringLiteral("v")).toString(), text);
    EXPECT_EQ(sel.value(QStringLiteral("TXT")).toString(), longText);
    // upper() in the database must give the same result as QString::toUpper, so the engine reads
    // these letters as characters and not as bytes.
    EXPECT_EQ(sel.value(QStringLiteral("U")).toString(), text.toUpper());
    // Column aliases come back in the connection's character set as well.
    Query aliased(tr, QStringLiteral("select V \"Поделение\", V as \"Шифър поделение\" from T"));
    aliased.execute();
    EXPECT_EQ(aliased.columnName(0), QStringLiteral("Поделение"));
    EXPECT_EQ(aliased.columnName(1), QStringLiteral("Шифър поделение"));

    // A character Windows-1251 has no place for is refused before anything is written.
    ins.prepare(QStringLiteral("insert into T (ID, V) values (2, :v)"));
    // ins was just prepared with a statement that needs only :v, and these characters have no code
    // in Windows-1251.
    ins.setParam(QStringLiteral("v"), QStringLiteral("日本"));
    try {
        ins.execute();
        FAIL() << "stored text Windows-1251 cannot hold";
    } catch (const DbError &e) {
        // Having no code means the layer raised the error itself, and the count below shows no
        // second row was stored.
        EXPECT_FALSE(e.hasCode());
        EXPECT_TRUE(e.text().contains(QStringLiteral("日"))) << e.text().toStdString();
    }
    EXPECT_EQ(Scalar::integer(tr, QStringLiteral("select count(*) from T")), 1);
}

TEST_F(QueryTest, BinaryBlobRoundTripAcrossSegments)
{
    QByteArray data;
    // 200000 bytes whose pattern shifts every 256 bytes, so a segment that is misplaced or
    // repeated would not compare equal.
    for (int i = 0; i < 200000; ++i)
        data.append(static_cast<char>((i * 7 + i / 256) & 0xFF));
    Transaction tr(conn);
    Query ins(tr, QStringLiteral("insert into T (ID, BIN, TXT) values (:id, :bin, :txt)"));
    ins.setParams({{"id", 1}, {"bin", data}, {"txt", QByteArray("\xEF\xF0\xE8", 3)}});
    ins.execute();
    // An empty QByteArray is stored as an empty blob and not as NULL, as the isNull check on the
    // second row shows.
    ins.setParams({{"id", 2}, {"bin", QByteArray()}, {"txt", QString()}});
    ins.execute();
    // The rows are committed and then read through a new transaction.
    tr.commit();
    Transaction reader(conn);
    Query sel(reader, QStringLiteral("select BIN, TXT from T order by ID"));
    sel.execute();
    const auto rows = sel.fetchAll();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0][0].toByteArray(), data);
    // Bytes given for a text blob are stored as they are.
    EXPECT_EQ(rows[0][1].toString(), QStringLiteral("при"));
    EXPECT_EQ(rows[1][0].toByteArray(), QByteArray());
    EXPECT_FALSE(rows[1][0].isNull());
}

TEST_F(QueryTest, NumericParametersRoundToTheScaleWithoutBinarySurprises)
{
    Transaction tr(conn);
    Query ins(tr, QStringLiteral("insert into T (ID, N) values (:id, :n)"));
    // Each value is rounded half away from zero to scale 2 from its decimal form: 1.005 gives 1.01
    // and -0.125 gives -0.13. Numeric(1234, 3) is 1.234 and becomes 1.23, and the integers get two
    // zero decimals.
    const QVariant values[] = {0.1 + 0.2, 1.005, QStringLiteral("2.675"), -0.125, 7, QVariant::fromValue(Numeric(1234, 3)),
                               QVariant(qlonglong(123456789012345))};
    const char *stored[] = {"0.30", "1.01", "2.68", "-0.13", "7.00", "1.23", "123456789012345.00"};
    for (int i = 0; i < 7; ++i) {
        ins.setParams({{"id", i}, {"n", values[i]}});
        ins.execute();
    }
    Query sel(tr, QStringLiteral("select ID, N, cast(N as varchar(30)) NT from T order by ID"));
    sel.execute();
    for (int i = 0; i < 7; ++i) {
        ASSERT_TRUE(sel.next());
        EXPECT_EQ(sel.value(QStringLiteral("NT")).toString(), QLatin1String(stored[i])) << i;
        EXPECT_EQ(sel.numeric(QStringLiteral("N")).toString(), QLatin1String(stored[i])) << i;
        // Reading N as a double must equal parsing its stored text, so no binary error is added on
        // the way out.
        EXPECT_EQ(sel.value(QStringLiteral("N")).toDouble(), QString::fromLatin1(stored[i]).toDouble()) << i;
    }
    // A name used twice gets its value at both places; the sum is exact.
    Query sum(tr, QStringLiteral("select sum(N) from T where ID = :a or ID = :a"));
    sum.setParam(QStringLiteral("a"), 0);
    sum.execute();
    ASSERT_TRUE(sum.next());
    // Only the row with ID 0 matches, so the sum is its 0.30, which compares exactly with 0.3 as a
    // double.
    EXPECT_EQ(sum.value(0).toDouble(), 0.3);
    // The text parser refuses a comma as the decimal mark, so execute throws DbError.
    ins.setParams({{"id", 100}, {"n", QStringLiteral("1,5")}});
    EXPECT_THROW(ins.execute(), DbError);
}

TEST_F(QueryTest, PreparedOnceExecutedManyWithRowsAffectedAndLazyCursor)
{
    Transaction tr(conn, TransactionKind::ReadCommitted);
    // The one :id fills both places: the key and the text 'row ' || id.
    Query ins(tr, QStringLiteral("insert into T (ID, V) values (:id, 'row ' || :id)"));
    for (int i = 1; i <= 50; ++i) {
        ins.setParam(QStringLiteral("id"), i);
        ins.execute();
    }
    Query upd(tr, QStringLiteral("update T set I = ID where ID > :n"));
    upd.setParam(QStringLiteral("n"), 40);
    upd.execute();
    // IDs 41 to 50 satisfy ID > 40, so ten rows change.
    EXPECT_EQ(upd.rowsAffected(), 10);

    // The filter marker is a comment. Text longer than the column is the
    // database's to refuse, never cut short on the way.
    Query sel(tr, QStringLiteral("select ID, V from T where /*Filter*/ 1=1 and V like :p order by ID"));
    // 'row 1%' plus 100 more % signs makes 106 characters, longer than the 60 that V holds.
    sel.setParam(QStringLiteral("p"), QStringLiteral("row 1%") + QString(100, QLatin1Char('%')));
    try {
        sel.execute();
        FAIL() << "an overlong text was accepted";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("string right truncation"))) << e.text().toStdString();
    }
    sel.setParam(QStringLiteral("p"), QStringLiteral("row 1%"));
    sel.execute();
    EXPECT_TRUE(sel.isSelect());
    ASSERT_TRUE(sel.next());
    EXPECT_EQ(sel.value(QStringLiteral("V")).toString(), QStringLiteral("row 1"));
    EXPECT_EQ(sel.row().value(QStringLiteral("ID")).toInt(), 1);
    // Retaining keeps the cursor; a plain commit closes it.
    tr.commitRetaining();
    ASSERT_TRUE(sel.next());
    // In ID order the rows matching 'row 1%' are 1, then 10 to 19, so the row after 1 is 10.
    EXPECT_EQ(sel.value(0).toInt(), 10);
    EXPECT_TRUE(sel.isOpen());
    tr.commit();
    EXPECT_FALSE(sel.isOpen());
    EXPECT_FALSE(sel.next());
    // Running it again starts the transaction anew.
    sel.execute();
    // The second run reads all eleven matches: 1 and 10 to 19.
    EXPECT_EQ(sel.fetchAll().size(), 11);
    EXPECT_TRUE(tr.isActive());
}

TEST_F(QueryTest, DatabaseErrorsCarryTheirCodeAndText)
{
    Transaction tr(conn);
    Query q(tr);
    try {
        q.prepare(QStringLiteral("selec 1 from rdb$database"));
        FAIL();
    } catch (const DbError &e) {
        EXPECT_EQ(e.code(), 335544569);   // dynamic SQL error
        EXPECT_TRUE(e.text().contains(QStringLiteral("Token unknown"))) << e.text().toStdString();
        EXPECT_STREQ(e.what(), e.text().toStdString().c_str());
    }
    // Given a statement and its values, execute prepares and runs it in one call; running it again
    // with the same :id breaks the primary key.
    q.execute(QStringLiteral("insert into T (ID) values (:id)"), {{"id", 1}});
    try {
        q.execute();
        FAIL();
    } catch (const DbError &e) {
        EXPECT_EQ(e.code(), DbError::UniqueKey);
        EXPECT_TRUE(e.text().contains(QStringLiteral("PRIMARY or UNIQUE KEY"))) << e.text().toStdString();
    }
    // The failed statement leaves the transaction usable and the first row in place.
    EXPECT_EQ(Scalar::integer(tr, QStringLiteral("select count(*) from T")), 1);
    // A Cyrillic text in the database's message reaches the caller readable.
    Query exc(tr);
    exc.setParamCheck(false);
    exc.execute(QStringLiteral("create exception E_TEST 'Грешка в отчета'"));
    // The commit defines the exception before the block raises it, and exc then runs in the same
    // Transaction, which starts anew.
    tr.commit();
    try {
        exc.execute(QStringLiteral("execute block as begin exception E_TEST; end"));
        FAIL();
    } catch (const DbError &e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("Грешка в отчета"))) << e.text().toStdString();
    }
}

} // namespace
