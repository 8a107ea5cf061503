/*
 * A dialog for browsing a cube. The top row picks report, period and owner; the left list holds
 * the owner's saved inquiries; tabs show the pivot, the raw rows and a chart. A read-committed
 * transaction loads the report and period lists, while the TCubeSession given to Start loads rows,
 * holds report, period, owner and layout, and manages inquiries. Start must run before the window
 * is shown, because the handlers dereference m_session. Combo choices are restored on first show
 * and saved in done(). The data grid and the chart get the session's rows only while their tab is
 * current.
 */
#include "analysis/ui/tcubewindow.h"

#include "analysis/ui/pivotchartview.h"
#include "analysis/ui/pivotdatamodel.h"
#include "analysis/ui/pivotwidget.h"
#include "analysis/ui/tformsetname.h"
#include "db/transaction.h"
#include "ui/appcontext.h"
#include "ui/errorbox.h"
#include "ui/formstorage.h"
#include "ui/selections.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace nolt {

namespace {

// These values match the order in which the constructor adds the tabs.
enum Tab { PivotTab = 0, DataTab = 1, ChartTab = 2 };

class BusyCursor {
public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
};

QPushButton* Button(const QString& text, const QString& name, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    return button;
}

} // namespace

// With no parent given, the dialog is parented to the application's main window.
TCubeWindow::TCubeWindow(TAppContext& context, const Setup& setup, QWidget* parent)
    : QDialog(parent ? parent : context.mainWindow)
    , m_context(context)
    , m_setup(setup)
{
    setObjectName(setup.objectName);
    setWindowTitle(setup.caption);
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    m_transaction = std::make_unique<db::Transaction>(*context.connection, db::TransactionKind::ReadCommitted,
                                                      db::DefaultAction::Commit);

    cbReport = new QComboBox(this);
    cbReport->setObjectName(QStringLiteral("cbReport"));
    cbReport->setMinimumContentsLength(24);
    cbPeriod = new QComboBox(this);
    cbPeriod->setObjectName(QStringLiteral("cbPeriod"));
    cbPeriod->setMinimumContentsLength(24);
    cbOwner = new QComboBox(this);
    // The owner combo is named by the setup's ownerKey, which is also the key under which its
    // choice is saved and restored.
    cbOwner->setObjectName(setup.ownerKey);
    cbOwner->setMinimumContentsLength(16);
    btnRefresh = Button(QStringLiteral("Опресняване"), QStringLiteral("btnRefresh"), this);
    btnExit = Button(QStringLiteral("Изход"), QStringLiteral("btnExit"), this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Отчет"), this));
    top->addWidget(cbReport);
    top->addWidget(new QLabel(QStringLiteral("Период"), this));
    top->addWidget(cbPeriod);
    top->addWidget(new QLabel(setup.ownerLabel, this));
    top->addWidget(cbOwner);
    top->addWidget(btnRefresh);
    top->addStretch();
    top->addWidget(btnExit);

    // "Схеми": the saved inquiries of the sheet (or table).
    auto* schemes = new QWidget(this);
    btnAdd = Button(QStringLiteral("Добавяне"), QStringLiteral("btnAdd"), schemes);
    btnDelete = Button(QStringLiteral("Изтриване"), QStringLiteral("btnDelete"), schemes);
    grdSPR = new QTableWidget(0, 2, schemes);
    grdSPR->setObjectName(QStringLiteral("grdSPR"));
    grdSPR->setHorizontalHeaderLabels({QStringLiteral("Наименование"), QString()});
    grdSPR->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    grdSPR->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Fixed);
    grdSPR->setColumnWidth(1, 28);
    grdSPR->verticalHeader()->setVisible(false);
    grdSPR->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdSPR->setSelectionMode(QAbstractItemView::SingleSelection);
    // Names are edited in place by a key press or a click on the selected row; InquiryEdited
    // stores each change.
    grdSPR->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    auto* schemeButtons = new QHBoxLayout;
    schemeButtons->addWidget(btnAdd);
    schemeButtons->addWidget(btnDelete);
    schemeButtons->addStretch();
    auto* schemeLayout = new QVBoxLayout(schemes);
    schemeLayout->setContentsMargins(0, 0, 0, 0);
    schemeLayout->addWidget(new QLabel(QStringLiteral("Схеми"), schemes));
    schemeLayout->addLayout(schemeButtons);
    schemeLayout->addWidget(grdSPR);

    // The tabs at the bottom.
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("pcMain"));
    m_tabs->setTabPosition(QTabWidget::South);
    auto* pivotPage = new QWidget(m_tabs);
    m_pivot = new TPivotWidget(pivotPage);
    btnPreview = Button(QStringLiteral("Преглед и печат"), QStringLiteral("btnPreview"), pivotPage);
    btnPreview->setEnabled(false);
    btnPreview->setToolTip(QStringLiteral("Не е налично в тази версия."));
    // The disabled preview button goes before the first file action. After that insert, action 1
    // is the former first action, so the separator lands between the button and the pivot's own
    // actions.
    m_pivot->FileBar()->insertWidget(m_pivot->FileBar()->actions().value(0), btnPreview);
    m_pivot->FileBar()->insertSeparator(m_pivot->FileBar()->actions().value(1));
    auto* pivotLayout = new QVBoxLayout(pivotPage);
    pivotLayout->setContentsMargins(2, 2, 2, 2);
    pivotLayout->addWidget(m_pivot, 1);
    m_dataView = new QTableView(m_tabs);
    m_dataView->setObjectName(QStringLiteral("grdData"));
    m_dataModel = new TPivotDataModel(m_dataView);
    m_dataView->setModel(m_dataModel);
    m_dataView->verticalHeader()->setDefaultSectionSize(m_dataView->fontMetrics().height() + 6);
    m_chart = new TPivotChartView(m_tabs);
    m_tabs->addTab(pivotPage, QStringLiteral("OLAP Справка"));
    m_tabs->addTab(m_dataView, QStringLiteral("Данни"));
    m_tabs->addTab(m_chart, QStringLiteral("Диаграма"));

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->addWidget(schemes);
    splitter->addWidget(m_tabs);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({220, 900});
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(splitter, 1);
    resize(1180, 720);

    // cbReport drives both ReportChosen and UpdateTitle; ReportChosen also ends in UpdateTitle
    // through OwnerChosen.
    connect(cbReport, &QComboBox::currentIndexChanged, this, &TCubeWindow::ReportChosen);
    connect(cbOwner, &QComboBox::currentIndexChanged, this, &TCubeWindow::OwnerChosen);
    connect(cbReport, &QComboBox::currentIndexChanged, this, &TCubeWindow::UpdateTitle);
    connect(cbPeriod, &QComboBox::currentIndexChanged, this, &TCubeWindow::UpdateTitle);
    connect(btnRefresh, &QPushButton::clicked, this, &TCubeWindow::Refresh);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnAdd, &QPushButton::clicked, this, &TCubeWindow::AddInquiry);
    connect(btnDelete, &QPushButton::clicked, this, &TCubeWindow::DeleteInquiry);
    connect(grdSPR, &QTableWidget::cellDoubleClicked, this, [this](int row) { OpenInquiry(row); });
    connect(grdSPR, &QTableWidget::itemChanged, this, &TCubeWindow::InquiryEdited);
    connect(m_tabs, &QTabWidget::currentChanged, this, &TCubeWindow::TabChanged);
    // The chart follows layout changes only while its tab is shown; otherwise TabChanged redraws
    // it when the tab is opened.
    connect(m_pivot, &TPivotWidget::layoutChanged, this, [this] {
        if (m_tabs->currentIndex() == ChartTab)
            m_chart->Show(m_session->Data(), m_pivot->Layout());
    });
    // The storage prefix is the object name plus a backslash, the same prefix showEvent and done()
    // use for the selections.
    TFormStorage::Attach(this, context.storage, setup.objectName + QLatin1Char('\\'));
}

