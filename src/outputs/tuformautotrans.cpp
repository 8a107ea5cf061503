/*
 * Runs a column transposition for a chosen report and period and shows the result in a pivot grid.
 * The report combo feeds the sheet data set's report_id, and the column data set hangs off the
 * sheet data set as its master. The report and period combos together refill the division tick
 * list through the logic object. Process validates the input, reads the current sheet and column
 * ids, runs the logic with progress, and keeps the result in m_result. Hiding zero columns, print
 * preview and export all work on m_result minus the indices in m_hidden. One read-committed
 * transaction, made in the constructor, serves the data sets and the logic, and it is rolled back
 * when the dialog closes.
 */
#include "outputs/tuformautotrans.h"

#include "analysis/pivotpagepainter.h"
#include "analysis/ui/pivotgridview.h"
#include "db/transaction.h"
#include "outputs/autotransexport.h"
#include "ui/appcontext.h"
#include "ui/datagrid.h"
#include "ui/dataset.h"
#include "ui/dialogfeedback.h"
#include "ui/errorbox.h"
#include "ui/formstorage.h"
#include "ui/picker.h"
#include "ui/selections.h"
#include "ui/ticklistmodel.h"
#include "ui/ticklistview.h"

#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace nolt {

namespace {
// Prefix under which TFormStorage and the picker helpers keep this dialog's state.
const QString kStoragePath = QStringLiteral("uFormAutoTrans\\");
// Object names of the combos whose choice is saved on close; they must match the setObjectName
// calls in the constructor.
const QStringList kPickers{QStringLiteral("cbReport"), QStringLiteral("cbPeriod")};
// Key of the run's progress bar; ProgressStart, ProgressPosition and ProgressDone must all get the
// same key.
const QString kBar = QStringLiteral("Обработка");

// Builds a button with an object name so that name-based storage and lookups can find it.
QPushButton* button(const QString& text, const char* name)
{
    auto* b = new QPushButton(text);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

} // namespace

TuFormAutoTrans::TuFormAutoTrans(TAppContext& context, QWidget* parent)
    : QDialog(parent ? parent : context.mainWindow)
    , m_context(context)
{
    setObjectName(QStringLiteral("uFormAutoTrans"));
    setWindowTitle(QStringLiteral("Транспониране"));
    // Its default action is rollback, which matches done(): nothing this dialog reads through it
    // is ever committed.
    m_transaction = std::make_unique<db::Transaction>(*context.connection, db::TransactionKind::ReadCommitted,
                                                      db::DefaultAction::Rollback);
    m_logic = std::make_unique<TAutoTransposition>(*m_transaction);

    cbReport = new QComboBox;
    cbReport->setObjectName(QStringLiteral("cbReport"));
    cbPeriod = new QComboBox;
    cbPeriod->setObjectName(QStringLiteral("cbPeriod"));

    ibdsSheets = new TDataSet(this);
    ibdsSheets->setObjectName(QStringLiteral("ibdsSheets"));
    ibdsSheets->SetTransaction(m_transaction.get());
    // The :report_id parameter is bound in showEvent before the first Open, and again on each
    // report change.
    ibdsSheets->SetSelectSQL({QStringLiteral("select SHEET_ID, SHEET_XLS_NAME from SHEETS"),
                              QStringLiteral("where report_id=:report_id")});
    ibdsColumns = new TDataSet(this);
    ibdsColumns->setObjectName(QStringLiteral("ibdsColumns"));
    ibdsColumns->SetTransaction(m_transaction.get());
    ibdsColumns->SetSelectSQL({QStringLiteral("select COLUMN_ID, COLUMN_SHIF, COLUMN_NAME from COLUMNS"),
                               QStringLiteral("where sheet_id=:sheet_id")});
    // Column rows follow the current sheet row; :sheet_id lines up with the SHEET_ID the master
    // query selects.
    ibdsColumns->SetMaster(ibdsSheets);
    gridSheets = new TDataGrid;
    gridSheets->setObjectName(QStringLiteral("gridSheets"));
    gridSheets->SetDataSet(ibdsSheets);
    gridSheets->SetReadOnly(true);
    gridSheets->SetColumns({TGridColumn::make(QStringLiteral("SHEET_XLS_NAME"), QStringLiteral("Листове (Sheets)"), 200)});
    gridColumns = new TDataGrid;
    gridColumns->setObjectName(QStringLiteral("gridColumns"));
    gridColumns->SetDataSet(ibdsColumns);
    gridColumns->SetReadOnly(true);
    gridColumns->SetColumns({TGridColumn::make(QStringLiteral("COLUMN_SHIF"), QStringLiteral("Колони|Шифър"), 70),
                             TGridColumn::make(QStringLiteral("COLUMN_NAME"), QStringLiteral("Колони|Наименование"), 220)});

    auto* pickers = new QGridLayout;
    pickers->addWidget(new QLabel(QStringLiteral("Отчет")), 0, 0);
    pickers->addWidget(cbReport, 0, 1);
    pickers->addWidget(new QLabel(QStringLiteral("Период")), 1, 0);
    pickers->addWidget(cbPeriod, 1, 1);
    pickers->setColumnStretch(1, 1);
    auto* sheetAndColumn = new QHBoxLayout;
    sheetAndColumn->addWidget(gridSheets, 2);
    sheetAndColumn->addWidget(gridColumns, 3);
    auto* left = new QVBoxLayout;
    left->addLayout(pickers);
    left->addLayout(sheetAndColumn);

    // The tick list is built over m_divisions itself, so SetRows and the ticks act on that vector,
    // which Process then reads.
    m_divisionList = new TTickList<TAutoTransDivision>(
        m_divisions,
        {{QStringLiteral("Поделение"), [](const TAutoTransDivision& d, int role) {
              return role == Qt::DisplayRole ? QVariant(d.label) : QVariant();
          }}},
        this);
    gridDivisions = new TTickListView;
    gridDivisions->setObjectName(QStringLiteral("gridDivisions"));
    gridDivisions->SetTickList(m_divisionList);
    gridDivisions->setSelectionBehavior(QAbstractItemView::SelectRows);
    gridDivisions->setSelectionMode(QAbstractItemView::ExtendedSelection);
    gridDivisions->horizontalHeader()->setStretchLastSection(true);
    btnAll = button(QStringLiteral("Всички"), "btnAll");
    btnNone = button(QStringLiteral("Никой"), "btnNone");
    btnSelected = button(QStringLiteral("Избрани"), "btnSelected");
    auto* tickButtons = new QHBoxLayout;
    tickButtons->addWidget(btnAll);
    tickButtons->addWidget(btnNone);
    tickButtons->addWidget(btnSelected);
    tickButtons->addStretch();
    auto* divisionsBox = new QGroupBox(QStringLiteral(" Поделения "));
    auto* divisionsLayout = new QVBoxLayout(divisionsBox);
    divisionsLayout->addLayout(tickButtons);
    divisionsLayout->addWidget(gridDivisions);

    auto* top = new QWidget;
    auto* topLayout = new QHBoxLayout(top);
    topLayout->setContentsMargins(0, 0, 0, 0);
    topLayout->addLayout(left, 1);
    topLayout->addWidget(divisionsBox, 1);

    gridResult = new TPivotGridView;
    gridResult->setObjectName(QStringLiteral("gridResult"));
    auto* splitter = new QSplitter(Qt::Vertical);
    splitter->setObjectName(QStringLiteral("splitter"));
    splitter->addWidget(top);
    splitter->addWidget(gridResult);
    // Only the result grid takes the extra height when the splitter grows.
    splitter->setStretchFactor(1, 1);

    btnHideZero = button(QStringLiteral("Скрий нулевите колони"), "btnHideZero");
    btnPrint = button(QStringLiteral("Печат"), "btnPrint");
    btnExport = button(QStringLiteral("Експорт ..."), "btnExport");
    btnProcess = button(QStringLiteral("Обработка"), "btnProcess");
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(btnHideZero);
    bottom->addStretch();
    bottom->addWidget(btnExport);
    bottom->addWidget(btnPrint);
    bottom->addWidget(btnProcess);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(splitter, 1);
    layout->addLayout(bottom);

    m_feedback = std::make_unique<TDialogFeedback>(this);
    m_feedback->SetUserInputDuringRun(false);

    // Changing the report rebinds the sheet query and reopens it; an error is shown but does not
    // stop the division reload.
    connect(cbReport, &QComboBox::currentIndexChanged, this, [this] {
        ibdsSheets->SetParam(QStringLiteral("report_id"), PickedId(cbReport));
        try {
            ibdsSheets->Reopen();
        } catch (const std::exception& e) {
            ShowErrorBox(this, e);
        }
        // Divisions depend only on report and period, so they are refreshed even when the sheet
        // reopen failed.
        ReloadDivisions();
    });
    connect(cbPeriod, &QComboBox::currentIndexChanged, this, &TuFormAutoTrans::ReloadDivisions);
    connect(btnAll, &QPushButton::clicked, this, [this] { m_divisionList->SetAllTicked(true); });
    connect(btnNone, &QPushButton::clicked, this, [this] { m_divisionList->SetAllTicked(false); });
    connect(btnSelected, &QPushButton::clicked, this, &TuFormAutoTrans::TickSelected);
    connect(btnHideZero, &QPushButton::clicked, this, &TuFormAutoTrans::HideZeroColumns);
    connect(btnPrint, &QPushButton::clicked, this, &TuFormAutoTrans::PrintPreview);
    connect(btnExport, &QPushButton::clicked, this, &TuFormAutoTrans::Export);
    connect(btnProcess, &QPushButton::clicked, this, &TuFormAutoTrans::Process);
    resize(1000, 640);
    TFormStorage::Attach(this, context.storage, kStoragePath);
}

TuFormAutoTrans::~TuFormAutoTrans() = default;

void TuFormAutoTrans::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // showEvent fires on every show; the flag limits the loading to the first one.
    if (m_restored)
        return;
    m_restored = true;
    try {
        // A placeholder id so the query can open before any report is picked; the report combo's
        // change handler binds the real id.
        ibdsSheets->SetParam(QStringLiteral("report_id"), 0);
        ibdsSheets->Open();
        // Detail opened after its master.
        ibdsColumns->Open();
        FillPicker(cbReport, PickItems(LoadReports(*m_transaction)), m_context.storage, kStoragePath);
        FillPicker(cbPeriod, PickItems(LoadPeriods(*m_transaction)), m_context.storage, kStoragePath);
    } catch (const std::exception& e) {
        ShowErrorBox(this, e);
    }
}

