/*
 * Binds pivot data to a field panel, a toolbar of measure, sort and totals controls, and a grid
 * view, with one TPivotLayout as the shared state. SyncControls copies the layout into the
 * controls; ApplyControls copies the controls back into the layout. Every change from the
 * controls, the panel, a fold click or the filter dialog goes through Recompute, which rebuilds
 * m_result and the grid's sheet, and then emits layoutChanged. SetData and SetLayout recompute
 * without emitting. The workbook, PDF and print outputs all render PivotToSheet(m_result).
 */
#include "analysis/ui/pivotwidget.h"

#include "analysis/pivotengine.h"
#include "analysis/pivotexport.h"
#include "analysis/pivotpagepainter.h"
#include "analysis/pivotsheet.h"
#include "analysis/ui/pivotfieldpanel.h"
#include "analysis/ui/pivotfilterdialog.h"
#include "analysis/ui/pivotgridview.h"
#include "spreadsheet/spreadsheet.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QToolBar>
#include <QVBoxLayout>

#include <memory>

namespace nolt {

namespace {

// The order here is the order of the aggregate combo. Each entry stores the enum value as item
// data, so findData and currentData map back to it.
const TPivotAggregate kAggregates[] = {TPivotAggregate::Sum, TPivotAggregate::Count, TPivotAggregate::Min,
                                       TPivotAggregate::Max, TPivotAggregate::Average};

// The sort choices: by label or value, ascending or descending.
const struct {
    const char* caption;
    TPivotAxisSort::By by;
    bool descending;
} kSorts[] = {
    {"име ↑", TPivotAxisSort::By::Label, false},
    {"име ↓", TPivotAxisSort::By::Label, true},
    {"стойност ↑", TPivotAxisSort::By::Value, false},
    {"стойност ↓", TPivotAxisSort::By::Value, true},
};

void FillSorts(QComboBox* combo)
{
    for (const auto& sort : kSorts)
        combo->addItem(QString::fromUtf8(sort.caption));
}

// Only the order and direction are compared. A sort with no matching entry shows the first choice.
int SortIndex(const TPivotAxisSort& sort)
{
    for (int i = 0; i < int(std::size(kSorts)); ++i) {
        if (kSorts[i].by == sort.by && kSorts[i].descending == sort.descending)
            return i;
    }
    return 0;
}

// Shows the busy cursor while an export runs.
class BusyCursor {
public:
    // The cursor is restored when the scope ends, including when the export throws.
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

TPivotWidget::TPivotWidget(QWidget* parent)
    : QWidget(parent)
    , m_fileBar(new QToolBar(this))
    , m_toolBar(new QToolBar(this))
    , m_aggregate(new QComboBox(this))
    , m_measureField(new QComboBox(this))
    , m_rowSort(new QComboBox(this))
    , m_columnSort(new QComboBox(this))
    , m_rowTotals(new QCheckBox(QStringLiteral("Общо редове"), this))
    , m_columnTotals(new QCheckBox(QStringLiteral("Общо колони"), this))
    , m_panel(new TPivotFieldPanel(this))
    , m_grid(new TPivotGridView(this))
{
    m_aggregate->setObjectName(QStringLiteral("cbAggregate"));
    m_measureField->setObjectName(QStringLiteral("cbMeasureField"));
    m_rowSort->setObjectName(QStringLiteral("cbRowSort"));
    m_rowSort->setToolTip(QStringLiteral("Подреждане на редовете по наименование или по стойност на мярката"));
    m_columnSort->setObjectName(QStringLiteral("cbColumnSort"));
    m_columnSort->setToolTip(QStringLiteral("Подреждане на колоните по наименование или по стойност на мярката"));
    m_rowTotals->setObjectName(QStringLiteral("cbRowTotals"));
    m_columnTotals->setObjectName(QStringLiteral("cbColumnTotals"));
    for (TPivotAggregate aggregate : kAggregates)
        m_aggregate->addItem(PivotAggregateCaption(aggregate), int(aggregate));
    FillSorts(m_rowSort);
    FillSorts(m_columnSort);

    m_toolBar->setObjectName(QStringLiteral("tbPivot"));
    m_toolBar->addWidget(new QLabel(QStringLiteral(" Мярка "), this));
    m_toolBar->addWidget(m_aggregate);
    m_toolBar->addWidget(m_measureField);
    m_toolBar->addSeparator();
    m_toolBar->addWidget(new QLabel(QStringLiteral(" Ред на редовете "), this));
    m_toolBar->addWidget(m_rowSort);
    m_toolBar->addWidget(new QLabel(QStringLiteral(" на колоните "), this));
    m_toolBar->addWidget(m_columnSort);
    m_toolBar->addSeparator();
    m_toolBar->addWidget(m_rowTotals);
    m_toolBar->addWidget(m_columnTotals);
    m_fileBar->setObjectName(QStringLiteral("tbPivotFile"));
    m_fileBar->addAction(QStringLiteral("Към работна книга..."), this, &TPivotWidget::AskExportWorkbook)
        ->setObjectName(QStringLiteral("actExportWorkbook"));
    m_fileBar->addAction(QStringLiteral("Към PDF..."), this, &TPivotWidget::AskExportPdf)
        ->setObjectName(QStringLiteral("actExportPdf"));
    m_fileBar->addAction(QStringLiteral("Печат на таблицата..."), this, &TPivotWidget::PrintPreview)
        ->setObjectName(QStringLiteral("actPrintPreview"));
    m_measureField->setSizeAdjustPolicy(QComboBox::AdjustToContents);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_fileBar);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_panel);
    layout->addWidget(m_grid, 1);

