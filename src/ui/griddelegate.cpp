/*
 * Draws and edits the cells of a dataset grid, reading each column's settings through
 * TDataSetModel. It shades cells marked by UserRole. Check boxes are centred and toggle on a click
 * anywhere in the cell. The current cell of a column with editButton gets an ellipsis button that
 * emits editButtonClicked. Pick-list and look-up columns are edited with a combo box whose chosen
 * text goes back through EditRole.
 */
#include "ui/griddelegate.h"

#include "ui/datasetmodel.h"
#include "ui/lookuplist.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>

namespace nolt {

TGridDelegate::TGridDelegate(TDataSetModel* model, QObject* parent)
    : QStyledItemDelegate(parent), m_model(model)
{
}

QRect TGridDelegate::ButtonRect(const QRect& cell)
{
    // The button is 18 pixels wide, or half the cell when the cell is narrower. A 30-pixel cell
    // gives 15. It sits flush right with a 1-pixel inset at the top and bottom.
    const int w = qMin(18, cell.width() / 2);
    return QRect(cell.right() - w + 1, cell.top() + 1, w - 1, cell.height() - 2);
}

bool TGridDelegate::hasButton(const QModelIndex& index) const
{
    return m_model->Column(index.column()).editButton;
}

QStringList TGridDelegate::choices(const QModelIndex& index) const
{
    const TGridColumn c = m_model->Column(index.column());
    if (c.kind == TGridColumn::Kind::PickList)
        return c.pickItems;
    const int field = m_model->FieldOf(index.column());
    if (field >= 0 && m_model->DataSet()->FieldKindOf(field) == TDataSet::FieldKind::Lookup) {
        TLookupList* lookup = m_model->DataSet()->FieldLookup(field);
        // Look-up lists start with an empty entry so the value can be cleared. With no look-up,
        // that single entry still makes the list non-empty, so a combo box is used.
        QStringList items{QString()};
        if (lookup)
            items += lookup->Texts();
        return items;
    }
    // An empty list for any other column leads createEditor to the default editor.
    return {};
}

void TGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    // UserRole true marks the cell for the highlight. Selected cells keep the selection colour
    // instead.
    if (index.data(Qt::UserRole).toBool() && !(opt.state & QStyle::State_Selected))
        painter->fillRect(opt.rect, QColor(255, 236, 179));   // required, still empty
    // Check boxes sit in the middle of their cell.
    if (opt.features & QStyleOptionViewItem::HasCheckIndicator) {
        // The base paint is skipped for check boxes, so the selection background is filled here.
        if (opt.state & QStyle::State_Selected)
            painter->fillRect(opt.rect, opt.palette.highlight());
        QStyleOptionButton box;
        box.state = QStyle::State_Enabled
                  | (index.data(Qt::CheckStateRole).toInt() == Qt::Checked ? QStyle::State_On
                                                                            : QStyle::State_Off);
        const QStyle* style = opt.widget ? opt.widget->style() : QApplication::style();
        const QRect r = style->subElementRect(QStyle::SE_CheckBoxIndicator, &box, opt.widget);
        // Centres the style's indicator size on the cell's centre.
        box.rect = QRect(opt.rect.center().x() - r.width() / 2, opt.rect.center().y() - r.height() / 2,
                         r.width(), r.height());
        style->drawControl(QStyle::CE_CheckBox, &box, painter, opt.widget);
        return;
    }
    QStyledItemDelegate::paint(painter, option, index);
    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    // The button is drawn only in the current cell, which matches the hit test in editorEvent.
    if (hasButton(index) && view && view->currentIndex() == index) {
        QStyleOptionButton button;
        button.rect = ButtonRect(option.rect);
        button.text = QStringLiteral("…");
        button.state = QStyle::State_Enabled | QStyle::State_Raised;
        const QStyle* style = view->style();
        style->drawControl(QStyle::CE_PushButton, &button, painter, view);
    }
}

bool TGridDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (hasButton(index) && event->type() == QEvent::MouseButtonRelease) {
        const auto* me = static_cast<QMouseEvent*>(event);
        const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
        // A release inside the button of the current cell emits the signal and consumes the event,
        // so no editor opens.
        if (view && view->currentIndex() == index
            && ButtonRect(option.rect).contains(me->position().toPoint())) {
            emit editButtonClicked(index);
            return true;
        }
    }
    // Check boxes toggle on a click anywhere in the cell.
    if ((index.flags() & Qt::ItemIsUserCheckable) && event->type() == QEvent::MouseButtonRelease) {
        const bool on = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        // Toggles on release. Press and double-click are consumed below, so the base class neither
        // toggles the box a second time nor opens an editor.
        return model->setData(index, on ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
    }
    if ((index.flags() & Qt::ItemIsUserCheckable)
        && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick))
        return true;
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

QWidget* TGridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const
{
    const QStringList items = choices(index);
    const TGridColumn c = m_model->Column(index.column());
    // A pick list with no items still gets an empty combo box rather than a text editor.
    if (!items.isEmpty() || c.kind == TGridColumn::Kind::PickList) {
        auto* combo = new QComboBox(parent);
        combo->addItems(items);
        return combo;
    }
    return QStyledItemDelegate::createEditor(parent, option, index);
}

void TGridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        // findText returns -1 when the cell's value is not one of the items, which leaves the
        // combo box with no selection.
        combo->setCurrentIndex(combo->findText(index.data(Qt::EditRole).toString()));
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void TGridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                 const QModelIndex& index) const
{
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        // The value written is the chosen text, passed with EditRole.
        model->setData(index, combo->currentText(), Qt::EditRole);
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

} // namespace nolt
