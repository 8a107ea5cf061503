// The consolidation's sums per address against the grouped statement they
// replace, on a real database holding the awkward cases: several periods and
// reports, two files of one division, data cells sharing an address (also
// with a trailing blank), a NULL address, NULL values, values of no data
// cell, data cells without values, and a random spread of values.
#include "db/numeric.h"
#include "db/query.h"
#include "outputs/periodsums.h"
#include "outputsfixture.h"

#include <gtest/gtest.h>

#include <QMap>
#include <QRandomGenerator>

using namespace nolt;

namespace {

// The statement the consolidation ran before, kept as the reference.
const QString kReferenceSql = QStringLiteral(
    "select\n"
    "c.cell_address,\n"
    "SUM(d.cell_value) CELL_VALUE\n"
    "from\n"
    "data_cells c\n"
    "join cell_data d on d.datacell_id = c.cell_id\n"
    "join files f on f.file_id = d.file_id\n"
    "and f.period_id=:period_id\n"
    "where\n"
    "c.sheet_id = :sheet_id\n"
    "group by c.cell_address");

// address (trailing blanks dropped; "<NULL>" for none) -> sum ("<NULL>" for none)
using Sums = QMap<QString, QString>;

QString Key(const QString& address, bool isNull)
{
    if (isNull)
        return QStringLiteral("<NULL>");
    QString a = address;
    while (a.endsWith(QLatin1Char(' ')))
        a.chop(1);
    return a;
}

Sums Reference(db::Transaction& tr, qint64 sheetId, qint64 periodId)
{
    db::Query q(tr);
    q.execute(kReferenceSql, {{"sheet_id", sheetId}, {"period_id", periodId}});
    Sums out;
    while (q.next())
        out.insert(Key(q.value(0).toString(), q.isNull(0)),
                   q.isNull(1) ? QStringLiteral("<NULL>") : q.numeric(1).toString());
    return out;
}

Sums Replacement(db::Transaction& tr, qint64 sheetId, qint64 periodId)
{
    Sums out;
    for (const TPeriodSums::Row& row : TPeriodSums(tr, periodId).SheetRows(sheetId)) {
        const QString key = Key(row.address, row.addressIsNull);
        EXPECT_FALSE(out.contains(key)) << key.toStdString();
        out.insert(key, row.sumIsNull ? QStringLiteral("<NULL>") : row.sum.toString());
    }
    return out;
}

class PeriodSumsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        report = f.addReport("Отчет");
        other = f.addReport("Друг отчет");
        for (int s = 0; s < 2; ++s) {
            sheets << f.addSheet(report, QStringLiteral("Лист%1").arg(s + 1));
            const qint64 vid = f.addVid(sheets[s], "01", "Ред");
            const qint64 col = f.addColumn(sheets[s]);
            for (int r = 3; r < 9; ++r)
                for (const char* letter : {"B", "C", "D"})
                    cells << f.addDataCell(sheets[s], vid, col, QStringLiteral("$%1$%2").arg(letter).arg(r));
            // Shared addresses: the same text, the same with a trailing
            // blank, and no address at all.
            cells << f.addDataCell(sheets[s], vid, col, "$B$3") << f.addDataCell(sheets[s], vid, col, "$C$3 ");
            nullCells << f.addDataCell(sheets[s], vid, col, "$Z$1");
            f.exec("update DATA_CELLS set CELL_ADDRESS = null where CELL_ID = :id", {{"id", nullCells.last()}});
            cells << nullCells.last();
        }
        for (int p = 0; p < 3; ++p)
            periods << f.addPeriod(QStringLiteral("P%1").arg(p + 1));
        for (int d = 0; d < 4; ++d)
            divisions << f.addDivision(QString::number(100 + d), QStringLiteral("Поделение %1").arg(d));
    }

    void expectSame()
    {
        for (qint64 period : periods)
            for (qint64 sheet : sheets) {
                const Sums expected = Reference(f.transaction, sheet, period);
                EXPECT_EQ(Replacement(f.transaction, sheet, period), expected)
                    << "sheet " << sheet << " period " << period;
            }
    }

    OutputsFixture f;
    qint64 report = 0, other = 0;
    QList<qint64> sheets, cells, nullCells, periods, divisions;
};

TEST_F(PeriodSumsTest, SameRowsAndSumsAsTheGroupedStatement)
{
    QRandomGenerator random(20261212);
    for (qint64 period : periods.mid(0, 2))
        for (qint64 division : divisions) {
            // Two files of each division, one of them filed under the other
            // report (its values still count: the sum asks only the period).
            for (qint64 rep : {report, report, other}) {
                const qint64 file = f.addFile(division, rep, period);
                for (qint64 cell : cells) {
                    if (random.bounded(3) == 0)
                        continue;   // not every cell has a value
                    f.addValue(file, cell, random.bounded(2000000) / 100.0 - 10000.0);
                }
            }
        }
    const qint64 file = f.addFile(divisions[0], report, periods[0]);
    // NULL values: alone in a group, and beside numbers.
    f.exec("insert into CELL_DATA (FILE_ID, DATACELL_ID, CELL_VALUE) values (:f, :c, null)",
           {{"f", file}, {"c", nullCells[0]}});
    f.exec("insert into CELL_DATA (FILE_ID, DATACELL_ID, CELL_VALUE) values (:f, :c, null)",
           {{"f", file}, {"c", cells[0]}});
    // A value of no data cell, and one of no file.
    f.exec("insert into CELL_DATA (FILE_ID, DATACELL_ID, CELL_VALUE) values (:f, null, 5)", {{"f", file}});
    f.exec("insert into CELL_DATA (FILE_ID, DATACELL_ID, CELL_VALUE) values (null, :c, 5)", {{"c", cells[1]}});

    expectSame();
    // The period without files gives no rows; the others give some.
    EXPECT_TRUE(Replacement(f.transaction, sheets[0], periods[2]).isEmpty());
    EXPECT_FALSE(Replacement(f.transaction, sheets[1], periods[1]).isEmpty());
}

TEST_F(PeriodSumsTest, GroupOfNullValuesOnlySumsToNull)
{
    const qint64 file = f.addFile(divisions[0], report, periods[0]);
    f.exec("insert into CELL_DATA (FILE_ID, DATACELL_ID, CELL_VALUE) values (:f, :c, null)",
           {{"f", file}, {"c", nullCells[0]}});
    expectSame();
    const Sums sums = Replacement(f.transaction, sheets[0], periods[0]);
    ASSERT_EQ(sums.size(), 1);
    EXPECT_EQ(sums.value("<NULL>"), "<NULL>");
}

TEST_F(PeriodSumsTest, SumBeyondEighteenDigitsFailsLikeTheDatabase)
{
    const qint64 file = f.addFile(divisions[0], report, periods[0]);
    for (int i = 0; i < 10; ++i)
        f.exec("insert into CELL_DATA (FILE_ID, DATACELL_ID, CELL_VALUE) values (:f, :c, :v)",
               {{"f", file}, {"c", cells[0]}, {"v", "9999999999999999.99"}});
    EXPECT_THROW(Reference(f.transaction, sheets[0], periods[0]), std::exception);
    EXPECT_THROW(TPeriodSums(f.transaction, periods[0]).SheetRows(sheets[0]), std::exception);
}

} // namespace
