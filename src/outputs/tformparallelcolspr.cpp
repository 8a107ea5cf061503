/*
 * A dialog that runs a column inquiry. The user picks a report, a period, a sheet, and one of the
 * inquiry settings stored for that sheet. Process passes these to TColumnInquiry, which fills a
 * workbook in a spreadsheet writer that the dialog starts and then shows. One read-committed
 * transaction serves every load and the run, and is rolled back when the dialog closes. Picking a
 * report reloads the sheets, picking a sheet reloads the inquiries, and the choices are restored
 * on first show and saved on close.
 */
#include "outputs/tformparallelcolspr.h"

#include "connection/datafolder.h"
#include "db/transaction.h"
#include "outputs/pathmacros.h"
#include "outputs/tformparallelcol.h"
#include "spreadsheet/spreadsheet.h"
#include "ui/appcontext.h"
#include "ui/dialogfeedback.h"
#include "ui/errorbox.h"
#include "ui/formstorage.h"
#include "ui/picker.h"
#include "ui/selections.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace nolt {

namespace {
// One key serves both the form's stored geometry and the saved picker choices.
const QString kStoragePath = QStringLiteral("FormParallelColSPR\\");
// cbSPR is not among the saved choices; ReloadInquiries sets it to the first inquiry anyway.
const QStringList kPickers{QStringLiteral("cbReport"), QStringLiteral("cbPeriod"), QStringLiteral("cbSheet")};

QComboBox* picker(const char* name)
{
    auto* box = new QComboBox;
    box->setObjectName(QString::fromLatin1(name));
    box->setMinimumWidth(260);
    return box;
}
} // namespace

