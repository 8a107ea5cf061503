/*
 * Runs the intake dialog. It builds the report and period pickers, the three tick-list grids
 * (files, sheets, tables) and the progress bars, then drives file listing, checks and processing
 * through one read-committed transaction that rolls back by default. The file, sheet and table
 * rows live in m_lists, and each code path that changes those vectors reloads the matching
 * TTickList model and the footers afterwards. The pickers are filled on the first show rather than
 * in the constructor, and their choices are written to storage on close or reject. While a run
 * goes on, m_running locks the controls and turns closing into a stop request.
 */
#include "intake/ui/tuforminputvalue.h"

#include "appcore/settingsstorage.h"
#include "db/transaction.h"
#include "intake/archiveextractor.h"
#include "intake/checksrun.h"
#include "intake/divisioncode.h"
#include "intake/filelistbuilder.h"
#include "intake/intakemessages.h"
#include "intake/intakelookups.h"
#include "intake/intakerun.h"
#include "intake/intakesettings.h"
#include "intake/reportlists.h"
#include "reference/uformperiodi.h"
#include "reportdef/checks/formcheckreport.h"
#include "reportdef/checks/reportchecklist.h"
#include "spreadsheet/spreadsheet.h"
#include "ui/appcontext.h"
#include "ui/busycursor.h"
#include "ui/dialogfeedback.h"
#include "ui/errorbox.h"
#include "ui/forminfo.h"
#include "ui/formmemo.h"
#include "ui/formstorage.h"
#include "ui/picker.h"
#include "ui/selections.h"
#include "ui/ticklistview.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace nolt {

namespace {

// Prefix for every key this window reads from or writes to storage; it is also the path handed to
// TFormStorage and the picker helpers.
const QString kStoragePath = QStringLiteral("uFormInputValue\\");

} // namespace

TuFormInputValue::TuFormInputValue(TAppContext& context, QWidget* parent)
    : QDialog(parent), m_context(context)
{
    // The program's settings are borrowed when they exist; otherwise a default TIntakeSettings is
    // created and owned here, so m_settings is never null afterwards.
    if (context.intakeSettings) {
        m_settings = context.intakeSettings;
    } else {
        m_defaultSettings = std::make_unique<TIntakeSettings>();
        m_settings = m_defaultSettings.get();
    }
    setObjectName(QStringLiteral("uFormInputValue"));
    setWindowTitle(IntakeMessages::CaptionIdle());
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setMinimumSize(614, 522);
    m_feedback = std::make_unique<TDialogFeedback>(this);
    // The factory reads m_settings each time it is called, so every run or check gets a fresh
    // reader of the kind the settings name at that moment, unless SetSpreadsheetFactory replaces
    // it.
    m_factory = [this] { return CreateSpreadsheet(m_settings->Reader()); };
    // The controls must exist before the progress bars are bound to the feedback and before the
    // stored values are put into eDir and cbNoPeriod.
    BuildControls();
    m_feedback->BindProgress(IntakeMessages::BarFiles(), m_barFiles);
    m_feedback->BindProgress(IntakeMessages::BarSheets(), m_barSheets);
    m_feedback->BindProgress(IntakeMessages::BarTables(), m_barTables);
    TFormStorage::Attach(this, context.storage, kStoragePath);

    // One transaction serves the window's whole life: every lookup, period insert, check and run
    // uses it, and it rolls back unless something commits it.
    m_transaction = std::make_unique<db::Transaction>(*context.connection, db::TransactionKind::ReadCommitted,
                                                      db::DefaultAction::Rollback);
    // The stored folder; listed now only when the settings ask for it.
    if (context.storage) {
        // m_created is still false at this point, so this setText does not trigger the textChanged
        // rebuild; the list is built at most once, just below.
        eDir->setText(context.storage->ReadString(StoragePath(kStoragePath, QStringLiteral("eDir"))));
        // Only the exact stored string "True" ticks the box; any other value leaves it unticked.
        cbNoPeriod->setChecked(context.storage->ReadString(StoragePath(kStoragePath, QStringLiteral("cbNoPeriod.Checked")))
                               == QLatin1String("True"));
    }
    if (m_settings->ListAuto() && !eDir->text().isEmpty()) {
        try {
            BuildFileList();
        } catch (const std::exception& e) {
            // A failing listing is reported, but the window is still created.
            ShowErrorBox(this, e);
        }
    }
    // From here on, every change to eDir rebuilds the file list.
    m_created = true;
}

