// TDataGrid: the data grid every window uses over a TDataSet: titles on one
// or two levels, a filter row whose conditions narrow the select on the
// server (as bound parameters in place of the "/*Filter*/ 1=1" marker), a
// footer row, check-box, pick-list and look-up columns with an ellipsis
// button, sorting by a click on a title (several columns with Ctrl), find,
// cut / copy / paste / delete / select all on cells, resizing and moving
// columns, several selected rows, the current row highlighted and a print
// preview. Errors from the dataset are shown in the standard error box.
#pragma once

#include "ui/gridcolumn.h"

#include <QVector>
#include <QWidget>

class QTableView;

namespace nolt {

class TDataSet;
class TDataSetModel;
class TGridDelegate;
class TGridFooter;
class TGridHeader;
class TSettingsStorage;

class TDataGrid : public QWidget {
    Q_OBJECT
public:
    explicit TDataGrid(QWidget* parent = nullptr);

    void SetDataSet(TDataSet* dataSet);
    TDataSet* DataSet() const { return m_dataSet; }
    TDataSetModel* Model() const { return m_model; }
    QTableView* View() const { return m_view; }
    TGridHeader* Header() const { return m_header; }
    TGridFooter* Footer() const { return m_footer; }

    void SetColumns(const QVector<TGridColumn>& columns);
    // The model column showing a field; -1 when none does.
    int ColumnOfField(const QString& field) const;

    void SetFilterRowVisible(bool visible);
    void SetFooterVisible(bool visible);
    void SetMultiSelect(bool on);
    void SetEnterMovesToNextCell(bool on) { m_enterMoves = on; }
    void SetReadOnly(bool on);
    // Title used by the print preview.
    void SetPrintTitle(const QString& title) { m_printTitle = title; }

    // ---- Filter row ---------------------------------------------------------------
    void SetFilterText(int column, const QString& text);
    QString FilterText(int column) const;
    // Narrows the dataset by the filter row and opens it again. Returns false
    // (after showing the error) when a filter text cannot be used.
    bool ApplyFilter();

    // ---- Commands -------------------------------------------------------------------
    // Sorts by a column; adding keeps the columns sorted so far as major keys.
    void SortByColumn(int column, bool add = false);
    // Finds text (case-insensitive, part of the cell) in the current column
    // from the row after the current one, wrapping; moves there.
    bool Find(const QString& text);
    void FindDialog();
    void Copy();
    void Cut();
    void Paste();
    void DeleteCells();
    void SelectAllCells();
    void PrintPreview();

    // ---- Layout ---------------------------------------------------------------------
    // Column widths and order, kept under path in the settings storage.
    void SaveLayout(TSettingsStorage& storage, const QString& path) const;
    void RestoreLayout(const TSettingsStorage& storage, const QString& path);

    // Shows an error in the standard error box.
    void ShowError(const QString& text);

signals:
    // The ellipsis button of a column was pressed in the current row.
    void editButtonClicked(int column);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void syncCurrentFromView(int row);
    void syncCurrentFromDataSet(int row);
    void applyColumnGeometry();
    QString selectionText() const;
    void updateVerticalHeader();

    TDataSet* m_dataSet = nullptr;
    TDataSetModel* m_model = nullptr;
    QTableView* m_view = nullptr;
    TGridHeader* m_header = nullptr;
    TGridFooter* m_footer = nullptr;
    TGridDelegate* m_delegate = nullptr;
    QVector<TGridColumn> m_columns;
    QByteArray m_headerState;
    QString m_printTitle;
    bool m_syncing = false;
    bool m_enterMoves = false;
    bool m_readOnly = false;
};

} // namespace nolt
