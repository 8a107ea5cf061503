/*
 * Paints a TPivotSheet in a scroll area where the first headerRows rows and headerColumns columns
 * stay frozen while the rest scrolls. SetSheet stores the sheet. Measure derives the row height
 * and each column's width and left edge from the font, and UpdateScrollBars sizes the scroll
 * ranges from the scrolling part only. CellRect and CellAt convert between sheet cells and
 * viewport pixels, adding scroll offsets only outside the frozen band; painting and the mouse
 * handlers both rely on them. A click on a foldable header only emits toggleRequested; the view
 * never changes the sheet itself.
 */
#include "analysis/ui/pivotgridview.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace nolt {

namespace {

// Rows measured for the column widths (the first ones and the last).
constexpr int kMeasuredRows = 1000;
// Cap applied to each measured width, so one long label cannot widen its column beyond this many
// pixels.
constexpr int kMaxColumnWidth = 360;
const QString kCollapsedMark = QStringLiteral("⊞ ");
const QString kExpandedMark = QStringLiteral("⊟ ");

} // namespace

TPivotGridView::TPivotGridView(QWidget* parent)
    : QAbstractScrollArea(parent)
{
    m_style = TPivotCellStyle::Default();
    m_style.font = font();
    viewport()->setMouseTracking(true);
    setObjectName(QStringLiteral("pivotGrid"));
}

void TPivotGridView::SetSheet(TPivotSheet sheet)
{
    m_sheet = std::move(sheet);
    Measure();
    UpdateScrollBars();
    viewport()->update();
}

QString TPivotGridView::CellText(int row, int column) const
{
    const TPivotSheet::Cell& cell = m_sheet.cells[row][column];
    switch (cell.toggle) {
    case TPivotSheet::Cell::Toggle::Collapsed:
        return kCollapsedMark + m_sheet.Text(row, column);
    case TPivotSheet::Cell::Toggle::Expanded:
        return kExpandedMark + m_sheet.Text(row, column);
    case TPivotSheet::Cell::Toggle::None:
        break;
    }
    return m_sheet.Text(row, column);
}

void TPivotGridView::Measure()
{
    QFont bold = m_style.font;
    bold.setBold(true);
    const QFontMetrics metrics(m_style.font);
    const QFontMetrics boldMetrics(bold);
    // Padding follows the font height but is never below 3. For example, a 16-pixel font gives
    // padding 4 and a row height of 16 + 8 = 24.
    m_padding = qMax(3, metrics.height() / 4);
    m_rowHeight = metrics.height() + 2 * m_padding;
    const int columns = m_sheet.ColumnCount();
    const int rows = m_sheet.RowCount();
    // Every column starts at twice the row height, which is the minimum width for columns with
    // short or no text.
    m_widths.fill(m_rowHeight * 2, columns);
    const auto measure = [&](int r) {
        for (int c = 0; c < columns; ++c) {
            const TPivotSheet::Cell& cell = m_sheet.cells[r][c];
            // Totals and every non-Value cell are measured with the bold metrics; plain values use
            // the regular font.
            const QFontMetrics& fm = cell.total || cell.kind != TPivotSheet::CellKind::Value ? boldMetrics : metrics;
            m_widths[c] = qMax(m_widths[c], fm.horizontalAdvance(CellText(r, c)) + 2 * m_padding + 2);
        }
    };
    // Only the first kMeasuredRows rows and the last 20 are measured. With 5000 rows, that is rows
    // 0–999 and 4980–4999. With 1000 rows or fewer, the second loop starts at 1000 and does
    // nothing.
    for (int r = 0; r < rows && r < kMeasuredRows; ++r)
        measure(r);
    for (int r = qMax(kMeasuredRows, rows - 20); r < rows; ++r)
        measure(r);
    // One extra entry holds the total width, so m_left[c + 1] is column c's right edge and the
    // upper_bound searches have an end sentinel.
    m_left.resize(columns + 1);
    int x = 0;
    for (int c = 0; c < columns; ++c) {
        m_widths[c] = qMin(m_widths[c], kMaxColumnWidth);
        m_left[c] = x;
        x += m_widths[c];
    }
    m_left[columns] = x;
}

int TPivotGridView::FrozenWidth() const
{
    // Frozen width is the left edge of the first scrolling column, or 0 when headerColumns exceeds
    // the column count.
    return m_sheet.headerColumns <= m_sheet.ColumnCount() ? m_left.value(m_sheet.headerColumns) : 0;
}

int TPivotGridView::FrozenHeight() const
{
    return qMin(m_sheet.headerRows, m_sheet.RowCount()) * m_rowHeight;
}

void TPivotGridView::UpdateScrollBars()
{
    const QSize area = viewport()->size();
    // Only the part outside the frozen band scrolls, so the frozen size is subtracted from both
    // the content and the viewport. Example: a sheet 2200 wide with 200 frozen and a viewport 800
    // wide gives a body of 2000 and a range of 0 to 1400.
    const int bodyWidth = m_left.value(m_sheet.ColumnCount()) - FrozenWidth();
    const int bodyHeight = (m_sheet.RowCount() - m_sheet.headerRows) * m_rowHeight;
    horizontalScrollBar()->setRange(0, qMax(0, bodyWidth - (area.width() - FrozenWidth())));
    horizontalScrollBar()->setPageStep(qMax(1, area.width() - FrozenWidth()));
    horizontalScrollBar()->setSingleStep(20);
    verticalScrollBar()->setRange(0, qMax(0, bodyHeight - (area.height() - FrozenHeight())));
    verticalScrollBar()->setPageStep(qMax(1, area.height() - FrozenHeight()));
    verticalScrollBar()->setSingleStep(m_rowHeight);
}

