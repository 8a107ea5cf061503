/*
 * Builds the new-report window and drives one creation run from it. The window holds a
 * read-committed transaction for its whole life, and the report list, the picker and each run use
 * it. Process gathers the controls into a TCreateReport::Request and validates it. It then runs
 * TCreateReport::Run with messages routed through WindowFeedback, and restarts the transaction
 * whenever the run has ended it. The radio buttons, picker and list switch which controls are
 * enabled and fill the name and description fields.
 */
#include "reportdef/fcreatereport.h"
#include "reportdef/uformrepsheetvidcoldata.h"

#include "connection/datafolder.h"
#include "db/connection.h"
#include "db/transaction.h"
#include "intake/intakesettings.h"
#include "ui/appcontext.h"
#include "ui/dialogfeedback.h"
#include "ui/errorbox.h"
#include "ui/formstorage.h"
#include "ui/picker.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTime>
#include <QToolButton>
#include <QVBoxLayout>

namespace nolt {

namespace {

const QStringList& fileFilters()
{
    // The order matters: m_filterIndex picks entry 0 for a workbook and 1 for XML, and chooseFile
    // preselects that entry.
    static const QStringList filters = {QStringLiteral("MS Excel (*.xls *.xlsx *.ods)"), QStringLiteral("XML (*.xml)"),
                                        QStringLiteral("All files (*.*) (*)")};
    return filters;
}

} // namespace

// The run's feedback in this window: captions in its title, progress in a
// progress window, messages through ShowMessage (which tests replace).
class TfCreateReport::WindowFeedback : public TDialogFeedback {
public:
    explicit WindowFeedback(TfCreateReport& window) : TDialogFeedback(&window), m_window(window) {}

protected:
    void ShowMessage(TMessageKind kind, const QString& text) override
    {
        // Any kind other than Error and Information is shown as a warning.
        m_window.ShowMessage(kind == TMessageKind::Error         ? MessageKind::Error
                             : kind == TMessageKind::Information ? MessageKind::Information
                                                                 : MessageKind::Warning,
                             text);
    }

private:
    TfCreateReport& m_window;
};

TfCreateReport::TfCreateReport(db::Connection& connection, const Options& options, QWidget* parent)
    : QDialog(parent), m_options(options)
{
    setObjectName(QStringLiteral("fCreateReport"));
    setWindowTitle(QStringLiteral("Създаване на отчет"));
    buildControls();
    m_transaction = std::make_unique<db::Transaction>(connection, db::TransactionKind::ReadCommitted,
                                                      db::DefaultAction::Rollback);
    // Started at once so that RefillReports in showEvent can read through it before any run.
    m_transaction->start();
}

namespace {

TfCreateReport::Options optionsOf(const TAppContext& context)
{
    TfCreateReport::Options options;
    if (context.intakeSettings)
        options.reader = context.intakeSettings->Reader();
    options.xmlCopyFolder = GetDataFolder();
    return options;
}

} // namespace

TfCreateReport::TfCreateReport(TAppContext& context, QWidget* parent)
    : TfCreateReport(*context.connection, optionsOf(context), parent ? parent : context.mainWindow)
{
    m_storage = context.storage;
    TFormStorage::Attach(this, context.storage, QStringLiteral("fCreateReport\\"));
}

TfCreateReport::~TfCreateReport() = default;

void TfCreateReport::buildControls()
{
    // Source file.
    auto* fileGroup = new QGroupBox(QStringLiteral(" Избор на файл с настройки за генериране на отчет "), this);
    rbXlsFile = new QRadioButton(QStringLiteral("MS Excel файл"), fileGroup);
    rbXMLFile = new QRadioButton(QStringLiteral("XML файл"), fileGroup);
    // These initial checks come before the toggled handlers are connected, so the handlers do not
    // run for them and DBComboBox is disabled by hand.
    rbXlsFile->setChecked(true);
    eFileName = new QLineEdit(fileGroup);
    btnFileName = new QToolButton(fileGroup);
    btnFileName->setText(QStringLiteral("..."));
    btnFileName->setToolTip(QStringLiteral("Изберете файл с настройки"));
    cbXMLRecord = new QCheckBox(QStringLiteral("Запис на XML файл"), fileGroup);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(eFileName);
    fileRow->addWidget(btnFileName);
    auto* fileLayout = new QVBoxLayout(fileGroup);
    auto* radios = new QHBoxLayout;
    radios->addWidget(rbXlsFile);
    radios->addWidget(rbXMLFile);
    radios->addStretch();
    fileLayout->addLayout(radios);
    fileLayout->addLayout(fileRow);
    fileLayout->addWidget(cbXMLRecord);

    // Report.
    auto* reportGroup = new QGroupBox(QStringLiteral(" Информация за Отчета "), this);
    rbNewReport = new QRadioButton(QStringLiteral("Нов отчет"), reportGroup);
    rbNewReport->setChecked(true);
    eReportName = new QLineEdit(reportGroup);
    eReportName->setMaxLength(60);
    eDiscription = new QLineEdit(reportGroup);
    eDiscription->setMaxLength(50);
    rbOldReport = new QRadioButton(QStringLiteral("Добавяне на информация към съществуващ отчет"), reportGroup);
    DBComboBox = new QComboBox(reportGroup);
    DBComboBox->setEnabled(false);
    auto* reportLayout = new QGridLayout(reportGroup);
    reportLayout->addWidget(rbNewReport, 0, 0, 1, 2);
    reportLayout->addWidget(new QLabel(QStringLiteral("Наименование"), reportGroup), 1, 0);
    reportLayout->addWidget(eReportName, 1, 1);
    reportLayout->addWidget(new QLabel(QStringLiteral("Описание/Забележка"), reportGroup), 2, 0);
    reportLayout->addWidget(eDiscription, 2, 1);
    reportLayout->addWidget(rbOldReport, 3, 0, 1, 2);
    reportLayout->addWidget(DBComboBox, 4, 0, 1, 2);

    // Reports created so far.
    auto* listGroup = new QGroupBox(QStringLiteral("Създадени отчети "), this);
    lbReport = new QListWidget(listGroup);
    btnReports = new QPushButton(QStringLiteral("Отчети"), listGroup);
    auto* listLayout = new QVBoxLayout(listGroup);
    listLayout->addWidget(lbReport);
    listLayout->addWidget(btnReports);

    btnProcess = new QPushButton(QStringLiteral("Обработка"), this);

    auto* right = new QVBoxLayout;
    right->addWidget(fileGroup);
    right->addWidget(reportGroup);
    right->addStretch();
    auto* columns = new QHBoxLayout;
    columns->addWidget(listGroup);
    columns->addLayout(right, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(btnProcess);
    layout->addLayout(bottom);

    // A switch fires toggled on both buttons of a pair; the on test lets only the newly checked
    // one run the handler.
    connect(rbXlsFile, &QRadioButton::toggled, this, [this](bool on) { if (on) sourceChanged(); });
    connect(rbXMLFile, &QRadioButton::toggled, this, [this](bool on) { if (on) sourceChanged(); });
    connect(rbNewReport, &QRadioButton::toggled, this, [this](bool on) { if (on) reportModeChanged(); });
    connect(rbOldReport, &QRadioButton::toggled, this, [this](bool on) { if (on) reportModeChanged(); });
    connect(DBComboBox, &QComboBox::activated, this, &TfCreateReport::lookupChosen);
    connect(lbReport, &QListWidget::itemDoubleClicked, this, &TfCreateReport::reportDoubleClicked);
    connect(btnFileName, &QToolButton::clicked, this, &TfCreateReport::chooseFile);
    connect(btnProcess, &QPushButton::clicked, this, &TfCreateReport::Process);
    connect(btnReports, &QPushButton::clicked, this, &TfCreateReport::OpenReportSettings);

    // The controls keep the names the window has always given them.
    const std::pair<QWidget*, const char*> named[] = {
        {rbXlsFile, "rbXlsFile"},     {rbXMLFile, "rbXMLFile"},       {eFileName, "eFileName"},
        {btnFileName, "btnFileName"}, {cbXMLRecord, "cbXMLRecord"},   {rbNewReport, "rbNewReport"},
        {eReportName, "eReportName"}, {eDiscription, "eDiscription"}, {rbOldReport, "rbOldReport"},
        {DBComboBox, "DBComboBox"},   {lbReport, "lbReport"},         {btnReports, "btnReports"},
        {btnProcess, "btnProcess"},
    };
    for (const auto& [control, name] : named)
        control->setObjectName(QString::fromLatin1(name));
}

void TfCreateReport::OpenReportSettings()
{
    {
        // After the settings window closes, the lists are read again so that reports changed there
        // show here.
        TuForm_Rep_sheet_vid_col_data window(m_transaction->connection(), m_storage, this);
        window.exec();
    }
    try {
        RefillReports();
    } catch (const std::exception& e) {
        ShowError(QString::fromUtf8(e.what()));
    }
}

void TfCreateReport::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    try {
        RefillReports();
    } catch (const std::exception& e) {
        ShowError(QString::fromUtf8(e.what()));
    }
}

void TfCreateReport::RefillReports()
{
    const QVector<TPickItem> reports = PickItems(LoadReports(*m_transaction));
    // The list and the picker are both rebuilt from one query result, so they show the same
    // reports in the same order.
    lbReport->clear();
    for (const TPickItem& report : reports)
        lbReport->addItem(report.text);
    FillPicker(DBComboBox, reports);
}

void TfCreateReport::sourceChanged()
{
    // A path picked for one source type is cleared on a switch. The XML copy box can be used only
    // for a workbook.
    eFileName->clear();
    const bool xls = rbXlsFile->isChecked();
    m_filterIndex = xls ? 0 : 1;
    cbXMLRecord->setEnabled(xls);
}

void TfCreateReport::reportModeChanged()
{
    const bool newReport = rbNewReport->isChecked();
    DBComboBox->setEnabled(!newReport);
    eReportName->setEnabled(newReport);
    eDiscription->setEnabled(newReport);
}

void TfCreateReport::lookupChosen(int index)
{
    // Only in existing-report mode does a pick copy the report's name into both the name and the
    // description.
    if (!rbOldReport->isChecked() || index < 0)
        return;
    eReportName->setText(DBComboBox->itemText(index));
    eDiscription->setText(DBComboBox->itemText(index));
}

void TfCreateReport::reportDoubleClicked(QListWidgetItem* item)
{
    if (!item)
        return;
    const QString name = item->text();
    eReportName->setText(name);
    eDiscription->setText(name);
    DBComboBox->setCurrentIndex(DBComboBox->findText(name, Qt::MatchExactly));
    // If rbOldReport was already checked, toggled does not fire, so the enabled states are also
    // set here directly.
    rbOldReport->setChecked(true);
    eReportName->setEnabled(false);
    eDiscription->setEnabled(false);
    DBComboBox->setEnabled(true);
    // With the file cleared, Process reports a missing file until a new one is picked.
    eFileName->clear();
}

void TfCreateReport::chooseFile()
{
    QString filter = fileFilters().value(m_filterIndex);
    const QString file = QFileDialog::getOpenFileName(this, QStringLiteral("Избор на файл"), eFileName->text(),
                                                      fileFilters().join(QStringLiteral(";;")), &filter);
    // A cancelled dialog returns an empty name, and the file already entered is kept.
    if (!file.isEmpty())
        eFileName->setText(file);
}

TCreateReport::Request TfCreateReport::request() const
{
    TCreateReport::Request r;
    r.fromTemplate = rbXlsFile->isChecked();
    r.fileName = eFileName->text();
    r.newReport = rbNewReport->isChecked();
    r.reportName = eReportName->text();
    r.description = eDiscription->text();
    // A checked box counts only while it is enabled, which sourceChanged allows only for a
    // workbook.
    r.saveXmlCopy = cbXMLRecord->isEnabled() && cbXMLRecord->isChecked();
    r.xmlCopyFolder = m_options.xmlCopyFolder;
    return r;
}

std::unique_ptr<TSpreadsheet> TfCreateReport::CreateReader()
{
    return CreateSpreadsheet(m_options.reader);
}

void TfCreateReport::ShowMessage(MessageKind kind, const QString& text)
{
    switch (kind) {
    case MessageKind::Error:
        QMessageBox::critical(this, windowTitle(), text, QMessageBox::Ok);
        break;
    case MessageKind::Information:
        QMessageBox::information(this, windowTitle(), text, QMessageBox::Ok);
        break;
    case MessageKind::Warning:
        QMessageBox::warning(this, windowTitle(), text, QMessageBox::Ok);
        break;
    }
}

void TfCreateReport::ShowError(const QString& text)
{
    ShowErrorBox(this, text);
}

void TfCreateReport::Process()
{
    // Timed from the click, so the shown time also includes validation and any question the run
    // asks.
    QElapsedTimer elapsed;
    elapsed.start();
    const TCreateReport::Request r = request();
    const QStringList messages = TCreateReport::Validate(r);
    // Any failed check stops here, before a reader is made or the transaction is touched. For
    // example, an empty file and an empty name show both lines in one box.
    if (!messages.isEmpty()) {
        ShowMessage(MessageKind::Error, TCreateReport::JoinMessages(messages));
        return;
    }

    bool committed = false;
    QString failure;
    {
        // The feedback and its run guard are destroyed at the end of this block, before any
        // message below is shown.
        WindowFeedback feedback(*this);
        const TDialogFeedback::TRun run(feedback);
        try {
            // No reader is made for an XML file, since DocumentLines does not use one on that
            // path.
            std::unique_ptr<TSpreadsheet> reader = r.fromTemplate ? CreateReader() : nullptr;
            committed = TCreateReport::Run(r, *m_transaction, reader.get(), feedback);
            // Run may have committed or rolled back, so the transaction is restarted to keep the
            // window able to read and run again.
            if (!m_transaction->isActive())
                m_transaction->start();
            RefillReports();
        } catch (const std::exception& e) {
            failure = QString::fromUtf8(e.what());
        }
    }
    if (!failure.isEmpty()) {
        // The title is reset because the run writes its captions there and a failure can leave the
        // last one showing.
        setWindowTitle(QStringLiteral("Създаване на отчет"));
        if (!m_transaction->isActive())
            m_transaction->start();
        ShowError(failure);
        return;
    }
    // A committed run shows two boxes, the success message and the time; a run stopped without an
    // error shows only the time.
    if (committed)
        ShowMessage(MessageKind::Information, QStringLiteral("Отчетът беше успешно създаден !"));
    // The elapsed milliseconds become a time counted from midnight; for example, 83500 ms shows as
    // 00:01:23.
    ShowMessage(MessageKind::Information,
                QTime(0, 0).addMSecs(static_cast<int>(elapsed.elapsed())).toString(QStringLiteral("hh:mm:ss")));
}

} // namespace nolt