TuFormInputValue::~TuFormInputValue()
{
    // Hidden while the models, lists and feedback the child widgets point at
    // still live: the base class would hide it only after they are gone.
    hide();
}

// The grid asks for confirmation before it deletes a row. Its footer counts stay current because
// UpdateFooters runs whenever the model removes rows.
TTickListView* TuFormInputValue::MakeGrid(TTickListModel* model, const QString& name)
{
    auto* grid = new TTickListView(this);
    grid->setObjectName(name);
    grid->SetTickList(model);
    grid->EnableDeletion(QStringLiteral("Изтриване на реда ?"), IntakeMessages::CaptionIdle(), true);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &TuFormInputValue::UpdateFooters);
    return grid;
}

void TuFormInputValue::BuildControls()
{
    auto* layout = new QVBoxLayout(this);
    auto* toolbar = new QToolBar(this);
    // The action is disabled when the context has no settings window, and the lambda checks again
    // before calling exec.
    m_settingsAction = toolbar->addAction(QStringLiteral("Настройки"), this, [this] {
        if (m_context.settingsWindow)
            m_context.settingsWindow->exec();
    });
    m_settingsAction->setEnabled(m_context.settingsWindow != nullptr);
    toolbar->addAction(QStringLiteral("Изход"), this, &QDialog::close);
    layout->addWidget(toolbar);

    auto* main = new QGroupBox(QStringLiteral(" Основни "), this);
    m_mainBox = main;
    auto* mainLayout = new QGridLayout(main);
    cbReport = new QComboBox(main);
    cbReport->setObjectName(QStringLiteral("cbReport"));
    cbPeriod = new QComboBox(main);
    cbPeriod->setObjectName(QStringLiteral("cbPeriod"));
    // Editable so that a new period can be typed. NoInsert keeps the typed text out of the list
    // until PeriodTyped stores it and refills the list.
    cbPeriod->setEditable(true);
    cbPeriod->setInsertPolicy(QComboBox::NoInsert);
    auto* btnPeriods = new QToolButton(main);
    btnPeriods->setText(QStringLiteral("..."));
    btnPeriods->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Down));
    cbNoPeriod = new QCheckBox(QStringLiteral("Препокриване на съществуващ период"), main);
    cbNoPeriod->setObjectName(QStringLiteral("cbNoPeriod"));
    mainLayout->addWidget(new QLabel(QStringLiteral("Отчет"), main), 0, 0);
    mainLayout->addWidget(cbReport, 0, 1, 1, 2);
    mainLayout->addWidget(new QLabel(QStringLiteral("Период"), main), 1, 0);
    mainLayout->addWidget(cbPeriod, 1, 1);
    mainLayout->addWidget(btnPeriods, 1, 2);
    mainLayout->addWidget(cbNoPeriod, 2, 1, 1, 2);
    layout->addWidget(main);
    // Changing the report reloads the sheet and table lists for that report.
    connect(cbReport, &QComboBox::currentIndexChanged, this, &TuFormInputValue::ReportChanged);
    connect(cbPeriod->lineEdit(), &QLineEdit::editingFinished, this, &TuFormInputValue::PeriodTyped);
    connect(btnPeriods, &QToolButton::clicked, this, &TuFormInputValue::OpenPeriods);

    // Files, sheets and tables, each a grid over its list.
    auto shown = [](auto text) {
        // Wraps a row-to-text function into a column function that answers only DisplayRole and
        // returns an empty QVariant for every other role.
        return [text](const auto& row, int role) { return role == Qt::DisplayRole ? QVariant(text(row)) : QVariant(); };
    };
    // Each TTickList presents one vector of m_lists and is reloaded after that vector changes.
    // Each column is a header plus a function of the row and the role. The third file column has
    // no header and only a decoration: a folder icon for zip rows and a file icon for all others.
    m_files = new TTickList<TFileRow>(
        m_lists.files,
        {{QStringLiteral("Файл"), shown([](const TFileRow& r) { return r.fileName; })},
         {QStringLiteral("Поделение"), shown([](const TFileRow& r) { return r.divName; })},
         {QString(), [this](const TFileRow& r, int role) {
              if (role != Qt::DecorationRole)
                  return QVariant();
              return QVariant(style()->standardIcon(r.fileType == TFileType::Zip ? QStyle::SP_DirIcon
                                                                                  : QStyle::SP_FileIcon));
          }}},
        this);
    m_sheets = new TTickList<TSheetRow>(
        m_lists.sheets, {{QStringLiteral("Sheet"), shown([](const TSheetRow& r) { return r.xlsName; })}}, this);
    m_tables = new TTickList<TTableRow>(
        m_lists.tables, {{QStringLiteral("Наименование"), shown([](const TTableRow& r) { return r.tblName; })}},
        this);

    pages = new QTabWidget(this);
    pages->setObjectName(QStringLiteral("pages"));
    auto* folderPage = new QWidget(pages);
    auto* folderLayout = new QGridLayout(folderPage);
    eDir = new QLineEdit(folderPage);
    eDir->setObjectName(QStringLiteral("eDir"));
    auto* btnChecks = new QToolButton(folderPage);
    btnChecks->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    btnChecks->setToolTip(QStringLiteral("Проверки на отчета"));
    auto* btnCheck = new QPushButton(QStringLiteral("Проверка"), folderPage);
    auto* btnRefresh = new QToolButton(folderPage);
    btnRefresh->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    auto* btnChoose = new QPushButton(QStringLiteral("Избор"), folderPage);
    gridFiles = MakeGrid(m_files, QStringLiteral("gridFiles"));
    m_filesFooter = new QLabel(folderPage);
    folderLayout->addWidget(new QLabel(QStringLiteral("Папка"), folderPage), 0, 0);
    folderLayout->addWidget(eDir, 0, 1);
    folderLayout->addWidget(btnChecks, 0, 2);
    folderLayout->addWidget(btnCheck, 0, 3);
    folderLayout->addWidget(btnRefresh, 0, 4);
    folderLayout->addWidget(btnChoose, 0, 5);
    folderLayout->addWidget(gridFiles, 1, 0, 1, 6);
    folderLayout->addWidget(m_filesFooter, 2, 0, 1, 6);
    pages->addTab(folderPage, QStringLiteral("Папка с отчети"));
    // The m_created guard skips the constructor's own setText. Every later edit, including the one
    // ChooseFolder makes, rebuilds the list and shows any error.
    connect(eDir, &QLineEdit::textChanged, this, [this] {
        if (!m_created)
            return;
        try {
            BuildFileList();
        } catch (const std::exception& e) {
            ShowErrorBox(this, e);
        }
    });
    connect(btnRefresh, &QToolButton::clicked, this, [this] {
        try {
            BuildFileList();
        } catch (const std::exception& e) {
            ShowErrorBox(this, e);
        }
    });
    connect(btnChoose, &QPushButton::clicked, this, &TuFormInputValue::ChooseFolder);
    connect(btnCheck, &QPushButton::clicked, this, &TuFormInputValue::RunChecks);
    connect(btnChecks, &QToolButton::clicked, this, &TuFormInputValue::OpenChecksEditor);
    connect(gridFiles, &QTableView::doubleClicked, this, &TuFormInputValue::EditFile);

    auto* filePage = new QWidget(pages);
    auto* fileLayout = new QGridLayout(filePage);
    eFileName = new QLineEdit(filePage);
    eFileName->setObjectName(QStringLiteral("eFileName"));
    auto* btnBrowse = new QToolButton(filePage);
    btnBrowse->setText(QStringLiteral("..."));
    auto* btnGetDiv = new QToolButton(filePage);
    btnGetDiv->setObjectName(QStringLiteral("btnGetDiv"));
    btnGetDiv->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    cbDivision = new QComboBox(filePage);
    cbDivision->setObjectName(QStringLiteral("cbDivision"));
    fileLayout->addWidget(new QLabel(QStringLiteral("Файл"), filePage), 0, 0);
    fileLayout->addWidget(eFileName, 0, 1);
    fileLayout->addWidget(btnBrowse, 0, 2);
    fileLayout->addWidget(btnGetDiv, 0, 3);
    fileLayout->addWidget(new QLabel(QStringLiteral("Поделение"), filePage), 1, 0);
    fileLayout->addWidget(cbDivision, 1, 1, 1, 3);
    fileLayout->setRowStretch(2, 1);
    pages->addTab(filePage, QStringLiteral("Файл с данни на поделение"));
    connect(btnBrowse, &QToolButton::clicked, this, [this] {
        // filter is passed by pointer so that the dialog opens with the Excel filter selected
        // instead of the first entry, "All files".
        QString filter = QStringLiteral("MS Excell (*.xls *.xlsx *.ods)");
        const QString path = QFileDialog::getOpenFileName(this, QString(), eFileName->text(),
                                                          QStringLiteral("All files (*.*);;MS Excell (*.xls *.xlsx *.ods)"), &filter);
        if (!path.isEmpty())
            eFileName->setText(path);
    });
    connect(btnGetDiv, &QToolButton::clicked, this, &TuFormInputValue::FindDivision);
    layout->addWidget(pages, 1);

    auto* lower = new QHBoxLayout;
    auto* sheetsBox = new QGroupBox(QStringLiteral(" Листове "), this);
    auto* sheetsLayout = new QVBoxLayout(sheetsBox);
    gridSheets = MakeGrid(m_sheets, QStringLiteral("gridSheets"));
    m_sheetsFooter = new QLabel(sheetsBox);
    sheetsLayout->addWidget(gridSheets);
    sheetsLayout->addWidget(m_sheetsFooter);
    auto* tablesBox = new QGroupBox(QStringLiteral(" Таблици "), this);
    auto* tablesLayout = new QVBoxLayout(tablesBox);
    gridTables = MakeGrid(m_tables, QStringLiteral("gridTables"));
    m_tablesFooter = new QLabel(tablesBox);
    tablesLayout->addWidget(gridTables);
    tablesLayout->addWidget(m_tablesFooter);
    lower->addWidget(sheetsBox);
    lower->addWidget(tablesBox);
    layout->addLayout(lower, 1);

    btnProcess = new QPushButton(QStringLiteral("Обработка"), this);
    btnProcess->setObjectName(QStringLiteral("btnProcess"));
    layout->addWidget(btnProcess, 0, Qt::AlignRight);
    connect(btnProcess, &QPushButton::clicked, this, &TuFormInputValue::Process);

    auto* status = new QStatusBar(this);
    status->setSizeGripEnabled(false);
    // Each bar starts with range 0..1 and value 0, so it shows 0% until TDialogFeedback drives it.
    auto addBar = [&](const QString& title) {
        status->addWidget(new QLabel(title, status));
        auto* bar = new QProgressBar(status);
        bar->setRange(0, 1);
        bar->setValue(0);
        bar->setFormat(QStringLiteral("%p%"));
        status->addWidget(bar, 1);
        return bar;
    };
    m_barFiles = addBar(IntakeMessages::BarFiles());
    m_barSheets = addBar(IntakeMessages::BarSheets());
    m_barTables = addBar(IntakeMessages::BarTables());
    layout->addWidget(status);
    // Sets the three counters to the sizes the lists have now.
    UpdateFooters();
}

