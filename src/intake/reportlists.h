// LoadIntakeSheets and LoadIntakeTables: fill the sheet and table lists of
// the intake for the chosen report.
#pragma once

#include "intake/intakelists.h"

namespace nolt {

namespace db { class Transaction; }

// The report's sheets that own data cells, by SHEET_ID, all ticked.
QVector<TSheetRow> LoadIntakeSheets(db::Transaction& transaction, qint64 reportId);
// The report's generated and active user-defined tables, by TBL_ID, all ticked.
QVector<TTableRow> LoadIntakeTables(db::Transaction& transaction, qint64 reportId);

} // namespace nolt
