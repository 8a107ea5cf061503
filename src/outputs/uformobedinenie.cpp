/*
 * Consolidates one report for one period into a spreadsheet built from a template. The user picks
 * the report, the period, the template path, and which sheet and table rows take part. Picking a
 * report loads its sheet and table lists and shows its stored template path. Choosing a new
 * template stores that path, with folder macros collapsed, through the logic object. The
 * consolidation bar names bind three progress bars to the feedback object. Process validates the
 * input, then Fill gets a writer from m_factory, runs the logic and shows the workbook. That
 * writer stays in m_office until the next run or the destructor stops its reader.
 */
#include "outputs/uformobedinenie.h"

#include "appcore/settingsstorage.h"
#include "connection/datafolder.h"
#include "db/transaction.h"
#include "outputs/pathmacros.h"
#include "spreadsheet/spreadsheet.h"
#include "ui/appcontext.h"
#include "ui/dialogfeedback.h"
#include "ui/errorbox.h"
#include "ui/formstorage.h"
#include "ui/picker.h"
#include "ui/selections.h"
#include "ui/ticklistview.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace nolt {

namespace {
// Prefix under which the form state, the picked report and period, and the checkbox are kept.
const QString kStoragePath = QStringLiteral("uFormObedinenie\\");
// Joined to the prefix by StoragePath to store the checkbox state.
const QString kOverrideKey = QStringLiteral("cbOverrideFormules.Checked");

// Recomputed on each call from the current data folder, for both expanding and collapsing path
// macros.
PathMacroFolders macroFolders()
{
    return PathMacroFolders::current(GetDataFolder());
}
} // namespace

TuFormObedinenie::TuFormObedinenie(TAppContext& context, QWidget* parent)
    : QDialog(parent ? parent : context.mainWindow)
    , m_context(context)
{
    setObjectName(QStringLiteral("uFormObedinenie"));
    setWindowTitle(QStringLiteral("Обединение на отчети"));
    // Default writer factory; Fill calls it once per run for a fresh writer.
    m_factory = [] { return CreateWriter(); };
    m_transaction = std::make_unique<db::Transaction>(*context.connection, db::TransactionKind::Snapshot,
                                                      db::DefaultAction::Commit);
    m_logic = std::make_unique<TConsolidation>(*m_transaction);
    // The layout must exist first, because BindProgress below needs pbCells, pbSheets and
    // pbTables.
    buildLayout();
    // Message boxes of a run carry no title; the run takes no user input.
    m_feedback = std::make_unique<TDialogFeedback>(this);
    m_feedback->SetMessageTitle(QString());
    m_feedback->SetUserInputDuringRun(false);
    m_feedback->BindProgress(ConsolidationBars::Cells(), pbCells);
    m_feedback->BindProgress(ConsolidationBars::Sheets(), pbSheets);
    m_feedback->BindProgress(ConsolidationBars::Tables(), pbTables);
    resize(820, 520);
    TFormStorage::Attach(this, context.storage, kStoragePath);
}

// Exceptions from StopReader are swallowed because they must not escape the destructor.
TuFormObedinenie::~TuFormObedinenie()
{
    // A workbook shown to the user stays open; a headless office is stopped.
    if (m_office) {
        try {
            m_office->StopReader();
        } catch (const std::exception&) {
        }
    }
}

