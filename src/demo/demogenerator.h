// WriteDemo: writes the whole demo into an empty folder: the marked-up
// template and its report-definition document, the consolidation template,
// the divisions' workbooks (some zipped) in an intake folder with its
// "Ready" subfolder, the database with divisions and period, the database
// list naming it, and the sums the consolidation must show.
#pragma once

#include "demo/demoreport.h"

#include <QString>

#include <functional>

namespace nolt::demo {

struct DemoFiles {
    QString folder;
    QString database;
    QString databaseList;
    QString markedUpTemplate;
    QString definition;
    QString consolidationTemplate;
    QString intakeFolder;
    QString expected;
    QString userTables;    // the user table's definition for table-create
    int vehicles = 0;      // rows the divisions' workbooks list in it
    int workbooks = 0;     // division workbooks written, zipped ones included
    int archives = 0;      // of which sent as .zip
};

// Name of the database list entry the demo writes.
inline const QString kDemoEntryName = QStringLiteral("Демо - Месечен отчет на клоновете");

// folder must be empty or not exist yet. progress receives one line per step.
DemoFiles WriteDemo(const QString& folder, const DemoReport& report,
                    const std::function<void(const QString&)>& progress = {});

} // namespace nolt::demo
