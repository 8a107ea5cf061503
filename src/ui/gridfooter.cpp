/*
 * Paints a strip below a table view with one box per visible column, holding the model's footer
 * text for that column, aligned left or right as the column asks. The constructor repaints on the
 * header's resize, move and geometry signals and on horizontal scrolling. SetDataModel adds the
 * model's footer and reset signals. The footer keeps no layout of its own: every paint reads the
 * column positions from the view's header again.
 */
#include "ui/gridfooter.h"

#include "ui/datasetmodel.h"

#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QTableView>

namespace nolt {

TGridFooter::TGridFooter(QTableView* view, QWidget* parent) : QWidget(parent), m_view(view)
{
    QHeaderView* header = view->horizontalHeader();
    const auto repaint = [this] { update(); };
    connect(header, &QHeaderView::sectionResized, this, repaint);
    connect(header, &QHeaderView::sectionMoved, this, repaint);
    connect(header, &QHeaderView::geometriesChanged, this, repaint);
    connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, this, repaint);
}

void TGridFooter::SetDataModel(TDataSetModel* model)
{
    m_model = model;
    connect(model, &TDataSetModel::footersChanged, this, [this] { update(); });
    connect(model, &QAbstractItemModel::modelReset, this, [this] { update(); });
    update();
}

QSize TGridFooter::sizeHint() const
{
    return QSize(100, fontMetrics().height() + 8);
}

void TGridFooter::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    if (!m_model)
        return;
    const QHeaderView* header = m_view->horizontalHeader();
    // The viewport's x offset within this footer is found through the common top-level window, so
    // the boxes line up with the cells even when the viewport starts right of the footer's left
    // edge, as it does behind a vertical header.
    const int origin = m_view->viewport()->mapTo(window(), QPoint(0, 0)).x() - mapTo(window(), QPoint(0, 0)).x();
    p.setClipRect(QRect(origin, 0, m_view->viewport()->width(), height()));
    p.setPen(palette().color(QPalette::Mid));
    for (int c = 0; c < m_model->columnCount(); ++c) {
        if (header->isSectionHidden(c))
            continue;
        const QRect cell(origin + header->sectionViewportPosition(c), 0, header->sectionSize(c), height() - 1);
        p.setPen(palette().color(QPalette::Mid));
        p.drawRect(cell.adjusted(0, 0, -1, 0));
        const QString text = m_model->FooterText(c);
        if (text.isEmpty())
            continue;
        p.setPen(palette().color(QPalette::WindowText));
        const Qt::Alignment align = m_model->Column(c).footerRightAligned ? Qt::AlignRight : Qt::AlignLeft;
        p.drawText(cell.adjusted(4, 0, -4, 0), align | Qt::AlignVCenter, text);
    }
}

} // namespace nolt
