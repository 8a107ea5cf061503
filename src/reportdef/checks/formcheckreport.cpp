/*
 * Builds the check editor around one TDataSet over CHECK_REPORT, tied to a transaction that only
 * this window owns. The grid and the record toolbar both work on that dataset. showEvent fills the
 * report picker on the first show only, and openChecks re-queries the dataset for one REPORT_ID.
 * Save must post, close and commit before it accepts, and Discard closes and rolls back before it
 * rejects. done stores the grid layout however the window ends.
 */
#include "reportdef/checks/formcheckreport.h"

#include "appcore/settingsstorage.h"
#include "ui/appcontext.h"
#include "ui/datagrid.h"
#include "ui/dataset.h"
#include "ui/errorbox.h"
#include "ui/formstorage.h"
#include "ui/picker.h"
#include "ui/recordtoolbar.h"
#include "ui/selections.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <exception>

namespace nolt {

TFormCheckReport::TFormCheckReport(TAppContext& context, const QString& reportName, QWidget* parent)
    : QDialog(parent ? parent : context.mainWindow), m_context(context), m_reportName(reportName)
{
    setObjectName(QStringLiteral("FormCheckReport"));
    setWindowTitle(QStringLiteral("Проверка на отчети"));
    // A transaction of its own keeps the edits apart from the main transaction, which the report
    // picker reads through.
    m_transaction = std::make_unique<db::Transaction>(*context.connection, db::TransactionKind::Snapshot,
                                                      db::DefaultAction::Commit);

    ibdsCheck = new TDataSet(this);
    ibdsCheck->SetTransaction(m_transaction.get());
    // The select takes :report_id, so the dataset can only open after openChecks has set that
    // parameter.
    ibdsCheck->SetSelectSQL({
        QStringLiteral("select "), QStringLiteral("CHECK_ADDRESS,  "), QStringLiteral("CHECK_NAME,  "),
        QStringLiteral("CHECK_VALUE,  "), QStringLiteral("CR_ID,  "), QStringLiteral("REPORT_ID,  "),
        QStringLiteral("SHEET_NAME,"), QStringLiteral("ACT"), QStringLiteral("from CHECK_REPORT"),
        QStringLiteral("where report_id=:report_id"),
    });
    ibdsCheck->SetInsertSQL({
        QStringLiteral("insert into CHECK_REPORT"),
        QStringLiteral("  (ACT, CHECK_ADDRESS, CHECK_NAME, CHECK_VALUE, CR_ID, REPORT_ID, SHEET_NAME)"),
        QStringLiteral("values"),
        QStringLiteral("  (:ACT, :CHECK_ADDRESS, :CHECK_NAME, :CHECK_VALUE, :CR_ID, :REPORT_ID, "),
        QStringLiteral("   :SHEET_NAME)"),
    });
    // Update and delete find the row by OLD_CR_ID, its key as it was read, so a row is still found
    // after CR_ID is edited.
    ibdsCheck->SetModifySQL({
        QStringLiteral("update CHECK_REPORT"), QStringLiteral("set"), QStringLiteral("  ACT = :ACT,"),
        QStringLiteral("  CHECK_ADDRESS = :CHECK_ADDRESS,"), QStringLiteral("  CHECK_NAME = :CHECK_NAME,"),
        QStringLiteral("  CHECK_VALUE = :CHECK_VALUE,"), QStringLiteral("  CR_ID = :CR_ID,"),
        QStringLiteral("  REPORT_ID = :REPORT_ID,"), QStringLiteral("  SHEET_NAME = :SHEET_NAME"),
        QStringLiteral("where"), QStringLiteral("  CR_ID = :OLD_CR_ID"),
    });
    ibdsCheck->SetDeleteSQL({QStringLiteral("delete from CHECK_REPORT"), QStringLiteral("where"),
                             QStringLiteral("  CR_ID = :OLD_CR_ID")});
    // New rows take CR_ID from the GEN_CHECK_REPORT_ID generator through the dataset, so the user
    // never types a key.
    ibdsCheck->SetGenerator(QStringLiteral("CR_ID"), QStringLiteral("GEN_CHECK_REPORT_ID"));
    // CHECK_NAME and ACT are left out, so only sheet, address and value must be filled before a
    // post.
    for (const char* field : {"SHEET_NAME", "CHECK_ADDRESS", "CHECK_VALUE"})
        ibdsCheck->SetFieldRequired(QString::fromLatin1(field));
    ibdsCheck->SetFieldLabel(QStringLiteral("SHEET_NAME"), QStringLiteral("Sheet"));
    ibdsCheck->SetFieldLabel(QStringLiteral("CHECK_NAME"), QStringLiteral("Име на контрола"));
    ibdsCheck->SetFieldLabel(QStringLiteral("CHECK_ADDRESS"), QStringLiteral("Адрес"));
    ibdsCheck->SetFieldLabel(QStringLiteral("CHECK_VALUE"), QStringLiteral("Стойност"));
    // New rows get the report last opened by openChecks and start active. If no report has been
    // opened yet, m_reportId is still 0.
    ibdsCheck->OnNewRecord = [this](TDataSet& ds) {
        ds.SetValue(QStringLiteral("REPORT_ID"), m_reportId);
        ds.SetValue(QStringLiteral("ACT"), 1);
    };

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Отчет"), this));
    cbReport = new QComboBox(this);
    cbReport->setObjectName(QStringLiteral("cbReport"));
    cbReport->setMinimumWidth(300);
    top->addWidget(cbReport, 1);
    btnChoose = new QPushButton(QStringLiteral("Избор"), this);
    btnChoose->setAutoDefault(false);
    top->addWidget(btnChoose);
    layout->addLayout(top);

    toolbar = new TRecordToolbar(this);
    toolbar->SetDataSet(ibdsCheck);
    layout->addWidget(toolbar);

    grid = new TDataGrid(this);
    grid->SetDataSet(ibdsCheck);
    TGridColumn act = TGridColumn::make(QStringLiteral("ACT"), QStringLiteral("A"), 28);
    act.kind = TGridColumn::Kind::CheckBox;
    grid->SetColumns({
        act,
        TGridColumn::make(QStringLiteral("SHEET_NAME"), QStringLiteral("Sheet"), 140),
        TGridColumn::make(QStringLiteral("CHECK_NAME"), QStringLiteral("Име на контрола"), 200),
        TGridColumn::make(QStringLiteral("CHECK_ADDRESS"), QStringLiteral("Адрес"), 80),
        TGridColumn::make(QStringLiteral("CHECK_VALUE"), QStringLiteral("Стойност"), 200),
    });
    layout->addWidget(grid, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    btnOK = new QPushButton(style()->standardIcon(QStyle::SP_DialogSaveButton), QStringLiteral("Запис"), this);
    btnCancel = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("Отказ"), this);
    btnOK->setAutoDefault(false);
    btnCancel->setAutoDefault(false);
    bottom->addWidget(btnOK);
    bottom->addWidget(btnCancel);
    layout->addLayout(bottom);

    connect(btnChoose, &QPushButton::clicked, this, &TFormCheckReport::ChooseReport);
    connect(btnOK, &QPushButton::clicked, this, &TFormCheckReport::Save);
    connect(btnCancel, &QPushButton::clicked, this, &TFormCheckReport::Discard);
    resize(760, 440);
    TFormStorage::Attach(this, context.storage, TFormStorage::FormPath(this));
}

TFormCheckReport::~TFormCheckReport()
{
    // The dataset's cursor must go before the transaction ends by default.
    ibdsCheck->Close();
}

void TFormCheckReport::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Showing the window again after a hide neither refills the picker nor reopens the checks.
    if (m_opened)
        return;
    m_opened = true;
    try {
        // The report list, read on the main transaction.
        FillPicker(cbReport, PickItems(LoadReports(*m_context.mainTransaction)));
        // The grid layout is restored only when settings storage exists, under the same path that
        // done saves it to.
        if (m_context.storage)
            grid->RestoreLayout(*m_context.storage, TFormStorage::FormPath(this));
        if (!m_reportName.isEmpty()) {
            SelectByText(cbReport, m_reportName);
            // Checks open only when the picker ends up on an entry, and the report id comes from
            // that entry's data, not from the name.
            if (cbReport->currentIndex() >= 0)
                openChecks(cbReport->currentData().toLongLong());
        }
    } catch (const std::exception& e) {
        // Any std::exception here is shown in a box and the window stays open.
        ShowErrorBox(this, e);
    }
}