void TuFormAutoTrans::done(int result)
{
    // With no storage the selections are simply not saved; closing still goes on.
    if (m_context.storage)
        SaveSelections(this, *m_context.storage, kStoragePath, kPickers);
    // Detail closed before master, then the transaction is rolled back before the dialog finishes.
    ibdsColumns->Close();
    ibdsSheets->Close();
    m_transaction->rollback();
    QDialog::done(result);
}

void TuFormAutoTrans::ReloadDivisions()
{
    try {
        // The rows come fresh from the logic for the picked report and period, so the earlier
        // ticks are replaced.
        m_divisionList->SetRows(m_logic->Divisions(PickedId(cbReport), PickedId(cbPeriod)));
        // Puts the cursor on the first row, column 1, only when there is a row to point at.
        if (!m_divisions.isEmpty())
            gridDivisions->setCurrentIndex(m_divisionList->index(0, 1));
    } catch (const std::exception& e) {
        ShowErrorBox(this, e);
    }
}

void TuFormAutoTrans::TickSelected()
{
    // Only ticks rows, never unticks; each row index is checked against m_divisions before it is
    // written.
    const QModelIndexList rows = gridDivisions->selectionModel()->selectedRows();
    for (const QModelIndex& index : rows) {
        if (index.row() < m_divisions.size())
            m_divisions[index.row()].active = true;
    }
    // The model is reloaded because m_divisions was changed behind its back; the selection is then
    // cleared so the next press starts afresh.
    m_divisionList->Reload();
    gridDivisions->clearSelection();
}

