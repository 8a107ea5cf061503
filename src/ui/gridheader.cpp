/*
 * Draws the grid's column titles on one or two levels and manages an optional row of filter
 * editors, which are children of the header's viewport, under the titles. The height is the title
 * rows plus one filter row when that row is shown. Editors are rebuilt from the model's columns
 * and look-ups when the model or the filter visibility changes. They are placed again whenever
 * sections resize or move, the geometry changes or the header resizes. Submitting only emits
 * filterSubmitted; callers read the values through FilterText.
 */
#include "ui/gridheader.h"

#include "ui/datasetmodel.h"
#include "ui/lookuplist.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QStyleOptionHeader>

namespace nolt {

TGridHeader::TGridHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(true);
    setSectionsMovable(true);
    setHighlightSections(false);
    setDefaultAlignment(Qt::AlignCenter);
    connect(this, &QHeaderView::sectionResized, this, &TGridHeader::LayoutFilterEditors);
    connect(this, &QHeaderView::sectionMoved, this, &TGridHeader::LayoutFilterEditors);
    connect(this, &QHeaderView::geometriesChanged, this, &TGridHeader::LayoutFilterEditors);
}

void TGridHeader::SetDataModel(TDataSetModel* model)
{
    m_model = model;
    RebuildFilterEditors();
}

void TGridHeader::SetFilterRowVisible(bool visible)
{
    m_filterVisible = visible;
    RebuildFilterEditors();
    updateGeometry();
}

int TGridHeader::rowHeight() const
{
    return fontMetrics().height() + 8;
}

// A single column title containing '|' gives every section two levels, so all titles share one
// height, including titles without a top text.
int TGridHeader::levels() const
{
    if (!m_model)
        return 1;
    for (int c = 0; c < m_model->columnCount(); ++c)
        if (m_model->Column(c).title.contains(QLatin1Char('|')))
            return 2;
    return 1;
}

int TGridHeader::titleHeight() const
{
    return levels() * rowHeight();
}

QSize TGridHeader::sizeHint() const
{
    QSize s = QHeaderView::sizeHint();
    // The 2 extra pixels cover the 1-pixel offset that LayoutFilterEditors gives the editors below
    // the titles.
    s.setHeight(titleHeight() + (m_filterVisible ? rowHeight() + 2 : 0));
    return s;
}

QString TGridHeader::topText(int logicalIndex) const
{
    const QString title = m_model ? m_model->Column(logicalIndex).title : QString();
    const int bar = title.indexOf(QLatin1Char('|'));
    return bar < 0 ? QString() : title.left(bar);
}

void TGridHeader::paintSection(QPainter* painter, const QRect& rect, int section) const
{
    if (!rect.isValid())
        return;
    const QString title = m_model ? m_model->Column(section).title
                                  : model()->headerData(section, orientation()).toString();
    const int bar = title.indexOf(QLatin1Char('|'));
    const int row = rowHeight();
    const int titles = titleHeight();

    QStyleOptionHeader opt;
    initStyleOption(&opt);
    opt.section = section;
    opt.textAlignment = Qt::AlignCenter;
    if (isSortIndicatorShown() && sortIndicatorSection() == section)
        opt.sortIndicator = sortIndicatorOrder() == Qt::AscendingOrder ? QStyleOptionHeader::SortDown
                                                                       : QStyleOptionHeader::SortUp;

    painter->save();
    // Every section of a run draws the whole top box again, so clipping keeps each section to its
    // own slice of it.
    painter->setClipRect(rect);
    // The filter strip under the titles.
    if (m_filterVisible)
        painter->fillRect(QRect(rect.left(), rect.top() + titles, rect.width(), rect.height() - titles),
                          palette().window());

    if (bar < 0) {
        opt.rect = QRect(rect.left(), rect.top(), rect.width(), titles);
        opt.text = title;
        style()->drawControl(QStyle::CE_Header, &opt, painter, this);
    } else {
        // Top level: one box over the run of visual neighbours with the same top text.
        const QString top = title.left(bar);
        // Walks left and right in visual order while the neighbour is visible and has the same top
        // text; for example, adjacent titles "Sum|Net" and "Sum|Tax" get one "Sum" box over both.
        int first = visualIndex(section), last = first;
        while (first > 0 && topText(logicalIndex(first - 1)) == top && !isSectionHidden(logicalIndex(first - 1)))
            --first;
        while (last < count() - 1 && topText(logicalIndex(last + 1)) == top
               && !isSectionHidden(logicalIndex(last + 1)))
            ++last;
        const int left = sectionViewportPosition(logicalIndex(first));
        const int right = sectionViewportPosition(logicalIndex(last)) + sectionSize(logicalIndex(last));
        QStyleOptionHeader topOpt = opt;
        topOpt.rect = QRect(left, rect.top(), right - left, row);
        topOpt.text = top;
        // The sort arrow goes only on the lower box of the sorted column, never on the shared top
        // box.
        topOpt.sortIndicator = QStyleOptionHeader::None;
        style()->drawControl(QStyle::CE_Header, &topOpt, painter, this);
        opt.rect = QRect(rect.left(), rect.top() + row, rect.width(), titles - row);
        opt.text = title.mid(bar + 1);
        style()->drawControl(QStyle::CE_Header, &opt, painter, this);
    }
    painter->restore();
}

