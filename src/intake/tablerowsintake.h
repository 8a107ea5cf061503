// TTableRowsIntake: LoadTableRows — copies the rows of each ticked
// user-defined table from the open workbook into its TBL_<n> table, one
// database row per qualifying sheet row, tagged with the file's FILE_ID.
// Rows are read from TBL_BEGIN to TBL_END of the table's sheet and reading
// stops at the first row whose criterion cell does not match CRIT_EXP ("*"
// reads every row). Each cell's text is converted by the column's type; a
// row is stored when a number or date column gave it data. Rows past the
// sheet's last filled row are never read: they could give no data.
#pragma once

#include "intake/tablerowsloader.h"

#include <QString>

namespace nolt {

class TTableRowsIntake : public TTableRowsLoader {
public:
    void LoadTableRows(const TTableRowsContext& context) override;

    // The information line for a cell that could not be read or converted.
    static QString CellErrorLine(const QString& fileName, const QString& sheet, qint64 row, int column);
};

// CommaToPoint: every "," replaced by ".".
QString CommaToPoint(const QString& text);

} // namespace nolt