// The pickers load on the first show only; m_shown stops later shows from refilling them and
// losing the user's current choices.
void TuFormInputValue::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    try {
        LoadPickers();
    } catch (const std::exception& e) {
        ShowErrorBox(this, e);
    }
}

void TuFormInputValue::LoadPickers()
{
    // The stored report and period are chosen again.
    FillPicker(cbReport, PickItems(LoadReports(*m_transaction)), m_context.storage, kStoragePath);
    FillPicker(cbPeriod, PickItems(LoadPeriods(*m_transaction)), m_context.storage, kStoragePath);
    // The division picker gets no storage, so it starts without a restored choice.
    FillPicker(cbDivision, PickItems(LoadDivisions(*m_transaction)));
}

qint64 TuFormInputValue::ReportId() const
{
    return PickedId(cbReport);
}

// Looks the current text up among the items instead of using currentIndex, because the editable
// box can hold text that matches no item. Such text gives 0, which SelectionErrors treats as no
// period chosen.
qint64 TuFormInputValue::PeriodId() const
{
    const int i = cbPeriod->findText(cbPeriod->currentText());
    return i >= 0 ? cbPeriod->itemData(i).toLongLong() : 0;
}

// A report id of 0 empties both lists. If a load throws, a list that was not yet reassigned keeps
// its old rows. The sheets may be updated while the tables are not, and both models are reloaded
// in any case.
void TuFormInputValue::ReportChanged()
{
    try {
        const qint64 reportId = ReportId();
        m_lists.sheets = reportId ? LoadIntakeSheets(*m_transaction, reportId) : QVector<TSheetRow>();
        m_lists.tables = reportId ? LoadIntakeTables(*m_transaction, reportId) : QVector<TTableRow>();
    } catch (const std::exception& e) {
        ShowErrorBox(this, e);
    }
    m_sheets->Reload();
    m_tables->Reload();
    UpdateFooters();
}

