// DemoReport: the sample report of the demo in one place: its sheets, nested
// row kinds, columns and layout, the divisions that submit it and the period.
// The marked-up template, the report-definition document, the consolidation
// template and the division workbooks are all drawn from this model, so they
// always agree with each other.
#pragma once

#include <QDate>
#include <QList>
#include <QString>

namespace nolt::demo {

struct DemoColumn {
    QString code;      // COLUMN_SHIF
    QString name;      // the header text, also the column's name
    int column = 0;    // worksheet column number
    bool money = false;
};

enum class LineKind {
    Group,   // a row kind with child row kinds; its cells sum the children
    Item,    // a row kind whose cells are data cells
    Total,   // a formula row: plusRows minus minusRows
};

struct DemoLine {
    LineKind kind = LineKind::Item;
    int row = 0;
    QString code;          // the row kind's code (empty for a total)
    QString name;          // the label in column B
    QString parent;        // code of the enclosing group, empty at top level
    QList<int> plusRows;   // totals only
    QList<int> minusRows;
};

struct DemoSheet {
    static constexpr int kTitleRow = 1;
    static constexpr int kDivisionRow = 2;
    static constexpr int kHeaderRow = 3;
    static constexpr int kNumberRow = 4;    // column numbers; column markup in the template
    static constexpr int kCodeColumn = 1;   // row kind codes (the dynamic area's key cells)
    static constexpr int kLabelColumn = 2;

    QString name;          // worksheet name, also the sheet's name in the report
    QString title;
    QString lineHeader;    // header of the label column
    bool dynamic = false;  // rows of the items may be reordered by a division
    QList<DemoColumn> columns;
    QList<DemoLine> lines;

    int maxRow() const;
    int maxColumn() const;
    // Dynamic area: rows of the first and the last item.
    int dinFrom() const;
    int dinTo() const;
    QList<const DemoLine*> items() const;
    const DemoLine* line(const QString& code) const;
    // The items of a group, in row order.
    QList<const DemoLine*> children(const QString& groupCode) const;
};

struct DemoDivision {
    QString code;        // DIV_SHIF, also the start of the workbook's name
    QString name;        // DIV_NAME
    QString longName;    // DIV_LONG_NAME
    QString fileStem;    // workbook name without extension
    QString extension = QStringLiteral(".xls");  // the workbook's format: .xls, .xlsx or .ods
    bool submits = true; // has a workbook in the intake folder
    bool zipped = false; // sent as a .zip holding the workbook
    bool reordered = false;  // the dynamic area's rows in another order
};

struct DemoReport {
    QString name;
    QString description;
    QString periodName;
    QString periodDescription;
    QDate periodBegin;
    QDate periodEnd;
    QList<DemoSheet> sheets;
    QList<DemoDivision> divisions;

    // The sample the demo writes.
    static DemoReport Standard();

    QList<const DemoDivision*> submitting() const;
};

// The data cell of an item and a column: its code and name as the report
// definition gives them.
QString DataCellCode(const DemoLine& item, const DemoColumn& column);
QString DataCellName(const DemoLine& item, const DemoColumn& column);

} // namespace nolt::demo
