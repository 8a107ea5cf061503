// DemoValues: the numbers of the demo's workbooks, in cents so that sums are
// exact: what one division reports, and the sums the consolidation must show.
#pragma once

#include "demo/demoreport.h"

#include <QHash>
#include <QString>

namespace nolt::demo {

class DemoValues {
public:
    // The made-up but plausible figures of one division (the same every
    // run): staff counts and pay, income and costs, sales by goods group.
    static DemoValues ForDivision(const DemoReport& report, int divisionIndex);
    // The sum over every division that submits.
    static DemoValues Consolidated(const DemoReport& report);

    // An item's data cell; absent means the workbook leaves the cell empty.
    bool has(int sheet, const QString& item, const QString& column) const;
    qint64 cents(int sheet, const QString& item, const QString& column) const;
    void set(int sheet, const QString& item, const QString& column, qint64 cents);
    void add(const DemoValues& other);

    // What the line shows in the column: an item its data cell, a group the
    // sum of its items, a total its formula.
    qint64 lineCents(const DemoReport& report, int sheet, const DemoLine& line, const DemoColumn& column) const;

private:
    static QString key(int sheet, const QString& item, const QString& column);
    QHash<QString, qint64> m_cents;
};

// Cents as decimal text with "." ("1234.5", "-3", "0.07").
QString CentsText(qint64 cents);

} // namespace nolt::demo