void TPivotGridView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBars();
}

QRect TPivotGridView::CellRect(int row, int column) const
{
    if (row < 0 || row >= m_sheet.RowCount() || column < 0 || column >= m_sheet.ColumnCount())
        return {};
    int x = m_left[column];
    if (column >= m_sheet.headerColumns)
        x -= horizontalScrollBar()->value();
    int y = row * m_rowHeight;
    if (row >= m_sheet.headerRows)
        y -= verticalScrollBar()->value();
    return QRect(x, y, m_widths[column], m_rowHeight);
}

bool TPivotGridView::CellAt(const QPoint& point, int* row, int* column) const
{
    if (m_sheet.RowCount() == 0)
        return false;
    const int frozenHeight = FrozenHeight();
    // Points inside the frozen band are already sheet coordinates; points beyond it get the scroll
    // value added first.
    const int sheetY = point.y() < frozenHeight ? point.y() : point.y() + verticalScrollBar()->value();
    const int r = sheetY / m_rowHeight;
    const int sheetX = point.x() < FrozenWidth() ? point.x() : point.x() + horizontalScrollBar()->value();
    const auto it = std::upper_bound(m_left.cbegin(), m_left.cend(), sheetX);
    // The column is the one before the first left edge past x, so a point exactly on an edge
    // belongs to the right-hand column. Any x past the total width lands on the sentinel index,
    // which the range check rejects.
    const int c = int(it - m_left.cbegin()) - 1;
    if (r < 0 || r >= m_sheet.RowCount() || c < 0 || c >= m_sheet.ColumnCount())
        return false;
    *row = r;
    *column = c;
    return true;
}

void TPivotGridView::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), palette().base());
    if (m_sheet.RowCount() == 0)
        return;
    const QSize area = viewport()->size();
    const int frozenWidth = FrozenWidth();
    const int frozenHeight = FrozenHeight();
    const int dx = horizontalScrollBar()->value();
    const int dy = verticalScrollBar()->value();

    // The visible body rows and columns.
    const int firstRow = m_sheet.headerRows + dy / m_rowHeight;
    // Rows are counted in whole rows of scroll after the headers, with the last one clamped.
    // Example: row height 24, dy 100 and 2 header rows make row 6 the first body row.
    const int lastRow = qMin(m_sheet.RowCount() - 1, m_sheet.headerRows + (dy + area.height()) / m_rowHeight);
    // The first body column is the one spanning frozenWidth + dx. The loop then extends lastColumn
    // while the next column starts before the viewport's right edge.
    const int firstColumn = int(std::upper_bound(m_left.cbegin(), m_left.cend(), frozenWidth + dx) - m_left.cbegin()) - 1;
    int lastColumn = firstColumn;
    while (lastColumn + 1 < m_sheet.ColumnCount() && m_left[lastColumn + 1] < frozenWidth + dx + area.width())
        ++lastColumn;

    // Each range is clipped to its own band, so scrolled cells cannot paint over the frozen
    // headers.
    const auto paintRange = [&](int r0, int r1, int c0, int c1, const QRect& clip) {
        painter.setClipRect(clip);
        for (int r = r0; r <= r1; ++r) {
            for (int c = c0; c <= c1; ++c) {
                const QRect rect = CellRect(r, c);
                PaintPivotCell(painter, QRectF(rect).adjusted(0, 0, -0.5, -0.5), m_sheet.cells[r][c], CellText(r, c),
                               m_style, m_padding);
            }
        }
    };
    const int headerLast = m_sheet.headerColumns - 1;
    const int headerRowLast = m_sheet.headerRows - 1;
    // Values, column headers, row headers, then the corner over them.
    paintRange(firstRow, lastRow, qMax(firstColumn, m_sheet.headerColumns), lastColumn,
               QRect(frozenWidth, frozenHeight, area.width(), area.height()));
    paintRange(0, headerRowLast, qMax(firstColumn, m_sheet.headerColumns), lastColumn,
               QRect(frozenWidth, 0, area.width(), frozenHeight));
    paintRange(firstRow, lastRow, 0, headerLast, QRect(0, frozenHeight, frozenWidth, area.height()));
    paintRange(0, headerRowLast, 0, headerLast, QRect(0, 0, frozenWidth, frozenHeight));
}

void TPivotGridView::mousePressEvent(QMouseEvent* event)
{
    int row = 0;
    int column = 0;
    if (event->button() != Qt::LeftButton || !CellAt(event->position().toPoint(), &row, &column))
        return QAbstractScrollArea::mousePressEvent(event);
    const TPivotSheet::Cell& cell = m_sheet.cells[row][column];
    if (cell.toggle == TPivotSheet::Cell::Toggle::None)
        return;
    // A row-header cell toggles on the row axis and any other cell on the column axis. A cell
    // marked Expanded asks to collapse.
    emit toggleRequested(cell.kind == TPivotSheet::CellKind::RowHeader, cell.path,
                         cell.toggle == TPivotSheet::Cell::Toggle::Expanded);
}

void TPivotGridView::mouseMoveEvent(QMouseEvent* event)
{
    int row = 0;
    int column = 0;
    const bool toggles = CellAt(event->position().toPoint(), &row, &column)
        && m_sheet.cells[row][column].toggle != TPivotSheet::Cell::Toggle::None;
    viewport()->setCursor(toggles ? Qt::PointingHandCursor : Qt::ArrowCursor);
    QAbstractScrollArea::mouseMoveEvent(event);
}

} // namespace nolt
