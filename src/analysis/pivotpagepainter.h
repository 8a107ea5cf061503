// TPivotPagePainter: paints a laid-out pivot onto pages with a QPainter —
// for PDF files, printing and print preview, and for report designs that
// place a pivot on their pages. A pivot larger than a page continues on
// further pages (down first, then across), each repeating the header rows
// and the row headers. The sheet must outlive the painter.
#pragma once

#include "analysis/pivotsheet.h"

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QSizeF>
#include <QVector>

class QPainter;
class QPaintDevice;

namespace nolt {

// How pivot cells look on screen and on paper: headers on grey, totals on
// light yellow, both in bold; values right-aligned.
struct TPivotCellStyle {
    QFont font;                                  // DejaVu Sans 8 pt by default
    QColor headerFill = QColor(0xE4, 0xE8, 0xEE);
    QColor totalFill = QColor(0xFF, 0xF3, 0xC8);
    QColor valueFill = Qt::white;
    QColor gridLine = QColor(0xA0, 0xA0, 0xA0);
    QColor text = Qt::black;

    static TPivotCellStyle Default();
};

// Paints one cell (fill, frame, text inset by `padding`).
void PaintPivotCell(QPainter& painter, const QRectF& rect, const TPivotSheet::Cell& cell, const QString& text,
                    const TPivotCellStyle& style, double padding);

class TPivotPagePainter {
public:
    using Style = TPivotCellStyle;

    explicit TPivotPagePainter(const TPivotSheet& sheet);
    TPivotPagePainter(const TPivotSheet& sheet, Style style);

    // Measures the cells with the device's font metrics and splits the
    // sheet into pages whose area is `area` (the device's units).
    void Paginate(const QPaintDevice* device, const QSizeF& area);
    int PageCount() const { return int(m_rowBands.size() * m_columnBands.size()); }
    // Paints one page (0-based) with its top-left corner at `origin`.
    void PaintPage(QPainter& painter, int page, const QPointF& origin) const;
    // The size the page's grid takes.
    QSizeF PageSize(int page) const;

private:
    struct Band {
        int first = 0;
        int last = -1;  // inclusive
    };
    Band RowBand(int page) const;
    Band ColumnBand(int page) const;

    const TPivotSheet& m_sheet;
    Style m_style;
    QVector<double> m_widths;
    double m_rowHeight = 0;
    double m_padding = 0;
    QVector<Band> m_rowBands;
    QVector<Band> m_columnBands;
};

// Writes the pivot as an A4 landscape PDF with `title` above the grid and
// "Стр. n от m" below it on every page; throws std::runtime_error when the
// file cannot be written. Needs a QGuiApplication.
void WritePivotPdf(const TPivotSheet& sheet, const QString& path, const QString& title);

} // namespace nolt