// Runs when editing of the period text finishes. Blank text, or text already in the list, does
// nothing. Any other text is stored as a new period through the transaction, the list is refilled,
// and the new id is selected.
void TuFormInputValue::PeriodTyped()
{
    const QString text = cbPeriod->currentText();
    if (text.trimmed().isEmpty() || cbPeriod->findText(text) >= 0)
        return;
    try {
        const qint64 id = AddTypedPeriod(*m_transaction, text);
        FillPicker(cbPeriod, PickItems(LoadPeriods(*m_transaction)));
        cbPeriod->setCurrentIndex(cbPeriod->findData(id));
    } catch (const std::exception& e) {
        ShowErrorBox(this, e);
    }
}

// The current id is taken before the periods dialog can change the table. After acceptance the
// list is refilled and that id is selected again; if the id no longer exists, findData gives -1
// and the selection clears.
void TuFormInputValue::OpenPeriods()
{
    const qint64 current = PeriodId();
    TuFormPeriodi periods(m_context, this);
    if (periods.exec() != QDialog::Accepted)
        return;
    try {
        FillPicker(cbPeriod, PickItems(LoadPeriods(*m_transaction)));
        cbPeriod->setCurrentIndex(cbPeriod->findData(current));
    } catch (const std::exception& e) {
        ShowErrorBox(this, e);
    }
}

