// TCheckListTable: a small grid over an in-memory list whose first column is
// a check box (the row takes part in the run or not) and whose second shows
// the row's name. Its pop-up menu ticks "Всички" or "Никой"; Delete removes
// the current row after a confirmation. Removing a row affects only the list
// of the open window, never the database.
#pragma once

#include <QTableWidget>

namespace nolt {

class TCheckListTable : public QTableWidget {
    Q_OBJECT
public:
    TCheckListTable(const QString& nameTitle, QWidget* parent = nullptr);

    // Replaces the rows; each carries an opaque key (its position in the
    // caller's list).
    void SetRows(const QList<QPair<QString, bool>>& rows);
    // The caller's positions of the rows still listed, with their tick.
    QList<QPair<int, bool>> Rows() const;
    void SetAllChecked(bool checked);
    void DeleteCurrentRow(bool ask = true);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace nolt
