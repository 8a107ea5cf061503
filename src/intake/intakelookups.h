// The intake's own look-ups beside the shared ones (appcore/lookups.h): a
// period typed into the period picker, added on the spot, and the
// single-file page's search for a division by the code in a file name.
#pragma once

#include <QString>
#include <QtGlobal>

namespace nolt {

namespace db { class Transaction; }

// A typed period: PROC_ADD_PERIOD with the text trimmed of blanks; the
// period's key (an existing period of that name, or a new one). It lives in
// the caller's transaction; when another user's transaction holds a new
// period of that name uncommitted, the call waits (up to two minutes) for
// it and returns that period, so concurrent runs share one row.
qint64 AddTypedPeriod(db::Transaction& transaction, const QString& typedText);

// The single-file page's search: the long name of the division whose code
// equals code exactly; empty when there is none.
QString DivisionLongNameByCode(db::Transaction& transaction, const QString& code);

} // namespace nolt