TCubeWindow::~TCubeWindow()
{
    // The views let go of the rows before the session goes.
    m_dataModel->SetData(nullptr);
    m_pivot->SetData(nullptr);
}

void TCubeWindow::Start(std::unique_ptr<TCubeSession> session)
{
    m_session = std::move(session);
}

void TCubeWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // m_restored limits loading and restoring to the first show; later shows only call the base
    // class.
    if (m_restored)
        return;
    m_restored = true;
    LoadReportsAndPeriods();
    if (m_context.storage) {
        // Report and period are restored before the owner, in a separate call, because a report
        // change refills cbOwner through ReportChosen.
        RestoreSelections(this, *m_context.storage, m_setup.objectName + QLatin1Char('\\'),
                          {QStringLiteral("cbReport"), QStringLiteral("cbPeriod")});
        RestoreSelections(this, *m_context.storage, m_setup.objectName + QLatin1Char('\\'), {m_setup.ownerKey});
        // If no owner was restored but some exist, the first one is chosen.
        if (cbOwner->currentIndex() < 0 && cbOwner->count() > 0)
            cbOwner->setCurrentIndex(0);
    }
    m_tabs->setCurrentIndex(PivotTab);
}

void TCubeWindow::done(int result)
{
    if (m_context.storage)
        SaveSelections(this, *m_context.storage, m_setup.objectName + QLatin1Char('\\'),
                       {QStringLiteral("cbReport"), QStringLiteral("cbPeriod"), m_setup.ownerKey});
    QDialog::done(result);
}

