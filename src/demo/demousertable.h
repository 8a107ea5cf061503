// The demo's user-defined table: every branch lists its company cars below
// the lines of the sheet "Персонал" (number, model, registration, year,
// mileage, last inspection). The table's definition (for nolt2005-cli
// table-create), the rows each division sends and the list's frame on the
// forms all come from here.
#pragma once

#include "demo/demoreport.h"
#include "demo/fodsdocument.h"
#include "usertables/tabledraft.h"

#include <QDate>
#include <QList>

namespace nolt::demo {

struct DemoVehicle {
    QString model;
    QString plate;
    int year = 0;
    QString mileage;     // as the branch typed it: a number, or text with a decimal comma
    bool mileageAsText = false;
    QDate inspection;    // invalid: not filled in
};

struct DemoVehicleTable {
    QString name;        // TBL_NAME
    QString sheet;       // the report's sheet holding the list
    int titleRow = 0;
    int headerRow = 0;
    int firstRow = 0;    // first vehicle; the consolidation lists from here
    int divisionColumn = 0;

    static DemoVehicleTable Standard(const DemoReport& report);
    // The definition: criterion "has a value" in column A, five columns.
    TTableDraft Draft() const;
    // The frame on a form: title and column headers (and the label column's
    // header on the consolidation template).
    void WriteFrame(FodsSheet& out, bool consolidation) const;
    // A division's cars under the frame, and a note after an empty row that
    // the intake must not read.
    void WriteRows(FodsSheet& out, const QList<DemoVehicle>& vehicles) const;
};

// The cars of the division at that index in the report's list (one to three).
QList<DemoVehicle> DivisionVehicles(int divisionIndex);

} // namespace nolt::demo