void TuFormAutoTrans::SetRunning(bool running)
{
    // Disables each input and button during a run, so nothing that Run reads can change while
    // ProcessEvents lets the UI respond.
    for (QWidget* control : std::initializer_list<QWidget*>{cbReport, cbPeriod, gridSheets, gridColumns, gridDivisions,
                                                             btnAll, btnNone, btnSelected, btnHideZero, btnPrint,
                                                             btnExport, btnProcess})
        control->setEnabled(!running);
}

void TuFormAutoTrans::Process()
{
    // A non-empty refusal text means the input is rejected; it is shown as information and nothing
    // runs.
    const QString refusal = TAutoTransposition::Validate(PickedId(cbReport), PickedId(cbPeriod), m_divisions);
    if (!refusal.isEmpty()) {
        QMessageBox::information(this, windowTitle(), refusal);
        return;
    }
    const int sheetField = ibdsSheets->FieldIndex(QStringLiteral("SHEET_ID"));
    const int columnField = ibdsColumns->FieldIndex(QStringLiteral("COLUMN_ID"));
    // An id falls back to 0 when the data set has no current row or lacks the field, for example
    // an empty sheet list.
    const qint64 sheetId = ibdsSheets->CurrentRow() >= 0 && sheetField >= 0
        ? ibdsSheets->Value(QStringLiteral("SHEET_ID")).toLongLong() : 0;
    const qint64 columnId = ibdsColumns->CurrentRow() >= 0 && columnField >= 0
        ? ibdsColumns->Value(QStringLiteral("COLUMN_ID")).toLongLong() : 0;

    SetRunning(true);
    QString failure;
    {
        // The run guard lives only for this block, so it has ended before the result is shown and
        // before any error box.
        const TDialogFeedback::TRun run(*m_feedback);
        try {
            // The bar's maximum is the count of all listed divisions, ticked or not; the callback
            // reports how many are done.
            m_feedback->ProgressStart(kBar, static_cast<int>(m_divisions.size()), QStringLiteral("Попълване на данните"));
            m_result = m_logic->Run(sheetId, columnId, m_divisions, [this](int done) {
                m_feedback->ProgressPosition(kBar, done);
                // Events are processed so the bar repaints during a long run.
                m_feedback->ProcessEvents();
            });
            m_feedback->ProgressDone(kBar);
        } catch (const std::exception& e) {
            // The bar is closed on failure too; the message is kept and shown only after the
            // controls are enabled again.
            m_feedback->ProgressDone(kBar);
            failure = QString::fromUtf8(e.what());
        }
    }
    // Hidden indices point into the previous result's columns, so they are dropped; if Run threw,
    // m_result still holds the previous result.
    m_hidden.clear();
    ShowResult();
    SetRunning(false);
    if (!failure.isEmpty())
        ShowErrorBox(this, failure);
}