void TuFormObedinenie::buildLayout()
{
    cbReport = new QComboBox;
    cbReport->setObjectName(QStringLiteral("cbReport"));
    cbPeriod = new QComboBox;
    cbPeriod->setObjectName(QStringLiteral("cbPeriod"));
    eFileName = new QLineEdit;
    eFileName->setObjectName(QStringLiteral("eFileName"));
    eFileName->setReadOnly(true);
    btnFileName = new QPushButton(QStringLiteral("..."));
    btnFileName->setFixedWidth(32);
    cbOverrideFormules = new QCheckBox(QStringLiteral("Препокриване на формули"));
    cbOverrideFormules->setObjectName(QStringLiteral("cbOverrideFormules"));
    btnFileName->setObjectName(QStringLiteral("btnFileName"));

    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(eFileName);
    fileRow->addWidget(btnFileName);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Отчет"), cbReport);
    form->addRow(QStringLiteral("Отчетен период"), cbPeriod);
    form->addRow(QStringLiteral("Изходен файл"), fileRow);
    form->addRow(QString(), cbOverrideFormules);

    pbCells = new QProgressBar;
    pbSheets = new QProgressBar;
    pbTables = new QProgressBar;
    auto* progress = new QGroupBox(QStringLiteral(" Прогрес "));
    auto* progressForm = new QFormLayout(progress);
    progressForm->addRow(QStringLiteral("Обработка"), pbCells);
    progressForm->addRow(QStringLiteral("Листове"), pbSheets);
    progressForm->addRow(QStringLiteral("Таблици"), pbTables);

    btnProcess = new QPushButton(QStringLiteral("Обработка"));
    btnProcess->setObjectName(QStringLiteral("btnProcess"));
    btnProcess->setDefault(true);

    auto* left = new QVBoxLayout;
    left->addLayout(form);
    left->addWidget(progress);
    left->addStretch();
    left->addWidget(btnProcess, 0, Qt::AlignRight);

    // The report's sheets and tables; what is ticked and still listed takes part.
    m_sheetList = new TTickList<TSheetRow>(
        m_sheets, {{QStringLiteral("Sheet"), [](const TSheetRow& r, int role) {
                        return role == Qt::DisplayRole ? QVariant(r.xlsName) : QVariant();
                    }}},
        this);
    m_tableList = new TTickList<TTableRow>(
        m_tables, {{QStringLiteral("Наименование"), [](const TTableRow& r, int role) {
                        return role == Qt::DisplayRole ? QVariant(r.tblName) : QVariant();
                    }}},
        this);
    gridSheets = new TTickListView;
    gridSheets->setObjectName(QStringLiteral("gridSheets"));
    gridSheets->SetTickList(m_sheetList);
    // Rows removed here drop out of m_sheets or m_tables and so out of the run.
    gridSheets->EnableDeletion(QStringLiteral("Да се изтрие ли записът?"), QString(), false);
    gridTables = new TTickListView;
    gridTables->setObjectName(QStringLiteral("gridTables"));
    gridTables->SetTickList(m_tableList);
    gridTables->EnableDeletion(QStringLiteral("Да се изтрие ли записът?"), QString(), false);
    auto* sheetsBox = new QGroupBox(QStringLiteral(" Листове "));
    (new QVBoxLayout(sheetsBox))->addWidget(gridSheets);
    auto* tablesBox = new QGroupBox(QStringLiteral(" Таблици "));
    (new QVBoxLayout(tablesBox))->addWidget(gridTables);
    auto* right = new QVBoxLayout;
    right->addWidget(sheetsBox, 3);
    right->addWidget(tablesBox, 2);

    auto* top = new QHBoxLayout(this);
    top->addLayout(left, 1);
    top->addLayout(right, 1);

    // Wired last; filling the pickers in showEvent then fires these handlers.
    connect(cbReport, &QComboBox::currentIndexChanged, this, &TuFormObedinenie::reportChanged);
    connect(cbPeriod, &QComboBox::currentIndexChanged, this, &TuFormObedinenie::periodChanged);
    connect(btnFileName, &QPushButton::clicked, this, &TuFormObedinenie::browseTemplate);
    connect(btnProcess, &QPushButton::clicked, this, &TuFormObedinenie::Process);
}

void TuFormObedinenie::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_restored)
        return;
    m_restored = true;
    try {
        // The stored report and period are chosen again (the report's
        // change fills the lists and the template path).
        m_reports = LoadReports(*m_transaction);
        // Kept because reportChanged indexes m_reports by combo index, which holds as long as the
        // combo is filled from this same list.
        FillPicker(cbReport, PickItems(m_reports), m_context.storage, kStoragePath);
        FillPicker(cbPeriod, PickItems(LoadPeriods(*m_transaction)), m_context.storage, kStoragePath);
    } catch (const std::exception& e) {
        ShowErrorBox(this, e);
    }
    // Restored after the pickers; false when nothing is stored.
    if (m_context.storage)
        cbOverrideFormules->setChecked(m_context.storage->ReadBool(StoragePath(kStoragePath, kOverrideKey), false));
}

void TuFormObedinenie::done(int result)
{
    if (m_context.storage) {
        // Saved only when storage exists; the rollback below happens either way.
        SaveSelections(this, *m_context.storage, kStoragePath, {QStringLiteral("cbReport"), QStringLiteral("cbPeriod")});
        m_context.storage->WriteBool(StoragePath(kStoragePath, kOverrideKey), cbOverrideFormules->isChecked());
    }
    // The template path was committed when it was chosen; nothing else is kept.
    m_transaction->rollback();
    QDialog::done(result);
}

