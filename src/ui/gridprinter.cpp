/*
 * Prints the grid as a plain ruled table: an optional bold title, a bold title row, one row per
 * model row, and a bold footer row when any column has footer text. Columns, their order and their
 * widths come from the live view's header, so hidden columns are left out. Preview reads all rows
 * first; the dialog then calls Print with its own printer on each repaint.
 */
#include "ui/gridprinter.h"

#include "ui/datasetmodel.h"

#include <QHeaderView>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTableView>

namespace nolt {

TGridPrinter::TGridPrinter(QTableView* view, TDataSetModel* model, QString title)
    : m_view(view), m_model(model), m_title(std::move(title))
{
}

void TGridPrinter::Preview(QWidget* parent)
{
    // Rows are read in full first, because Print loops over rowCount() and should reach every row.
    if (m_model->DataSet())
        m_model->DataSet()->FetchAll();
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog dialog(&printer, parent);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, [this](QPrinter* p) { Print(p); });
    dialog.exec();
}

void TGridPrinter::Print(QPrinter* printer)
{
    QPainter p(printer);
    const QRect page = p.viewport();
    const QHeaderView* header = m_view->horizontalHeader();
    // Visible columns in visual order, scaled to the page width when wider.
    QVector<int> columns;
    int total = 0;
    for (int v = 0; v < header->count(); ++v) {
        const int c = header->logicalIndex(v);
        if (header->isSectionHidden(c))
            continue;
        columns.append(c);
        total += header->sectionSize(c);
    }
    if (columns.isEmpty())
        return;
    // Section sizes are in screen pixels, and resolution/96 turns them into printer dots, e.g.
    // 1200 dpi gives 12.5. When the columns would then be wider than the page, the scale shrinks
    // to fit: 800 pixels of columns on a 9000-dot page gives 11.25.
    const double dpiScale = printer->resolution() / 96.0;
    double scale = dpiScale;
    if (total * scale > page.width())
        scale = page.width() / double(total);
    QFont font = m_view->font();
    // A font sized in pixels reports a point size of -1, so 9 points is used in that case.
    font.setPointSizeF(font.pointSizeF() > 0 ? font.pointSizeF() : 9);
    p.setFont(font);
    const int lineHeight = int(p.fontMetrics().height() * 1.4);
    int y = 0;
    const auto drawRow = [&](const QStringList& texts, bool bold) {
        QFont f = font;
        f.setBold(bold);
        p.setFont(f);
        int x = 0;
        for (int i = 0; i < columns.size(); ++i) {
            const int w = int(header->sectionSize(columns[i]) * scale);
            const QRect cell(x, y, w, lineHeight);
            p.drawRect(cell);
            p.drawText(cell.adjusted(int(3 * scale), 0, -int(3 * scale), 0),
                       Qt::AlignVCenter | Qt::AlignLeft, texts.value(i));
            x += w;
        }
        y += lineHeight;
    };
    // Only body and footer rows check for room; the title and the column titles are drawn once at
    // the top of the first page.
    const auto newPageIfFull = [&] {
        if (y + lineHeight > page.height()) {
            printer->newPage();
            y = 0;
        }
    };
    if (!m_title.isEmpty()) {
        QFont f = font;
        f.setBold(true);
        f.setPointSizeF(font.pointSizeF() * 1.3);
        p.setFont(f);
        p.drawText(QRect(0, 0, page.width(), lineHeight * 2), Qt::AlignLeft | Qt::AlignVCenter, m_title);
        y += lineHeight * 2;
    }
    QStringList titles;
    for (int c : columns)
        titles << m_model->Column(c).title.replace(QLatin1Char('|'), QLatin1Char(' '));
    drawRow(titles, true);
    for (int r = 0; r < m_model->rowCount(); ++r) {
        newPageIfFull();
        QStringList texts;
        for (int c : columns) {
            // Check-box columns print a tick when checked and nothing otherwise, instead of their
            // display text.
            if (m_model->Column(c).kind == TGridColumn::Kind::CheckBox)
                texts << (m_model->data(m_model->index(r, c), Qt::CheckStateRole).toInt() == Qt::Checked
                              ? QStringLiteral("✓") : QString());
            else
                texts << m_model->DisplayText(r, c);
        }
        drawRow(texts, false);
    }
    QStringList footers;
    bool anyFooter = false;
    for (int c : columns) {
        footers << m_model->FooterText(c);
        anyFooter = anyFooter || !footers.last().isEmpty();
    }
    if (anyFooter) {
        newPageIfFull();
        drawRow(footers, true);
    }
}

} // namespace nolt