void TuFormAutoTrans::ShowResult()
{
    gridResult->SetSheet(AutoTransSheet(m_result.Without(m_hidden)));
}

void TuFormAutoTrans::HideZeroColumns()
{
    // Replaces the hidden set rather than adding to it, so pressing twice gives the same view.
    m_hidden = m_result.ZeroColumnsToHide();
    ShowResult();
}

void TuFormAutoTrans::PrintPreview()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setDocName(windowTitle());
    QPrintPreviewDialog preview(&printer, this);
    preview.setWindowTitle(QStringLiteral("Преглед и печат"));
    // Built once before the preview; the lambda holds it by reference, which stays valid because
    // exec() returns before this function does.
    const TPivotSheet sheet = AutoTransSheet(m_result.Without(m_hidden));
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [&sheet](QPrinter* target) {
        QPainter painter(target);
        // The page's paint rectangle in device pixels at the printer's resolution; Paginate splits
        // the sheet into pages of that size.
        const QRectF page = target->pageLayout().paintRectPixels(target->resolution());
        TPivotPagePainter grid(sheet);
        grid.Paginate(target, page.size());
        for (int p = 0; p < grid.PageCount(); ++p) {
            // A new page is started between pages only, never before the first.
            if (p > 0)
                target->newPage();
            grid.PaintPage(painter, p, QPointF(0, 0));
        }
    });
    preview.exec();
}

void TuFormAutoTrans::Export()
{
    const QString path = QFileDialog::getSaveFileName(
        this, QStringLiteral("Експорт"), QString(),
        QStringLiteral("Работна книга (*.xlsx);;OpenDocument (*.ods);;PDF (*.pdf);;CSV (*.csv)"));
    // An empty path means the save dialog was cancelled.
    if (path.isEmpty())
        return;
    SetRunning(true);
    try {
        // The file gets the rows as shown, without hidden columns, under the window title joined
        // with the report's text.
        WriteAutoTransFile(m_result.Without(m_hidden), windowTitle() + QStringLiteral(": ") + cbReport->currentText(), path);
    } catch (const std::exception& e) {
        ShowErrorBox(this, e);
    }
    SetRunning(false);
}

} // namespace nolt