    // The combos and check boxes emit change signals while SyncControls refills them. m_syncing
    // drops those signals, so a half-refilled state is never written back into the layout.
    const auto controlChanged = [this] {
        if (!m_syncing)
            ApplyControls();
    };
    connect(m_aggregate, &QComboBox::currentIndexChanged, this, controlChanged);
    connect(m_measureField, &QComboBox::currentIndexChanged, this, controlChanged);
    connect(m_rowSort, &QComboBox::currentIndexChanged, this, controlChanged);
    connect(m_columnSort, &QComboBox::currentIndexChanged, this, controlChanged);
    connect(m_rowTotals, &QCheckBox::toggled, this, controlChanged);
    connect(m_columnTotals, &QCheckBox::toggled, this, controlChanged);
    connect(m_panel, &TPivotFieldPanel::axesChanged, this,
            [this](const QStringList& rows, const QStringList& columns, const QStringList& filters) {
                // An axis loses its fold state only when its field list changes; changes to the
                // filter fields alone keep it.
                if (rows != m_layout.rows)
                    m_layout.collapsedRows.clear();
                if (columns != m_layout.columns)
                    m_layout.collapsedColumns.clear();
                m_layout.rows = rows;
                m_layout.columns = columns;
                m_layout.filters = filters;
                Recompute();
                emit layoutChanged();
            });
    connect(m_panel, &TPivotFieldPanel::filterRequested, this, &TPivotWidget::EditFilter);
    connect(m_grid, &TPivotGridView::toggleRequested, this,
            [this](bool rowAxis, const QStringList& path, bool collapse) {
                m_layout.SetCollapsed(rowAxis ? TPivotLayout::Axis::Rows : TPivotLayout::Axis::Columns, path,
                                      collapse);
                Recompute();
                emit layoutChanged();
            });
    // Starting on the empty data set means m_data is never null in any other method.
    SetData(nullptr);
}

void TPivotWidget::SetData(const TPivotData* data)
{
    // nullptr is replaced by m_empty, so the other methods may always dereference m_data.
    m_data = data ? data : &m_empty;
    SyncControls();
    Recompute();
}

void TPivotWidget::SetLayout(const TPivotLayout& layout)
{
    m_layout = layout;
    SyncControls();
    Recompute();
}

void TPivotWidget::SyncControls()
{
    m_syncing = true;
    m_measureField->clear();
    // The first entry carries an empty field name, which ApplyControls turns into a Count. It is
    // followed by the Number fields only.
    m_measureField->addItem(QStringLiteral("редове"), QString());
    for (const TPivotField& field : m_data->Fields()) {
        if (field.kind == TPivotFieldKind::Number)
            m_measureField->addItem(field.caption, field.name);
    }
    // With no stored measures, the defaults are shown. Only the first measure is reflected in the
    // controls.
    const QVector<TPivotMeasure> measures
        = m_layout.measures.isEmpty() ? DefaultPivotMeasures(*m_data) : m_layout.measures;
    const TPivotMeasure measure = measures.value(0);
    // findData gives -1 for a value not in the combo, such as a field that is not a Number field
    // of this data. qMax then picks the first entry.
    m_aggregate->setCurrentIndex(qMax(0, m_aggregate->findData(int(measure.aggregate))));
    m_measureField->setCurrentIndex(qMax(0, m_measureField->findData(measure.field)));
    m_rowSort->setCurrentIndex(SortIndex(m_layout.rowSort));
    m_columnSort->setCurrentIndex(SortIndex(m_layout.columnSort));
    m_rowTotals->setChecked(m_layout.rowTotals);
    m_columnTotals->setChecked(m_layout.columnTotals);
    m_panel->SetFields(m_data->Fields(), m_layout);
    m_syncing = false;
}

void TPivotWidget::ApplyControls()
{
    // Only the first measure is replaced; any further measures in the layout are kept as they are.
    TPivotMeasure measure;
    measure.aggregate = TPivotAggregate(m_aggregate->currentData().toInt());
    measure.field = m_measureField->currentData().toString();
    // With no field chosen, the aggregate is forced to Count whatever the combo shows. The
    // SyncControls call below then moves the combo to match.
    if (measure.field.isEmpty())
        measure.aggregate = TPivotAggregate::Count;
    if (m_layout.measures.isEmpty())
        m_layout.measures.append(measure);
    else
        m_layout.measures[0] = measure;
    const auto sortAt = [](int index) {
        // qBound maps an empty combo's index of -1, or any index out of range, onto a valid entry
        // of kSorts.
        const auto& choice = kSorts[qBound(0, index, int(std::size(kSorts)) - 1)];
        return TPivotAxisSort{choice.by, choice.descending, 0};
    };
    m_layout.rowSort = sortAt(m_rowSort->currentIndex());
    m_layout.columnSort = sortAt(m_columnSort->currentIndex());
    m_layout.rowTotals = m_rowTotals->isChecked();
    m_layout.columnTotals = m_columnTotals->isChecked();
    SyncControls();
    Recompute();
    emit layoutChanged();
}

void TPivotWidget::Recompute()
{
    // m_result is kept so that Result(), the exports and printing use the last computed pivot.
    m_result = ComputePivot(*m_data, m_layout);
    m_grid->SetSheet(PivotToSheet(m_result));
}

void TPivotWidget::EditFilter(const QString& field)
{
    const int index = m_data->FieldIndex(field);
    if (index < 0)
        return;
    // Each label is placed at its rank, so the dialog lists values in rank order. Every rank must
    // lie within 0..DistinctCount-1.
    const std::vector<int> ranks = m_data->LabelRanks(index);
    QStringList labels;
    labels.resize(m_data->DistinctCount(index));
    for (int code = 0; code < m_data->DistinctCount(index); ++code)
        labels[ranks[code]] = m_data->Label(index, code);
    // The empty value is offered only where a row holds it.
    bool emptyUsed = false;
    // The scan stops at the first row whose code is 0, the empty value.
    for (int row = 0; row < m_data->RowCount() && !emptyUsed; ++row)
        emptyUsed = m_data->Code(index, row) == 0;
    if (!emptyUsed)
        labels.removeFirst();
    TPivotFilterDialog dialog(m_data->Fields()[index].caption, labels, m_layout.excluded.value(field), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QStringList excluded = dialog.Excluded();
    // An empty list removes the field's key altogether, so a filter with everything ticked leaves
    // nothing stored.
    if (excluded.isEmpty())
        m_layout.excluded.remove(field);
    else
        m_layout.excluded.insert(field, excluded);
    // SyncControls hands the new layout to the panel before the grid is recomputed.
    SyncControls();
    Recompute();
    emit layoutChanged();
}

void TPivotWidget::ExportWorkbook(const QString& path)
{
    BusyCursor busy;
    std::unique_ptr<TSpreadsheet> writer = CreateWriter();
    // The writes are bracketed by StartReader and StopReader. On failure, StopReader still runs
    // before the exception is rethrown to the caller.
    writer->StartReader();
    try {
        WritePivotWorkbook(*writer, PivotToSheet(m_result), path);
    } catch (...) {
        writer->StopReader();
        throw;
    }
    writer->StopReader();
}

void TPivotWidget::ExportPdf(const QString& path)
{
    BusyCursor busy;
    WritePivotPdf(PivotToSheet(m_result), path, m_title);
}

void TPivotWidget::AskExportWorkbook()
{
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Запис на справката"), QString(),
                                                      QStringLiteral("Excel (*.xlsx);;OpenDocument (*.ods)"));
    if (path.isEmpty())
        return;
    try {
        ExportWorkbook(path);
    } catch (const std::exception& e) {
        // Only std::exception is caught; its text is shown in an error box.
        QMessageBox::critical(this, QStringLiteral("Грешка"), QString::fromUtf8(e.what()));
    }
}

void TPivotWidget::AskExportPdf()
{
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Запис на справката"), QString(),
                                                      QStringLiteral("PDF (*.pdf)"));
    if (path.isEmpty())
        return;
    try {
        ExportPdf(path);
    } catch (const std::exception& e) {
        QMessageBox::critical(this, QStringLiteral("Грешка"), QString::fromUtf8(e.what()));
    }
}

void TPivotWidget::PrintPreview()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setDocName(m_title);
    QPrintPreviewDialog preview(&printer, this);
    preview.setWindowTitle(QStringLiteral("Преглед и печат"));
    const TPivotSheet sheet = PivotToSheet(m_result);
    // The sheet is captured by reference and used while preview.exec() runs. Each paint request
    // paginates again for the printer's current page size in device pixels.
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [&sheet](QPrinter* target) {
        QPainter painter(target);
        const QRectF page = target->pageLayout().paintRectPixels(target->resolution());
        TPivotPagePainter grid(sheet);
        grid.Paginate(target, page.size());
        for (int p = 0; p < grid.PageCount(); ++p) {
            // Every page after the first starts a new printer page.
            if (p > 0)
                target->newPage();
            grid.PaintPage(painter, p, QPointF(0, 0));
        }
    });
    preview.exec();
}

} // namespace nolt
