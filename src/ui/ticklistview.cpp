/*
 * Sets up a QTableView for whole-row single selection without in-place editing. Its context menu
 * and keys are routed to the TTickListModel set through SetTickList. The menu, Space and Delete
 * all act on currentIndex and go through the model's own methods, so the model emits the change
 * signals. Deletion stays off until EnableDeletion stores its question and title.
 */
#include "ui/ticklistview.h"

#include "ui/busycursor.h"
#include "ui/ticklistmodel.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>

namespace nolt {

TTickListView::TTickListView(QWidget* parent) : QTableView(parent)
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->hide();
    // Row height follows the widget font plus six pixels.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setStretchLastSection(true);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &TTickListView::ShowMenu);
}

void TTickListView::SetTickList(TTickListModel* model)
{
    m_model = model;
    setModel(model);
    // The tick column takes only the width of its check box, while the last column stretches over
    // the rest.
    if (model->HasTicks())
        horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
}

void TTickListView::EnableDeletion(const QString& question, const QString& title, bool inMenu)
{
    m_deletion = true;
    m_question = question;
    m_title = title;
    m_deleteInMenu = inMenu;
}

void TTickListView::ShowMenu(const QPoint& at)
{
    if (!m_model)
        return;
    QMenu menu(this);
    if (m_model->HasTicks()) {
        menu.addAction(QStringLiteral("Всички"), this, [this] { TickAll(true); });
        menu.addAction(QStringLiteral("Никой"), this, [this] { TickAll(false); });
    }
    if (m_deletion && m_deleteInMenu) {
        QAction* remove = menu.addAction(QStringLiteral("Изтриване"), this, [this] { DeleteCurrentRow(); });
        // The entry stays in the menu but is disabled when no row is current.
        remove->setEnabled(currentIndex().isValid());
    }
    // A list without ticks and without menu deletion builds an empty menu, which is then not
    // shown.
    if (!menu.isEmpty())
        menu.exec(viewport()->mapToGlobal(at));
}

void TTickListView::TickAll(bool ticked)
{
    // The busy cursor is held until the bulk tick returns.
    const TBusyCursor busy;
    // The current cell is saved here and set again after every row has been ticked.
    const QModelIndex current = currentIndex();
    m_model->SetAllTicked(ticked);
    setCurrentIndex(current);
}

bool TTickListView::DeleteCurrentRow()
{
    const QModelIndex current = currentIndex();
    if (!m_model || !m_deletion || !current.isValid())
        return false;
    if (QMessageBox::question(this, m_title, m_question, QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
        return false;
    // The row is erased from the caller's own vector, so the caller reads back the deletion.
    m_model->RemoveListRow(current.row());
    return true;
}

void TTickListView::keyPressEvent(QKeyEvent* event)
{
    // Delete is consumed whenever deletion is on, even with no current row or after Cancel, so the
    // base view never gets it.
    if (m_model && event->key() == Qt::Key_Delete && m_deletion) {
        DeleteCurrentRow();
        return;
    }
    if (m_model && event->key() == Qt::Key_Space && currentIndex().isValid() && m_model->HasTicks()) {
        m_model->ToggleTick(currentIndex().row());
        return;
    }
    // All other keys keep the table's own navigation.
    QTableView::keyPressEvent(event);
}

} // namespace nolt
