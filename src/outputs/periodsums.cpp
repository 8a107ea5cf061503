#include "outputs/periodsums.h"

#include "db/dberror.h"
#include "db/query.h"

#include <QHash>

#include <limits>

namespace nolt {

namespace {

// CELL_DATA.CELL_VALUE is NUMERIC(18,2); its SUM keeps the scale.
constexpr int kScale = 2;
constexpr long kIntegerOverflow = 335544779;

// Sums are kept wider than the column while adding up; only a total that
// does not fit the database's 64-bit sum is an error.
qint64 Checked(__int128 sum)
{
    if (sum > std::numeric_limits<qint64>::max() || sum < std::numeric_limits<qint64>::min())
        throw db::DbError(QStringLiteral("Integer overflow.  The result of an integer operation caused the "
                                         "most significant bit of the result to carry."),
                          kIntegerOverflow);
    return static_cast<qint64>(sum);
}

// The database compares VARCHAR values without their trailing blanks.
QString GroupKey(const QString& address)
{
    qsizetype n = address.size();
    while (n > 0 && address.at(n - 1) == QLatin1Char(' '))
        --n;
    return address.left(n);
}

} // namespace

TPeriodSums::TPeriodSums(db::Transaction& transaction, qint64 periodId) : m_transaction(transaction)
{
    // The plan is fixed: the period's files through their period index, then
    // their values through the file index. Left to itself the optimizer may
    // walk CELL_DATA in natural order, whose cost grows with every period
    // ever stored. A database whose indexes carry other names (one made
    // before this schema) gets the optimizer's own plan.
    const QString sql = QStringLiteral("select d.datacell_id, sum(d.cell_value) from files f "
                                       "join cell_data d on d.file_id = f.file_id where f.period_id = :period_id "
                                       "group by d.datacell_id");
    db::Query scan(m_transaction);
    try {
        scan.prepare(sql + QStringLiteral(" plan sort (join (f index (fk_files_period), d index (fk_cell_data_file)))"));
    } catch (const db::DbError&) {
        scan.prepare(sql);
    }
    scan.setParam(QStringLiteral("period_id"), periodId);
    scan.execute();
    while (scan.next()) {
        if (scan.isNull(0))
            continue;   // values of no data cell join nothing
        CellSum& cell = m_cells[scan.value(0).toLongLong()];
        if (scan.isNull(1))
            continue;   // only NULL values
        cell.units = scan.numeric(1).rescaled(kScale).units();
        cell.anyValue = true;
    }
}

QList<TPeriodSums::Row> TPeriodSums::SheetRows(qint64 sheetId) const
{
    db::Query cells(m_transaction);
    cells.execute(QStringLiteral("select cell_id, cell_address from data_cells where sheet_id = :sheet_id"),
                  {{QStringLiteral("sheet_id"), sheetId}});
    QList<Row> rows;
    QList<__int128> totals;
    QHash<QString, qsizetype> byAddress;
    qsizetype nullAddressRow = -1;
    while (cells.next()) {
        const auto found = m_cells.constFind(cells.value(0).toLongLong());
        if (found == m_cells.constEnd())
            continue;
        qsizetype* slot = nullptr;
        if (cells.isNull(1)) {
            slot = &nullAddressRow;
        } else {
            auto it = byAddress.find(GroupKey(cells.value(1).toString()));
            if (it == byAddress.end())
                it = byAddress.insert(GroupKey(cells.value(1).toString()), -1);
            slot = &it.value();
        }
        if (*slot < 0) {
            Row row;
            row.addressIsNull = cells.isNull(1);
            row.address = cells.value(1).toString();
            row.sum = db::Numeric(0, kScale);
            row.sumIsNull = true;
            *slot = rows.size();
            rows.append(row);
            totals.append(0);
        }
        if (found->anyValue) {
            totals[*slot] += found->units;
            rows[*slot].sumIsNull = false;
        }
    }
    for (qsizetype i = 0; i < rows.size(); ++i)
        rows[i].sum = db::Numeric(Checked(totals[i]), kScale);
    return rows;
}

} // namespace nolt
