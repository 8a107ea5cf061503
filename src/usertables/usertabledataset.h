// Binds the data page's data set to the statements BuildDataSql made: the
// select, the writing statements with the generator of TBL_<n> (none in the
// all-records view, which is therefore read-only), and new rows belonging
// to the remembered file.
#pragma once

#include "usertables/usertabledata.h"

namespace nolt {

class TDataSet;

void ApplyDataStatements(TDataSet& dataSet, const TDataStatements& statements, qint64 fileId);

} // namespace nolt