void TuFormObedinenie::reportChanged(int index)
{
    // A cleared combo gives -1; an out-of-range index is ignored, leaving m_reportId and the lists
    // as they were.
    if (index < 0 || index >= m_reports.size())
        return;
    const TReportInfo& report = m_reports[index];
    m_reportId = report.id;
    try {
        // If LoadSheets throws, LoadTables is not reached, while m_reportId has already changed.
        m_sheetList->SetRows(m_logic->LoadSheets(m_reportId));
        m_tableList->SetRows(m_logic->LoadTables(m_reportId));
    } catch (const std::exception& e) {
        ShowErrorBox(this, e);
    }
    for (TTickListView* grid : {gridSheets, gridTables}) {
        if (grid->model()->rowCount() > 0)
            grid->setCurrentIndex(grid->model()->index(0, 1));
    }
    // The path is shown as stored, possibly with macros; it is expanded only when used.
    eFileName->setText(report.templatePath);
}

void TuFormObedinenie::periodChanged()
{
    m_periodId = PickedId(cbPeriod);
}

QString TuFormObedinenie::expandedTemplatePath() const
{
    // Expands on each call so the field keeps the collapsed form.
    return ExpandPathMacros(eFileName->text(), macroFolders());
}

void TuFormObedinenie::browseTemplate()
{
    // The dialog opens in the folder of the current template, after macro expansion.
    const QString fileName = QFileDialog::getOpenFileName(
        this, QString(), QFileInfo(expandedTemplatePath()).path(),
        QStringLiteral("Template MS Excel files (*.xlt);;MS Excel (*.xls);;All files (*)"));
    if (!fileName.isEmpty())
        ChooseTemplate(fileName);
}

void TuFormObedinenie::ChooseTemplate(const QString& fileName)
{
    // Collapsed so that the field and the stored value use the same macro form reportChanged
    // shows.
    const QString collapsed = CollapsePathMacros(fileName, macroFolders());
    eFileName->setText(collapsed);
    // With no report picked (id 0) the path only goes into the field and is not stored.
    if (m_reportId == 0)
        return;
    try {
        m_logic->StoreTemplatePath(m_reportId, collapsed);
        const int index = cbReport->currentIndex();
        // The cached report is updated only after the store succeeded, so picking the report again
        // shows the new path.
        if (index >= 0 && index < m_reports.size())
            m_reports[index].templatePath = collapsed;
    } catch (const std::exception& e) {
        ShowErrorBox(this, e);
    }
}

void TuFormObedinenie::Process()
{
    const QString templatePath = expandedTemplatePath();
    const QStringList failures = TConsolidation::Validate(templatePath, m_reportId, m_periodId);
    if (!failures.isEmpty()) {
        // All messages go into one error, joined with "\n\r"; nothing runs.
        m_feedback->Error(failures.join(QStringLiteral("\n\r")));
        return;
    }

    // The rows still listed take part, with the ticks the user left.
    SetRunning(true);
    // Fill catches its own errors and returns the message; the controls are enabled again before
    // any error box.
    const QString failure = Fill(templatePath);
    SetRunning(false);
    if (!failure.isEmpty())
        ShowErrorBox(this, failure);
}

void TuFormObedinenie::SetRunning(bool running)
{
    for (QWidget* control : std::initializer_list<QWidget*>{cbReport, cbPeriod, btnFileName, cbOverrideFormules,
                                                             gridSheets, gridTables, btnProcess})
        control->setEnabled(!running);
}

QString TuFormObedinenie::Fill(const QString& templatePath)
{
    // The run guard spans the whole fill, including showing the workbook.
    const TDialogFeedback::TRun run(*m_feedback);
    QString failure;
    try {
        // The previous run's workbook stays with the user; its office is let go.
        if (m_office)
            m_office->StopReader();
        // Assignment destroys the previous writer once its reader was stopped above.
        m_office = m_factory();
        m_office->StartReader();
        TConsolidation::Options options;
        options.templatePath = templatePath;
        options.reportId = m_reportId;
        options.periodId = m_periodId;
        options.overrideFormulas = cbOverrideFormules->isChecked();
        // The logic reads m_sheets and m_tables as they are listed and ticked now, and reports
        // progress through the bound bars.
        m_logic->Run(*m_office, options, m_sheets, m_tables, *m_feedback);
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    // The workbook is shown also when the run stopped half-way.
    if (m_office) {
        try {
            m_office->ShowWorkbook();
        } catch (const std::exception& e) {
            // The first error wins: a ShowWorkbook error is reported only when the run itself
            // succeeded.
            if (failure.isEmpty())
                failure = QString::fromUtf8(e.what());
        }
    }
    return failure;
}

} // namespace nolt