void TGridHeader::RebuildFilterEditors()
{
    // QPointer turns editors already destroyed elsewhere into null, and deleting null does
    // nothing.
    for (const QPointer<QWidget>& e : m_editors)
        delete e.data();
    m_editors.clear();
    if (!m_filterVisible || !m_model)
        return;
    // One editor per model column, in logical order; FilterEditor and LayoutFilterEditors index
    // m_editors by logical column.
    for (int c = 0; c < m_model->columnCount(); ++c) {
        const TGridColumn column = m_model->Column(c);
        const int field = m_model->FieldOf(c);
        QStringList items;
        if (column.kind == TGridColumn::Kind::PickList)
            items = column.pickItems;
        else if (field >= 0 && m_model->DataSet()->FieldKindOf(field) == TDataSet::FieldKind::Lookup
                 && m_model->DataSet()->FieldLookup(field))
            items = m_model->DataSet()->FieldLookup(field)->Texts();
        QWidget* editor = nullptr;
        // A pick-list column always gets a drop-down, even with no items; any other column gets
        // one only when its look-up yields texts, so a closed or empty look-up gives a line edit.
        if (items.isEmpty() && column.kind != TGridColumn::Kind::PickList) {
            auto* edit = new QLineEdit(viewport());
            connect(edit, &QLineEdit::returnPressed, this, &TGridHeader::filterSubmitted);
            editor = edit;
        } else {
            auto* combo = new QComboBox(viewport());
            combo->setEditable(true);
            combo->setInsertPolicy(QComboBox::NoInsert);
            // The empty first item is chosen at the start, so the filter text begins empty.
            combo->addItem(QString());
            combo->addItems(items);
            combo->setCurrentIndex(0);
            // Both choosing an entry from the list and pressing Enter in the editable text emit
            // filterSubmitted.
            connect(combo, &QComboBox::activated, this, &TGridHeader::filterSubmitted);
            connect(combo->lineEdit(), &QLineEdit::returnPressed, this, &TGridHeader::filterSubmitted);
            editor = combo;
        }
        m_editors.append(editor);
        editor->show();
    }
    LayoutFilterEditors();
}

QWidget* TGridHeader::FilterEditor(int column) const
{
    // value() gives null for a column without an editor, such as when the filter row is hidden or
    // no model is set.
    return m_editors.value(column);
}

QString TGridHeader::FilterText(int column) const
{
    QWidget* e = FilterEditor(column);
    if (auto* combo = qobject_cast<QComboBox*>(e))
        return combo->currentText();
    if (auto* edit = qobject_cast<QLineEdit*>(e))
        return edit->text();
    return {};
}

void TGridHeader::SetFilterText(int column, const QString& text)
{
    QWidget* e = FilterEditor(column);
    if (auto* combo = qobject_cast<QComboBox*>(e))
        combo->setEditText(text);
    else if (auto* edit = qobject_cast<QLineEdit*>(e))
        edit->setText(text);
}

void TGridHeader::LayoutFilterEditors()
{
    const int top = titleHeight() + 1;
    const int h = rowHeight();
    for (int c = 0; c < m_editors.size(); ++c) {
        QWidget* e = m_editors[c];
        if (!e)
            continue;
        // Columns beyond the header's count, or hidden ones, keep their editor but hide it.
        if (c >= count() || isSectionHidden(c)) {
            e->hide();
            continue;
        }
        e->setGeometry(sectionViewportPosition(c), top, sectionSize(c), h);
        e->show();
    }
}

void TGridHeader::resizeEvent(QResizeEvent* event)
{
    // The base class lays out the sections first, so the editors are placed at the new section
    // positions.
    QHeaderView::resizeEvent(event);
    LayoutFilterEditors();
}

} // namespace nolt