void TFormCheckReport::openChecks(qint64 reportId)
{
    // Pending edits of the shown report are posted first, so switching reports keeps them in this
    // window's transaction. If Post throws, the following lines do not run and the old report
    // stays shown.
    ibdsCheck->Post();
    ibdsCheck->Close();
    // Set before Open so that OnNewRecord stamps new rows with the report now shown.
    m_reportId = reportId;
    ibdsCheck->SetParam(QStringLiteral("report_id"), reportId);
    ibdsCheck->Open();
}

void TFormCheckReport::ChooseReport()
{
    if (cbReport->currentIndex() < 0)
        return;
    try {
        openChecks(cbReport->currentData().toLongLong());
    } catch (const std::exception& e) {
        ShowErrorBox(this, e);
    }
}

void TFormCheckReport::Save()
{
    try {
        // Only an edit in progress is posted. Close runs before commit so that no cursor stays
        // open across it.
        if (ibdsCheck->IsEditing())
            ibdsCheck->Post();
        ibdsCheck->Close();
        m_transaction->commit();
    } catch (const std::exception& e) {
        // accept is reached only when post, close and commit all succeed; otherwise the dialog
        // stays open.
        ShowErrorBox(this, e);
        return;
    }
    accept();
}

void TFormCheckReport::Discard()
{
    try {
        ibdsCheck->Close();
        // Unposted edits are dropped by Close, and rollback is skipped when the transaction has
        // already ended.
        if (m_transaction->isActive())
            m_transaction->rollback();
    } catch (const std::exception& e) {
        ShowErrorBox(this, e);
    }
    // reject runs even after a failure above, so Cancel always closes the window.
    reject();
}

void TFormCheckReport::done(int result)
{
    // accept and reject both end in done, so the layout is saved however the dialog closes.
    if (m_context.storage)
        grid->SaveLayout(*m_context.storage, TFormStorage::FormPath(this));
    QDialog::done(result);
}

} // namespace nolt