// The checks editor gets the selected report's text, or an empty string when no report is
// selected.
void TuFormInputValue::OpenChecksEditor()
{
    TFormCheckReport checks(m_context, cbReport->currentIndex() >= 0 ? cbReport->currentText() : QString(), this);
    checks.exec();
}

// TRun marks the feedback as busy for this scope. The builder fills m_lists.files from the folder
// in eDir. If building fails, the model and footers are still refreshed from whatever the vector
// now holds, and the exception is then passed on to the caller, which shows it.
void TuFormInputValue::BuildFileList()
{
    const TDialogFeedback::TRun run(*m_feedback);
    TFileListBuilder builder(*m_transaction, *m_settings);
    try {
        builder.BuildFileList(eDir->text(), m_lists.files, *m_feedback);
    } catch (...) {
        m_files->Reload();
        UpdateFooters();
        throw;
    }
    m_files->Reload();
    UpdateFooters();
}

// The dialog starts in the current folder only when eDir names an existing directory.
void TuFormInputValue::ChooseFolder()
{
    const QString start = QFileInfo(eDir->text()).isDir() ? eDir->text() : QString();
    const QString folder = QFileDialog::getExistingDirectory(this, QString(), start);
    if (!folder.isEmpty())
        eDir->setText(folder);   // the text change rebuilds the list once
}