TFormParallelColSPR::TFormParallelColSPR(TAppContext& context, QWidget* parent)
    : QDialog(parent ? parent : context.mainWindow)
    , m_context(context)
{
    setObjectName(QStringLiteral("FormParallelColSPR"));
    setWindowTitle(QStringLiteral("Справка по колона"));
    // Each run calls this factory for a new writer.
    m_factory = [] { return CreateWriter(); };
    m_transaction = std::make_unique<db::Transaction>(*context.connection, db::TransactionKind::ReadCommitted,
                                                      db::DefaultAction::Rollback);
    m_logic = std::make_unique<TColumnInquiry>(*m_transaction);

    cbReport = picker("cbReport");
    cbPeriod = picker("cbPeriod");
    cbSheet = picker("cbSheet");
    cbSPR = picker("cbSPR");
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Отчет")), 0, 0);
    grid->addWidget(cbReport, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Период")), 1, 0);
    grid->addWidget(cbPeriod, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Sheet")), 2, 0);
    grid->addWidget(cbSheet, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Справка")), 3, 0);
    grid->addWidget(cbSPR, 3, 1);
    grid->setColumnStretch(1, 1);

    btnSettings = new QPushButton(QStringLiteral("Справки"));
    btnSettings->setObjectName(QStringLiteral("btnSettings"));
    btnProcess = new QPushButton(QStringLiteral("Обработка"));
    btnProcess->setObjectName(QStringLiteral("btnProcess"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnSettings);
    buttons->addStretch();
    buttons->addWidget(btnProcess);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch();
    layout->addLayout(buttons);

    m_feedback = std::make_unique<TDialogFeedback>(this);
    m_feedback->SetUserInputDuringRun(false);

    // A report change refills the sheets, and ReloadSheets goes on to reload the inquiries;
    // cbPeriod has no handler because only Process reads it.
    connect(cbReport, &QComboBox::currentIndexChanged, this, &TFormParallelColSPR::ReloadSheets);
    connect(cbSheet, &QComboBox::currentIndexChanged, this, &TFormParallelColSPR::ReloadInquiries);
    connect(btnSettings, &QPushButton::clicked, this, &TFormParallelColSPR::OpenSettings);
    connect(btnProcess, &QPushButton::clicked, this, &TFormParallelColSPR::Process);
    resize(520, 240);
    TFormStorage::Attach(this, context.storage, kStoragePath);
}

TFormParallelColSPR::~TFormParallelColSPR()
{
    // A workbook handed to the user stays open; a headless office is stopped.
    if (m_office) {
        // StopReader may throw, and a destructor must not let an exception escape.
        try {
            m_office->StopReader();
        } catch (const std::exception&) {
        }
    }
}

void TFormParallelColSPR::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Pickers are filled only on the first show, so hiding and showing the dialog again keeps the
    // user's choices.
    if (m_restored)
        return;
    m_restored = true;
    try {
        // Periods and reports come first because ReloadSheets needs the chosen report; cbSheet is
        // restored last because its list exists only after that reload.
        FillPicker(cbPeriod, PickItems(LoadPeriods(*m_transaction)), m_context.storage, kStoragePath);
        FillPicker(cbReport, PickItems(LoadReports(*m_transaction)), m_context.storage, kStoragePath);
        ReloadSheets();
        if (m_context.storage)
            RestoreSelections(this, *m_context.storage, kStoragePath, {QStringLiteral("cbSheet")});
    } catch (const std::exception& e) {
        ShowErrorBox(this, e);
    }
}

void TFormParallelColSPR::done(int result)
{
    if (m_context.storage)
        SaveSelections(this, *m_context.storage, kStoragePath, kPickers);
    // done runs for both accept and reject, so the transaction is rolled back however the dialog
    // closes.
    m_transaction->rollback();
    QDialog::done(result);
}

void TFormParallelColSPR::ReloadSheets()
{
    try {
        QVector<TSheetInfo> sheets = LoadSheets(*m_transaction, PickedId(cbReport));
        std::sort(sheets.begin(), sheets.end(),
                  [](const TSheetInfo& a, const TSheetInfo& b) { return a.xlsName < b.xlsName; });
        RefillPicker(cbSheet, PickItems(sheets));
        // When refilling leaves no sheet chosen, the first one is selected so that inquiries load
        // for it.
        if (cbSheet->currentIndex() < 0 && cbSheet->count() > 0)
            cbSheet->setCurrentIndex(0);
        ReloadInquiries();
    } catch (const std::exception& e) {
        ShowErrorBox(this, e);
    }
}

void TFormParallelColSPR::ReloadInquiries()
{
    try {
        // With no sheet chosen the list is emptied, so Process finds no inquiry and does nothing.
        m_inquiries = cbSheet->currentIndex() >= 0 ? m_logic->Settings(cbSheet->currentText())
                                                   : QVector<TColumnInquirySetting>{};
        QVector<TPickItem> items;
        // Process uses cbSPR's position as an index into m_inquiries, so the items must keep this
        // order.
        for (const TColumnInquirySetting& s : m_inquiries)
            items.append({s.id, s.name});
        FillPicker(cbSPR, items);
        // The first inquiry of the list is chosen after every reopening.
        if (cbSPR->count() > 0)
            cbSPR->setCurrentIndex(0);
    } catch (const std::exception& e) {
        ShowErrorBox(this, e);
    }
}

void TFormParallelColSPR::OpenSettings()
{
    TFormParallelCol settings(m_context, this);
    // On acceptance the list is reread, so settings edited in the editor appear here.
    if (settings.exec() == QDialog::Accepted)
        ReloadInquiries();
}

void TFormParallelColSPR::SetRunning(bool running)
{
    // All pickers and both buttons stay disabled while the workbook is filled, so no reload or
    // second run can start during a run.
    for (QWidget* control : {static_cast<QWidget*>(cbReport), static_cast<QWidget*>(cbPeriod),
                             static_cast<QWidget*>(cbSheet), static_cast<QWidget*>(cbSPR),
                             static_cast<QWidget*>(btnSettings), static_cast<QWidget*>(btnProcess)})
        control->setEnabled(!running);
}

void TFormParallelColSPR::Process()
{
    // Every picker must hold a choice of its list; otherwise nothing runs.
    const qint64 reportId = PickedId(cbReport);
    const qint64 periodId = PickedId(cbPeriod);
    const qint64 sheetId = PickedId(cbSheet);
    const int inquiry = cbSPR->currentIndex();
    if (reportId == 0 || periodId == 0 || sheetId == 0 || inquiry < 0 || inquiry >= m_inquiries.size())
        return;

    SetRunning(true);
    QString failure;
    {
        // The run guard lives only in this block, so it is gone before the controls are enabled
        // again and before any error box appears.
        const TDialogFeedback::TRun run(*m_feedback);
        try {
            // A writer left from an earlier run is stopped before a new one replaces it.
            if (m_office)
                m_office->StopReader();
            m_office = m_factory();
            m_office->StartReader();
            // The workbook is shown only when Run returns true.
            if (m_logic->Run(*m_office, m_inquiries.at(inquiry), reportId, periodId, sheetId,
                             PathMacroFolders::current(GetDataFolder()), *m_feedback))
                m_office->ShowWorkbook();
        } catch (const std::exception& e) {
            // The message is kept and shown after the block, once the controls are usable again.
            failure = QString::fromUtf8(e.what());
            // What was filled is shown all the same, as the run left it.
            try {
                if (m_office)
                    m_office->ShowWorkbook();
            } catch (const std::exception&) {
            }
        }
    }
    SetRunning(false);
    if (!failure.isEmpty())
        ShowErrorBox(this, failure);
}

} // namespace nolt
