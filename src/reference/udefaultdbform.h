// TuDefaultDBForm: the base window of the one-table editors: a dataset over
// one table shown in a grid, the record toolbar, and the buttons "Запис"
// (post, commit, close with OK) and "Отказ" (roll back, close with Cancel),
// all in the window's own transaction. Esc does what "Отказ" does. Closing
// the window any other way leaves the transaction to its default action
// when the window is freed.
#pragma once

#include "db/transaction.h"

#include <QDialog>

#include <memory>

class QHBoxLayout;
class QPushButton;
class QVBoxLayout;

namespace nolt {

struct TAppContext;
class TDataGrid;
class TDataSet;
class TRecordToolbar;

class TuDefaultDBForm : public QDialog {
    Q_OBJECT
public:
    TuDefaultDBForm(TAppContext& context, db::TransactionKind kind, QWidget* parent = nullptr);
    ~TuDefaultDBForm() override;

    db::Transaction& Transaction() { return *m_transaction; }
    TDataSet* DataSet() const { return ibdsData; }
    TDataGrid* Grid() const { return grid; }
    TRecordToolbar* Toolbar() const { return toolbar; }
    QPushButton* OkButton() const { return btnOK; }
    QPushButton* CancelButton() const { return btnCancel; }

    // "Запис": posts a pending edit, closes the dataset, commits, closes with
    // OK. A failure is shown and the window stays open with the transaction
    // and the row as they were.
    virtual void Save();
    // "Отказ": rolls back, closes with Cancel.
    virtual void Discard();

protected:
    void showEvent(QShowEvent* event) override;
    // Esc (left over by the grid's editor) rolls back like "Отказ" instead of
    // the dialog's plain reject, which would leave the typed rows to commit.
    void keyPressEvent(QKeyEvent* event) override;
    // Opens the dataset (and whatever the window reads with it).
    virtual void OpenData();

    TAppContext& m_context;
    std::unique_ptr<db::Transaction> m_transaction;
    TDataSet* ibdsData;
    TRecordToolbar* toolbar;
    TDataGrid* grid;
    QPushButton* btnOK;
    QPushButton* btnCancel;
    QVBoxLayout* m_layout;

private:
    bool m_opened = false;
};

} // namespace nolt