void TCubeWindow::LoadReportsAndPeriods()
{
    // On a load error the message is shown and the lists filled so far are used. m_reports is
    // assigned before the periods are read.
    try {
        QVector<TReportInfo> reports = LoadReports(*m_transaction);
        if (m_setup.reportsByName)
            std::stable_sort(reports.begin(), reports.end(),
                             [](const TReportInfo& a, const TReportInfo& b) { return a.name < b.name; });
        m_reports = PickItems(reports);
        m_periods = PickItems(LoadPeriods(*m_transaction));
    } catch (const std::exception& e) {
        ShowErrorBox(this, e);
    }
    // Signals are blocked so that filling the combos and resetting them to no selection do not run
    // ReportChosen or UpdateTitle. Both combos end with nothing chosen.
    const QSignalBlocker blockReport(cbReport);
    const QSignalBlocker blockPeriod(cbPeriod);
    for (const TPickItem& item : m_reports)
        cbReport->addItem(item.text);
    for (const TPickItem& item : m_periods)
        cbPeriod->addItem(item.text);
    cbReport->setCurrentIndex(-1);
    cbPeriod->setCurrentIndex(-1);
}

qint64 TCubeWindow::CurrentId(const QComboBox* picker, const QVector<TPickItem>& items) const
{
    const int index = picker->currentIndex();
    // Returns 0 when nothing is chosen, when the index is past the list, or when the shown text
    // differs from the item's text. Every caller treats 0 as no choice.
    if (index < 0 || index >= items.size() || picker->currentText() != items[index].text)
        return 0;
    return items[index].id;
}

void TCubeWindow::ReportChosen()
{
    // Owners are reloaded for the chosen report. With no report, or on a load error, the list
    // stays empty and the owner id becomes 0.
    m_owners.clear();
    const qint64 reportId = CurrentId(cbReport, m_reports);
    if (reportId != 0) {
        try {
            m_owners = LoadOwners(reportId);
        } catch (const std::exception& e) {
            ShowErrorBox(this, e);
        }
    }
    {
        // Signals are blocked during the refill, so OwnerChosen runs exactly once, below, even
        // when the list is empty and the index stays -1.
        const QSignalBlocker block(cbOwner);
        cbOwner->clear();
        for (const TPickItem& item : m_owners)
            cbOwner->addItem(item.text);
        cbOwner->setCurrentIndex(m_owners.isEmpty() ? -1 : 0);
    }
    OwnerChosen();
}

void TCubeWindow::OwnerChosen()
{
    // Changing the owner reloads only the inquiry list and the title. Rows are loaded only by
    // Refresh or OpenInquiry.
    m_session->SetOwner(CurrentId(cbOwner, m_owners));
    FillInquiries();
    UpdateTitle();
}

void TCubeWindow::FillInquiries()
{
    try {
        m_inquiries = m_session->Inquiries();
    } catch (const std::exception& e) {
        m_inquiries.clear();
        ShowErrorBox(this, e);
    }
    // m_filling keeps InquiryEdited from treating the setItem calls as renames. Clearing to zero
    // rows first drops the old items and their buttons.
    m_filling = true;
    grdSPR->setRowCount(0);
    grdSPR->setRowCount(m_inquiries.size());
    for (int row = 0; row < m_inquiries.size(); ++row) {
        grdSPR->setItem(row, 0, new QTableWidgetItem(m_inquiries[row].name));
        auto* open = new QToolButton(grdSPR);
        open->setText(QStringLiteral("…"));
        open->setToolTip(QStringLiteral("Отваряне на справката"));
        // Each button captures its row index. The list is refilled after every add and delete,
        // which keeps the index in step with m_inquiries.
        connect(open, &QToolButton::clicked, this, [this, row] { OpenInquiry(row); });
        grdSPR->setCellWidget(row, 1, open);
    }
    m_filling = false;
}

void TCubeWindow::InquiryEdited(QTableWidgetItem* item)
{
    // Only edits to the name column made after filling count. The local name changes only if
    // RenameInquiry succeeds.
    if (m_filling || item->column() != 0 || item->row() >= m_inquiries.size())
        return;
    TSavedInquiry& inquiry = m_inquiries[item->row()];
    try {
        m_session->RenameInquiry(inquiry.id, item->text());
        inquiry.name = item->text();
    } catch (const std::exception& e) {
        ShowErrorBox(this, e);
    }
}

