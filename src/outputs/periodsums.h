// TPeriodSums: the consolidation's sums of one period, per cell address of a
// sheet. One statement reads the stored values of the period through the
// period's files (the indexes on FILES.PERIOD_ID and CELL_DATA.FILE_ID) and
// sums them per data cell, for every sheet at once; a sheet's rows then come
// from its data cells, added up per address in memory. The cost thus
// follows the values of the period asked for, not every value the database
// has ever stored.
//
// The rows are exactly those of the grouped statement
//   select c.cell_address, SUM(d.cell_value) from data_cells c
//   join cell_data d on d.datacell_id = c.cell_id
//   join files f on f.file_id = d.file_id and f.period_id = :period_id
//   where c.sheet_id = :sheet_id group by c.cell_address
// one row per address of the sheet with at least one stored value in the
// period, whatever the file's division or report; data cells sharing an
// address add up; addresses compare as the database compares them (trailing
// blanks ignored); a group of NULL values sums to NULL; an overflow of the
// 18-digit sum is an error as in the database.
#pragma once

#include "db/numeric.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

namespace nolt {

namespace db {
class Transaction;
}

class TPeriodSums {
public:
    // One row: the address as stored (a NULL address reads as a null
    // string) and the sum (an invalid QVariant for a group of NULL values).
    struct Row {
        QString address;
        bool addressIsNull = false;
        db::Numeric sum;
        bool sumIsNull = false;
        // The sum as the consolidation writes it (NULL gives 0).
        double value() const { return sumIsNull ? 0.0 : sum.toDouble(); }
    };

    // Reads and adds up every stored value of the period.
    TPeriodSums(db::Transaction& transaction, qint64 periodId);

    // The rows of one sheet, in no particular order.
    QList<Row> SheetRows(qint64 sheetId) const;

private:
    struct CellSum {
        __int128 units = 0;     // at scale 2, the scale of CELL_DATA.CELL_VALUE
        bool anyValue = false;  // at least one value that is not NULL
    };
    db::Transaction& m_transaction;
    QHash<qint64, CellSum> m_cells;   // DATACELL_ID -> sum; present when a row exists
};

} // namespace nolt
