// TTickListView: the grid of a tick list (TTickList). Its pop-up menu ticks
// "Всички" or "Никой"; Space ticks or unticks the current row; with deletion
// enabled, Delete (and the menu's "Изтриване", where the window offers it)
// takes the current row out of the list after the window's question.
#pragma once

#include <QString>
#include <QTableView>

namespace nolt {

class TTickListModel;

class TTickListView : public QTableView {
    Q_OBJECT
public:
    explicit TTickListView(QWidget* parent = nullptr);

    void SetTickList(TTickListModel* model);
    TTickListModel* TickList() const { return m_model; }

    // Lets the user delete rows: question is asked (OK / Cancel) with title
    // over the message box; inMenu adds "Изтриване" to the pop-up menu.
    void EnableDeletion(const QString& question, const QString& title, bool inMenu);
    // Asks and deletes the current row; false when nothing was deleted.
    bool DeleteCurrentRow();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ShowMenu(const QPoint& at);
    void TickAll(bool ticked);

    TTickListModel* m_model = nullptr;
    bool m_deletion = false;
    bool m_deleteInMenu = false;
    QString m_question;
    QString m_title;
};

} // namespace nolt