// Does nothing unless eFileName names an existing file. The division code is taken from the file
// name under the settings' rules, and the division is found by its display text "code name". When
// the code is unknown, the name is empty and the selection stays as it was.
void TuFormInputValue::FindDivision()
{
    const QFileInfo file(eFileName->text());
    if (!file.isFile())
        return;
    try {
        const QString code = DivisionCodeFromFileName(file.fileName(), *m_settings);
        const QString name = DivisionLongNameByCode(*m_transaction, code);
        if (!name.isEmpty())
            cbDivision->setCurrentIndex(cbDivision->findText(code + QLatin1Char(' ') + name));
    } catch (const std::exception& e) {
        ShowErrorBox(this, e);
    }
}

// Only Xls rows are opened; invalid indexes and zip rows are ignored. The path is built from the
// current eDir text.
void TuFormInputValue::EditFile(const QModelIndex& index)
{
    if (!index.isValid() || m_lists.files[index.row()].fileType != TFileType::Xls)
        return;
    // Opens the workbook in the spreadsheet application, for the user to look at.
    QDesktopServices::openUrl(QUrl::fromLocalFile(QDir(eDir->text()).filePath(m_lists.files[index.row()].fileName)));
}

// Requires a non-empty file list and no run in progress. The file grid stops repainting while the
// checks read the files. On both the success and the error path, repainting and the current cell
// are restored and m_running is cleared before any dialog opens.
void TuFormInputValue::RunChecks()
{
    if (m_lists.files.isEmpty() || m_running)
        return;
    m_running = true;
    const TBusyCursor busy;
    const QModelIndex current = gridFiles->currentIndex();
    gridFiles->setUpdatesEnabled(false);
    try {
        // A new reader is created from the factory for each check run.
        std::unique_ptr<TSpreadsheet> reader = m_factory();
        const TChecksResult result = RunChecksOverFiles(*reader, LoadActiveReportChecks(*m_transaction, ReportId()),
                                                        m_lists.files, eDir->text(), TArchiveExtractor());
        gridFiles->setUpdatesEnabled(true);
        gridFiles->setCurrentIndex(current);
        m_running = false;
        // When hadChecks is false, only a message is shown. Otherwise each file gets a bold header
        // followed by its indented lines, and all text is HTML-escaped because the memo takes
        // markup.
        if (result.hadChecks) {
            TFormMemo memo(this);
            memo.AddLine(QStringLiteral("<b>") + IntakeMessages::ChecksTitle() + QStringLiteral("</b>"));
            for (const TFileFindings& file : result.files) {
                memo.AddLine(QStringLiteral("<b>") + file.header.toHtmlEscaped() + QStringLiteral("</b>"));
                for (const QString& line : file.lines)
                    memo.AddLine(line.trimmed().toHtmlEscaped().prepend(QStringLiteral("&nbsp;&nbsp;&nbsp;&nbsp;")));
            }
            memo.exec();
        } else {
            QMessageBox::information(this, windowTitle(), IntakeMessages::NoChecks());
        }
    } catch (const std::exception& e) {
        gridFiles->setUpdatesEnabled(true);
        gridFiles->setCurrentIndex(current);
        m_running = false;
        ShowErrorBox(this, e);
    }
}

