// The intake window's own look-ups beside the shared ones (appcore/lookups.h):
// the user's divisions, a typed period added on the spot, and the
// single-file page's search for a division by the code in a file name.
#pragma once

#include "appcore/lookups.h"

#include <QString>
#include <QVector>
#include <QtGlobal>

namespace nolt {

namespace db { class Transaction; }

// DIVISIONS the user maintains (FROM_INPUT_VALUES null), shown as ShifLongName:
// DIV_SHIF + " " + DIV_LONG_NAME, or the long name alone; at most 61 characters.
QVector<TPickItem> LoadDivisionPicker(db::Transaction& transaction);

// A typed period: PROC_ADD_PERIOD with the text trimmed of blanks; the
// period's key (an existing period of that name, or a new one). It lives in
// the caller's transaction; when another user's transaction holds a new
// period of that name uncommitted, the call waits (up to two minutes) for
// it and returns that period, so concurrent runs share one row.
qint64 AddTypedPeriod(db::Transaction& transaction, const QString& typedText);

// The single-file page's search: the long name of the division whose code
// equals code exactly; empty when there is none.
QString DivisionLongNameByCode(db::Transaction& transaction, const QString& code);

// The report's cell that names the division (name-from-a-cell mode).
struct TDivisionNameCell {
    QString sheet;     // REPORT.DIV_NAME_SHEET
    QString address;   // REPORT.DIV_NAME_ADDRESS
};
TDivisionNameCell LoadDivisionNameCell(db::Transaction& transaction, qint64 reportId);

} // namespace nolt
