// TPivotWidget: the pivot grid with its field panel and toolbar (measure,
// sort order, totals, export to a workbook or PDF, print preview), bound to
// rows held elsewhere. Every change of the layout recomputes the grid.
#pragma once

#include "analysis/pivotdata.h"
#include "analysis/pivotlayout.h"
#include "analysis/pivotresult.h"

#include <QWidget>

class QAction;
class QCheckBox;
class QComboBox;
class QToolBar;

namespace nolt {

class TPivotFieldPanel;
class TPivotGridView;

class TPivotWidget : public QWidget {
    Q_OBJECT
public:
    explicit TPivotWidget(QWidget* parent = nullptr);

    // The rows to pivot (not owned; they must outlive their use here);
    // nullptr shows an empty grid.
    void SetData(const TPivotData* data);
    void SetLayout(const TPivotLayout& layout);
    const TPivotLayout& Layout() const { return m_layout; }
    // The title of printed pages and PDF files.
    void SetTitle(const QString& title) { m_title = title; }
    const TPivotResult& Result() const { return m_result; }

    TPivotGridView* Grid() const { return m_grid; }
    TPivotFieldPanel* Panel() const { return m_panel; }
    QToolBar* ToolBar() const { return m_toolBar; }
    // The row of the file actions (workbook, PDF, print preview); windows
    // add their own buttons to it.
    QToolBar* FileBar() const { return m_fileBar; }

    // The exports behind the toolbar's buttons, with the file named.
    void ExportWorkbook(const QString& path);
    void ExportPdf(const QString& path);

signals:
    void layoutChanged();

private:
    void Recompute();
    void SyncControls();
    void ApplyControls();
    void EditFilter(const QString& field);
    void AskExportWorkbook();
    void AskExportPdf();
    void PrintPreview();

    const TPivotData* m_data = nullptr;
    TPivotData m_empty;
    TPivotLayout m_layout;
    TPivotResult m_result;
    QString m_title;
    bool m_syncing = false;

    QToolBar* m_fileBar;
    QToolBar* m_toolBar;
    QComboBox* m_aggregate;
    QComboBox* m_measureField;
    QComboBox* m_rowSort;
    QComboBox* m_columnSort;
    QCheckBox* m_rowTotals;
    QCheckBox* m_columnTotals;
    TPivotFieldPanel* m_panel;
    TPivotGridView* m_grid;
};

} // namespace nolt