void TuFormInputValue::Process()
{
    // A second start while a run processes window messages is refused.
    if (m_running)
        return;
    // The controls are locked before anything runs, and the info window is attached so that the
    // run's messages collect in it.
    SetRunning(true);
    TFormInfo info(this);
    m_feedback->SetInfoWindow(&info);

    QString error;
    bool started = false;   // false: the validation refused the run (and said why)
    try {
        // The feedback's busy state ends with this block, before the result is shown.
        const TDialogFeedback::TRun feedbackRun(*m_feedback);
        std::unique_ptr<TSpreadsheet> reader = m_factory();
        TIntakeRun run(*m_transaction, *reader, *m_feedback, *m_settings, m_lists);
        // Each file row the run changes is refreshed in the grid as it happens.
        run.SetFileRowChanged([this](int row) { m_files->RowChanged(row); });
        // Tab index 1 is the single-file page; any other tab processes the folder, passing the
        // overwrite-period option.
        if (pages->currentIndex() == 1) {
            started = run.ProcessSingleFile(ReportId(), PeriodId(), eFileName->text(), PickedId(cbDivision),
                                            cbDivision->currentText());
        } else {
            started = run.ProcessFolder(ReportId(), PeriodId(), eDir->text(), cbNoPeriod->isChecked());
        }
    } catch (const std::exception& e) {
        // An exception counts as a started run, so its collected lines can still be shown before
        // the error.
        started = true;
        error = QString::fromStdString(e.what());
    }
    // The file model is reloaded whether the run finished, failed or was refused.
    m_files->Reload();
    SetRunning(false);

    // "Обработката приключи !" only after a run that finished; a failed run
    // shows its lines and then its error, a refused one nothing more.
    if (started && m_settings->ShowInfo())
        info.exec();
    else if (started && error.isEmpty())
        m_feedback->Information(IntakeMessages::Finished());
    // info is a local, so the feedback is detached from it before the function returns.
    m_feedback->SetInfoWindow(nullptr);
    if (!error.isEmpty())
        ShowErrorBox(this, error);
}

void TuFormInputValue::SetRunning(bool running)
{
    m_running = running;
    for (QWidget* control : std::initializer_list<QWidget*>{m_mainBox, pages, gridSheets, gridTables, btnProcess})
        control->setEnabled(!running);
    // The settings action comes back only when a settings window exists.
    m_settingsAction->setEnabled(!running && m_context.settingsWindow != nullptr);
}

// Nothing is saved without storage. The checkbox is written as "True" or "False", which matches
// the comparison the constructor makes.
void TuFormInputValue::SavePickers()
{
    if (!m_context.storage)
        return;
    SaveSelections(this, *m_context.storage, kStoragePath,
                   {QStringLiteral("cbReport"), QStringLiteral("cbPeriod"), QStringLiteral("eDir")});
    m_context.storage->WriteString(StoragePath(kStoragePath, QStringLiteral("cbNoPeriod.Checked")),
                                   cbNoPeriod->isChecked() ? QStringLiteral("True") : QStringLiteral("False"));
    m_context.storage->WriteString(StoragePath(kStoragePath, QStringLiteral("eDir.Text")), eDir->text());
}

void TuFormInputValue::closeEvent(QCloseEvent* event)
{
    // Closing during a run would free what the run works on: refused, and
    // taken as a request to stop after the current file.
    if (m_running) {
        m_feedback->RequestStop();
        event->ignore();
        return;
    }
    SavePickers();
    QDialog::closeEvent(event);
}

// Escape goes through reject rather than closeEvent, so reject repeats the same rules: during a
// run it asks the run to stop, and otherwise it saves before closing.
void TuFormInputValue::reject()
{
    if (m_running) {
        m_feedback->RequestStop();
        return;
    }
    SavePickers();
    QDialog::reject();
}

// The files footer carries a label; the sheets and tables footers show the bare count.
void TuFormInputValue::UpdateFooters()
{
    m_filesFooter->setText(QStringLiteral("Файлове: %1").arg(m_lists.files.size()));
    m_sheetsFooter->setText(QString::number(m_lists.sheets.size()));
    m_tablesFooter->setText(QString::number(m_lists.tables.size()));
}

} // namespace nolt
