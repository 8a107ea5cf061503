/*
 * A Qt table that lists named rows with a tick box each and lets the user tick, untick or remove
 * them. SetRows stores each row's original index on its tick item, and Rows reads those indexes
 * back with the ticks. The pop-up menu, Space and Delete act only on the table's own items.
 */
#include "outputs/checklisttable.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>

namespace nolt {

TCheckListTable::TCheckListTable(const QString& nameTitle, QWidget* parent)
    : QTableWidget(0, 2, parent)
{
    // Column 0 has no title and holds the tick box; column 1 holds the names.
    setHorizontalHeaderLabels({QString(), nameTitle});
    horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    horizontalHeader()->setStretchLastSection(true);
    // Rows are a little taller than the text so the tick box fits.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu opens modally at the click point; each of its actions ticks or unticks every row at
    // once.
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu menu(this);
        menu.addAction(QStringLiteral("Всички"), this, [this] { SetAllChecked(true); });
        menu.addAction(QStringLiteral("Никой"), this, [this] { SetAllChecked(false); });
        menu.exec(viewport()->mapToGlobal(at));
    });
}

void TCheckListTable::SetRows(const QList<QPair<QString, bool>>& rows)
{
    // Clearing to zero first drops the old items before the new count is set.
    setRowCount(0);
    setRowCount(static_cast<int>(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        auto* check = new QTableWidgetItem;
        check->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        check->setCheckState(rows[i].second ? Qt::Checked : Qt::Unchecked);
        // The row's index in rows is kept on the tick item, so Rows still reports it after other
        // rows are deleted: with A, B and C listed and B removed, Rows gives keys 0 and 2.
        check->setData(Qt::UserRole, i);
        setItem(i, 0, check);
        auto* name = new QTableWidgetItem(rows[i].first);
        name->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        setItem(i, 1, name);
    }
    if (!rows.isEmpty())
        setCurrentCell(0, 1);
}

QList<QPair<int, bool>> TCheckListTable::Rows() const
{
    QList<QPair<int, bool>> out;
    for (int r = 0; r < rowCount(); ++r)
        out.append({item(r, 0)->data(Qt::UserRole).toInt(), item(r, 0)->checkState() == Qt::Checked});
    return out;
}

void TCheckListTable::SetAllChecked(bool checked)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The current cell is set again after the loop, so the selection stays on the same row.
    const int current = currentRow();
    for (int r = 0; r < rowCount(); ++r)
        item(r, 0)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    if (current >= 0)
        setCurrentCell(current, currentColumn());
    QApplication::restoreOverrideCursor();
}

void TCheckListTable::DeleteCurrentRow(bool ask)
{
    const int row = currentRow();
    if (row < 0)
        return;
    // With ask set, only an explicit Ok deletes the row; Cancel or closing the box keeps it.
    if (ask
        && QMessageBox::question(this, QString(), QStringLiteral("Да се изтрие ли записът?"),
                                 QMessageBox::Ok | QMessageBox::Cancel)
            != QMessageBox::Ok)
        return;
    removeRow(row);
}

void TCheckListTable::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Delete) {
        // Always asks first, because ask defaults to true.
        DeleteCurrentRow();
        return;
    }
    // Space toggles the current row's tick without a mouse click; every other key keeps the
    // table's normal handling.
    if (event->key() == Qt::Key_Space && currentRow() >= 0) {
        QTableWidgetItem* check = item(currentRow(), 0);
        check->setCheckState(check->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        return;
    }
    QTableWidget::keyPressEvent(event);
}

} // namespace nolt
