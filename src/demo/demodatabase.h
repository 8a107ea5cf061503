// CreateDemoDatabase: a new database file holding the demo's divisions and
// its reporting period, ready for the report to be imported and filled.
#pragma once

#include "demo/demoreport.h"

namespace nolt::demo {

inline const QString kDemoUser = QStringLiteral("SYSDBA");
inline const QString kDemoPassword = QStringLiteral("masterkey");

void CreateDemoDatabase(const QString& path, const DemoReport& report);

} // namespace nolt::demo
