// CreateDemoDatabase: a new database file holding the demo's divisions and
// its reporting period, ready for the report to be imported and filled.
#pragma once

#include "demo/demoreport.h"

namespace nolt::demo {

inline const QString kDemoUser = QStringLiteral("SYSDBA");
inline const QString kDemoPassword = QStringLiteral("masterkey");

// The name of the demo's column inquiry (PARALLELCOL): the first column of
// the first sheet side by side for every division, right of the template's
// own columns, with the division names and codes in the header rows.
inline const QString kDemoColumnInquiry = QStringLiteral("Колона по поделения");

// templatePath: the consolidation template the column inquiry fills too.
void CreateDemoDatabase(const QString& path, const DemoReport& report, const QString& templatePath);

} // namespace nolt::demo
