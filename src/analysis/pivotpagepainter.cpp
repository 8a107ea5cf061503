/*
 * Paints a pivot sheet page by page. Paginate measures column widths and a row height with the
 * device's font metrics, then cuts the body into bands of rows that fit the height and bands of
 * columns that fit the width. A page number picks one row band and one column band, down first and
 * then across. PaintPage draws that band together with the repeated header rows and header
 * columns. WritePivotPdf drives this on an A4 landscape PDF with a title and a footer on each
 * page; Paginate must run before PageSize or PaintPage.
 */
#include "analysis/pivotpagepainter.h"

#include <QFile>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <stdexcept>

namespace nolt {

namespace {

// Rows measured for the column widths; a long pivot's later rows rarely
// hold wider texts than its first ones and its totals.
constexpr int kMeasuredRows = 5000;

} // namespace

TPivotCellStyle TPivotCellStyle::Default()
{
    TPivotCellStyle style;
    style.font = QFont(QStringLiteral("DejaVu Sans"));
    style.font.setPointSizeF(8);
    return style;
}

void PaintPivotCell(QPainter& painter, const QRectF& rect, const TPivotSheet::Cell& cell, const QString& text,
                    const TPivotCellStyle& style, double padding)
{
    const bool header = cell.kind != TPivotSheet::CellKind::Value;
    // The total fill wins over the header fill, so the row header of a total row takes totalFill.
    painter.fillRect(rect, cell.total ? style.totalFill : header ? style.headerFill : style.valueFill);
    painter.setPen(style.gridLine);
    painter.drawRect(rect);
    QFont font = style.font;
    font.setBold(header || cell.total);
    painter.setFont(font);
    painter.setPen(style.text);
    // Value cells are right-aligned and all header kinds left-aligned; the text is inset only
    // horizontally and centred vertically.
    const Qt::Alignment alignment
        = (cell.kind == TPivotSheet::CellKind::Value ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    painter.drawText(rect.adjusted(padding, 0, -padding, 0), int(alignment), text);
}

TPivotPagePainter::TPivotPagePainter(const TPivotSheet& sheet)
    : TPivotPagePainter(sheet, TPivotCellStyle::Default())
{
}

TPivotPagePainter::TPivotPagePainter(const TPivotSheet& sheet, Style style)
    : m_sheet(sheet)
    , m_style(std::move(style))
{
}

void TPivotPagePainter::Paginate(const QPaintDevice* device, const QSizeF& area)
{
    QFont boldFont = m_style.font;
    boldFont.setBold(true);
    const QFontMetricsF metrics(m_style.font, device);
    const QFontMetricsF bold(boldFont, device);
    // With a font height of 10 units the padding is 3 and each row 16 units high.
    m_padding = metrics.height() * 0.3;
    m_rowHeight = metrics.height() + 2 * m_padding;

    const int columns = m_sheet.ColumnCount();
    const int rows = m_sheet.RowCount();
    m_widths.fill(0, columns);
    const auto measure = [&](int r) {
        for (int c = 0; c < columns; ++c) {
            const TPivotSheet::Cell& cell = m_sheet.cells[r][c];
            // Headers and totals are painted bold, so they are measured with the bold metrics.
            const QFontMetricsF& fm = cell.total || cell.kind != TPivotSheet::CellKind::Value ? bold : metrics;
            m_widths[c] = qMax(m_widths[c], fm.horizontalAdvance(m_sheet.Text(r, c)) + 2 * m_padding);
        }
    };
    // With 6000 rows these loops measure rows 0–4999 and 5950–5999; with 3000 rows the first loop
    // measures all and the second does nothing.
    for (int r = 0; r < rows && r < kMeasuredRows; ++r)
        measure(r);
    for (int r = qMax(kMeasuredRows, rows - 50); r < rows; ++r)
        measure(r);
    // No column wider than half a page: a long label is cut instead.
    for (double& width : m_widths)
        width = qMin(qMax(width, m_rowHeight), area.width() / 2);

    m_rowBands.clear();
    m_columnBands.clear();
    const double headerHeight = m_sheet.headerRows * m_rowHeight;
    // At least one body row per page even when the header rows fill the area; headerRows 2, 102
    // rows and 40 per page give bands 2–41, 42–81 and 82–101.
    const int perPage = qMax(1, int((area.height() - headerHeight) / m_rowHeight));
    for (int first = m_sheet.headerRows; first < rows; first += perPage)
        m_rowBands.append(Band{first, qMin(rows, first + perPage) - 1});
    // A sheet without body rows still gets one empty band, so its headers print on one page and
    // ColumnBand never divides by zero.
    if (m_rowBands.isEmpty())
        m_rowBands.append(Band{rows, rows - 1});

    double headerWidth = 0;
    for (int c = 0; c < m_sheet.headerColumns && c < columns; ++c)
        headerWidth += m_widths[c];
    int first = m_sheet.headerColumns;
    // Greedy: each band takes its first column even if that overflows beside the header columns,
    // then adds columns while the total stays within the area width.
    while (first < columns) {
        double width = headerWidth;
        int last = first;
        width += m_widths[first];
        while (last + 1 < columns && width + m_widths[last + 1] <= area.width()) {
            ++last;
            width += m_widths[last];
        }
        m_columnBands.append(Band{first, last});
        first = last + 1;
    }
    // As for rows, a sheet with no columns past the header ones still yields one page.
    if (m_columnBands.isEmpty())
        m_columnBands.append(Band{columns, columns - 1});
}

TPivotPagePainter::Band TPivotPagePainter::RowBand(int page) const
{
    // Pages run down first: with 3 row bands, page 4 is row band 1 of column band 1.
    return m_rowBands[page % m_rowBands.size()];
}

TPivotPagePainter::Band TPivotPagePainter::ColumnBand(int page) const
{
    return m_columnBands[page / m_rowBands.size()];
}

QSizeF TPivotPagePainter::PageSize(int page) const
{
    const Band rows = RowBand(page);
    const Band columns = ColumnBand(page);
    double width = 0;
    for (int c = 0; c < m_sheet.headerColumns && c < m_widths.size(); ++c)
        width += m_widths[c];
    for (int c = columns.first; c <= columns.last; ++c)
        width += m_widths[c];
    return QSizeF(width, (m_sheet.headerRows + rows.last - rows.first + 1) * m_rowHeight);
}

void TPivotPagePainter::PaintPage(QPainter& painter, int page, const QPointF& origin) const
{
    // Out-of-range pages are ignored, and so is every page before Paginate has run, since
    // PageCount is then 0.
    if (page < 0 || page >= PageCount())
        return;
    const Band rows = RowBand(page);
    const Band columns = ColumnBand(page);
    QVector<int> shownColumns;
    for (int c = 0; c < m_sheet.headerColumns && c < m_sheet.ColumnCount(); ++c)
        shownColumns.append(c);
    for (int c = columns.first; c <= columns.last; ++c)
        shownColumns.append(c);
    QVector<int> shownRows;
    for (int r = 0; r < m_sheet.headerRows && r < m_sheet.RowCount(); ++r)
        shownRows.append(r);
    for (int r = rows.first; r <= rows.last; ++r)
        shownRows.append(r);

    painter.save();
    double y = origin.y();
    for (int r : shownRows) {
        double x = origin.x();
        for (int c : shownColumns) {
            const QRectF rect(x, y, m_widths[c], m_rowHeight);
            // Clipping each cell cuts labels longer than their column at its edge; save and
            // restore keep that clip from reaching later painting.
            painter.setClipRect(rect);
            PaintPivotCell(painter, rect, m_sheet.cells[r][c], m_sheet.Text(r, c), m_style, m_padding);
            x += m_widths[c];
        }
        y += m_rowHeight;
    }
    painter.restore();
}

void WritePivotPdf(const TPivotSheet& sheet, const QString& path, const QString& title)
{
    QPdfWriter writer(path);
    // The writer's width and height, and so every measurement below, are in dots at this
    // resolution.
    writer.setResolution(300);
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("ПП Нолт 2005"));
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(10, 10, 10, 10),
                                     QPageLayout::Millimeter));
    QPainter painter;
    if (!painter.begin(&writer))
        throw std::runtime_error(QStringLiteral("Файлът %1 не може да бъде записан.").arg(path).toStdString());

    const QRectF page(QPointF(0, 0), QSizeF(writer.width(), writer.height()));
    QFont titleFont(QStringLiteral("DejaVu Sans"));
    titleFont.setPointSizeF(11);
    titleFont.setBold(true);
    QFont footFont(QStringLiteral("DejaVu Sans"));
    footFont.setPointSizeF(7);
    // Title and footer each take 1.6 times their font's line height, and the grid gets the rest of
    // the page height.
    const double titleHeight = QFontMetricsF(titleFont, &writer).height() * 1.6;
    const double footHeight = QFontMetricsF(footFont, &writer).height() * 1.6;

    TPivotPagePainter grid(sheet);
    grid.Paginate(&writer, QSizeF(page.width(), page.height() - titleHeight - footHeight));
    for (int p = 0; p < grid.PageCount(); ++p) {
        // newPage comes before every page but the first, since the writer starts on a page of its
        // own.
        if (p > 0)
            writer.newPage();
        painter.setFont(titleFont);
        painter.setPen(Qt::black);
        painter.drawText(QRectF(0, 0, page.width(), titleHeight), Qt::AlignLeft | Qt::AlignTop, title);
        grid.PaintPage(painter, p, QPointF(0, titleHeight));
        painter.setFont(footFont);
        painter.drawText(QRectF(0, page.height() - footHeight, page.width(), footHeight),
                         Qt::AlignRight | Qt::AlignBottom,
                         QStringLiteral("Стр. %1 от %2").arg(p + 1).arg(grid.PageCount()));
    }
    // A failed end() is reported with the same message as a failed begin().
    if (!painter.end())
        throw std::runtime_error(QStringLiteral("Файлът %1 не може да бъде записан.").arg(path).toStdString());
}

} // namespace nolt
