// TRecordToolbar: the record toolbar over a dataset: first, prior, next,
// last, insert, delete, edit, post and cancel, enabled as the dataset's state
// allows. Failures are shown in the standard error box; a failed post leaves
// the row in edit.
#pragma once

#include <QToolBar>

class QAction;

namespace nolt {

class TDataSet;

class TRecordToolbar : public QToolBar {
    Q_OBJECT
public:
    explicit TRecordToolbar(QWidget* parent = nullptr);

    void SetDataSet(TDataSet* dataSet);
    // Asks before deleting a row (on by default).
    void SetConfirmDelete(bool on) { m_confirmDelete = on; }

    QAction* acFirst = nullptr;
    QAction* acPrior = nullptr;
    QAction* acNext = nullptr;
    QAction* acLast = nullptr;
    QAction* acInsert = nullptr;
    QAction* acDelete = nullptr;
    QAction* acEdit = nullptr;
    QAction* acPost = nullptr;
    QAction* acCancel = nullptr;

    // Refreshes which buttons are enabled.
    void UpdateActions();

private:
    QAction* addCommand(const QString& glyph, const QString& hint, void (TRecordToolbar::*slot)());
    void run(const std::function<void()>& f);
    void first();
    void prior();
    void next();
    void last();
    void insert();
    void remove();
    void edit();
    void post();
    void cancel();

    TDataSet* m_dataSet = nullptr;
    bool m_confirmDelete = true;
};

} // namespace nolt