void TCubeWindow::Refresh()
{
    // The session receives all three current ids just before loading. A false result from Refresh
    // leaves the views as they are.
    m_session->SetReport(CurrentId(cbReport, m_reports));
    m_session->SetPeriod(CurrentId(cbPeriod, m_periods));
    m_session->SetOwner(CurrentId(cbOwner, m_owners));
    try {
        BusyCursor busy;
        if (!m_session->Refresh())
            return;
    } catch (const std::exception& e) {
        ShowErrorBox(this, e);
        return;
    }
    m_pivot->SetData(&m_session->Data());
    // TabChanged hands the new rows to the data grid or chart of the current tab.
    TabChanged(m_tabs->currentIndex());
}

void TCubeWindow::OpenInquiry(int row)
{
    if (row < 0 || row >= m_inquiries.size())
        return;
    m_session->SetReport(CurrentId(cbReport, m_reports));
    m_session->SetPeriod(CurrentId(cbPeriod, m_periods));
    // The current layout goes to the session first. The pivot is bound to the session's rows
    // whenever they are loaded, even if opening failed, but takes the inquiry's layout only when
    // OpenInquiry returned true.
    m_session->SetLayout(m_pivot->Layout());
    bool opened = false;
    try {
        BusyCursor busy;
        opened = m_session->OpenInquiry(m_inquiries[row]);
    } catch (const std::exception& e) {
        ShowErrorBox(this, e);
    }
    if (m_session->IsLoaded())
        m_pivot->SetData(&m_session->Data());
    if (opened)
        m_pivot->SetLayout(m_session->Layout());
    TabChanged(m_tabs->currentIndex());
}

void TCubeWindow::AddInquiry()
{
    // An owner must be chosen, since id 0 means none. The current pivot layout is what gets saved
    // under the new name.
    if (m_session->OwnerId() == 0)
        return;
    TFormSetName prompt(QStringLiteral("Нова справка"), this);
    if (prompt.exec() != QDialog::Accepted)
        return;
    m_session->SetLayout(m_pivot->Layout());
    try {
        m_session->AddInquiry(prompt.Name());
    } catch (const std::exception& e) {
        ShowErrorBox(this, e);
        return;
    }
    FillInquiries();
    // Selecting the last row relies on the new inquiry being listed last.
    grdSPR->selectRow(grdSPR->rowCount() - 1);
}

void TCubeWindow::DeleteInquiry()
{
    const int row = grdSPR->currentRow();
    if (row < 0 || row >= m_inquiries.size())
        return;
    if (!ConfirmDelete())
        return;
    try {
        m_session->DeleteInquiry(m_inquiries[row].id);
    } catch (const std::exception& e) {
        ShowErrorBox(this, e);
        return;
    }
    FillInquiries();
}

QString TCubeWindow::CurrentInquiryName() const
{
    const int row = grdSPR->currentRow();
    // Gives an empty string when no valid row is selected.
    return row >= 0 && row < m_inquiries.size() ? m_inquiries[row].name : QString();
}

bool TCubeWindow::ConfirmDelete()
{
    QMessageBox box(QMessageBox::Question, windowTitle(),
                    QStringLiteral("Сигурни ли сте, че искате да изтриете справката?"), QMessageBox::Ok, this);
    // Escape and the title bar's close press a hidden button, not OK.
    QAbstractButton* keep = box.addButton(QMessageBox::Cancel);
    keep->hide();
    box.setEscapeButton(keep);
    return box.exec() == QMessageBox::Ok;
}

void TCubeWindow::TabChanged(int index)
{
    // The data grid and the chart hold the rows only while they are shown.
    m_dataModel->SetData(index == DataTab ? &m_session->Data() : nullptr);
    // Columns are fitted again each time the data tab is shown. Leaving the chart tab clears the
    // chart.
    if (index == DataTab)
        m_dataView->resizeColumnsToContents();
    if (index == ChartTab)
        m_chart->Show(m_session->Data(), m_pivot->Layout());
    else
        m_chart->Clear();
}

void TCubeWindow::UpdateTitle()
{
    // The title joins the three current combo texts with " - ". An empty combo leaves its part
    // empty; for example, with no owner chosen the title ends in " - ".
    m_pivot->SetTitle(QStringList{cbReport->currentText(), cbPeriod->currentText(), cbOwner->currentText()}.join(
        QStringLiteral(" - ")));
}

} // namespace nolt
