// TGridPrinter: prints what a data grid shows — its visible columns in their
// order and widths, the titles, every row of the dataset and the footers —
// through a print preview dialog.
#pragma once

#include <QString>

class QPainter;
class QPrinter;
class QTableView;
class QWidget;

namespace nolt {

class TDataSetModel;

class TGridPrinter {
public:
    TGridPrinter(QTableView* view, TDataSetModel* model, QString title);

    // Opens the preview dialog (all rows are read first).
    void Preview(QWidget* parent);
    // Lays the grid out on the printer's pages.
    void Print(QPrinter* printer);

private:
    QTableView* m_view;
    TDataSetModel* m_model;
    QString m_title;
};

} // namespace nolt
