/*
 * Builds the shared editor frame: a dataset bound to the window's own transaction, with a record
 * toolbar and a grid over it and the two closing buttons below. On the first show the transaction
 * is started if needed and the virtual OpenData runs, so subclasses can open what they read
 * alongside the dataset. Save posts, closes and commits before accepting. Discard closes and rolls
 * back, then rejects even when that fails.
 */
#include "reference/udefaultdbform.h"

#include "ui/appcontext.h"
#include "ui/datagrid.h"
#include "ui/dataset.h"
#include "ui/errorbox.h"
#include "ui/recordtoolbar.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <exception>

namespace nolt {

TuDefaultDBForm::TuDefaultDBForm(TAppContext& context, db::TransactionKind kind, QWidget* parent)
    : QDialog(parent ? parent : context.mainWindow), m_context(context)
{
    // The kind comes from the subclass; the default action is what ends the transaction if the
    // window is freed without Save or Discard.
    m_transaction = std::make_unique<db::Transaction>(*context.connection, kind,
                                                      db::DefaultAction::Commit);
    ibdsData = new TDataSet(this);
    ibdsData->SetTransaction(m_transaction.get());

    m_layout = new QVBoxLayout(this);
    toolbar = new TRecordToolbar(this);
    toolbar->SetDataSet(ibdsData);
    m_layout->addWidget(toolbar);
    grid = new TDataGrid(this);
    grid->SetDataSet(ibdsData);
    m_layout->addWidget(grid, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnOK = new QPushButton(style()->standardIcon(QStyle::SP_DialogSaveButton), QStringLiteral("Запис"), this);
    btnCancel = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("Отказ"), this);
    // With auto-default off, neither button becomes the dialog's default, so Enter in the grid
    // does not press it.
    btnOK->setAutoDefault(false);
    btnCancel->setAutoDefault(false);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    m_layout->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, &TuDefaultDBForm::Save);
    connect(btnCancel, &QPushButton::clicked, this, &TuDefaultDBForm::Discard);
    resize(800, 500);
}

TuDefaultDBForm::~TuDefaultDBForm()
{
    // The dataset's cursor must go before the transaction ends by default.
    ibdsData->Close();
}

void TuDefaultDBForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only the first show starts the transaction and opens the data; later shows leave the dataset
    // as it is.
    if (m_opened)
        return;
    m_opened = true;
    try {
        if (!m_transaction->isActive())
            m_transaction->start();
        OpenData();
    } catch (const std::exception& e) {
        ShowErrorBox(this, e);
    }
}

void TuDefaultDBForm::keyPressEvent(QKeyEvent* event)
{
    // Only a bare Esc is taken over; Esc with modifiers goes to QDialog's own handling.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        Discard();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TuDefaultDBForm::OpenData()
{
    ibdsData->Open();
}

void TuDefaultDBForm::Save()
{
    try {
        if (ibdsData->IsEditing())
            ibdsData->Post();
        // The dataset is closed before the commit, the same order the destructor keeps before the
        // transaction ends.
        ibdsData->Close();
        if (m_transaction->isActive())
            m_transaction->commit();
    } catch (const std::exception& e) {
        ShowErrorBox(this, e);
        // A failed commit leaves the rows in the transaction: show them again.
        if (!ibdsData->IsActive() && m_transaction->isActive()) {
            try {
                // A failed reopen is ignored, since the first error has already been shown.
                ibdsData->Open();
            } catch (const std::exception&) {
            }
        }
        return;
    }
    accept();
}

void TuDefaultDBForm::Discard()
{
    try {
        ibdsData->Close();
        if (m_transaction->isActive())
            m_transaction->rollback();
    } catch (const std::exception& e) {
        ShowErrorBox(this, e);
    }
    // Reject runs even after an error, so "Отказ" and Esc always close the window.
    reject();
}

} // namespace nolt
