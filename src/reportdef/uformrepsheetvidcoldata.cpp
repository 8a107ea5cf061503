/*
 * Builds the report settings dialog on top of TReportSettings, which owns the five data sets on
 * the dialog's snapshot transaction. The grids are bound to those data sets; the tree page mirrors
 * the row kinds through RebuildTree and edits them through a small field panel whose edit mode
 * comes from the settings object. Every command goes through run, which shows a thrown
 * std::exception in an error box instead of letting it escape. The sets are opened on the first
 * show, after the stored splitter sizes and grid layouts are restored. "Запис" and "Отказ" end the
 * dialog, and done saves the layout.
 */
#include "reportdef/uformrepsheetvidcoldata.h"

#include "appcore/runfeedback.h"
#include "appcore/settingsstorage.h"
#include "reportdef/reportsettings.h"
#include "ui/appcontext.h"
#include "ui/datagrid.h"
#include "ui/dataset.h"
#include "ui/errorbox.h"
#include "ui/formstorage.h"
#include "ui/recordtoolbar.h"
#include "usertables/usertables.h"

#include <QAction>
#include <QApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace nolt {

namespace {

// The trailing backslash lets grid layouts nest below it as path + objectName + "\".
const QString kStoragePath = QStringLiteral("uForm_Rep_sheet_vid_col_data\\");

// First, last, insert and delete: the buttons every grid of the window has.
TRecordToolbar* shortToolbar(TDataSet* dataSet, QWidget* parent, bool withInsertDelete = true)
{
    // Prior, next, edit, post and cancel are hidden. Passing false also hides insert and delete,
    // which the reports grid uses because reports are removed only through "Изтриване на отчета".
    auto* bar = new TRecordToolbar(parent);
    bar->SetDataSet(dataSet);
    for (QAction* a : {bar->acPrior, bar->acNext, bar->acEdit, bar->acPost, bar->acCancel})
        a->setVisible(false);
    if (!withInsertDelete) {
        bar->acInsert->setVisible(false);
        bar->acDelete->setVisible(false);
    }
    return bar;
}

bool isInside(const QWidget* widget, const QWidget* container)
{
    // True for the container itself or any widget inside it; a null on either side gives false.
    return widget && container && (widget == container || container->isAncestorOf(widget));
}

} // namespace

// Questions and messages of the window's commands as message boxes.
class TuForm_Rep_sheet_vid_col_data::DialogFeedback : public TRunFeedback {
public:
    explicit DialogFeedback(QWidget* window) : m_window(window) {}
    bool Confirm(const QString& question) override
    {
        // Cancel is the default button, so Enter declines; only Ok returns true.
        return QMessageBox::warning(m_window, m_window->windowTitle(), question,
                                    QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel)
            == QMessageBox::Ok;
    }
    void Warning(const QString& text) override
    {
        QMessageBox::warning(m_window, m_window->windowTitle(), text);
    }
    void Error(const QString& text) override { ShowErrorBox(m_window, text); }
    void Information(const QString& text) override
    {
        QMessageBox::information(m_window, m_window->windowTitle(), text);
    }
    // Info lines have no place in this dialog and are ignored.
    void InfoLine(const QString&) override {}

private:
    QWidget* m_window;
};

TuForm_Rep_sheet_vid_col_data::TuForm_Rep_sheet_vid_col_data(db::Connection& connection,
                                                             TSettingsStorage* storage, QWidget* parent)
    : QDialog(parent), m_storage(storage)
{
    setObjectName(QStringLiteral("uForm_Rep_sheet_vid_col_data"));
    setWindowTitle(QStringLiteral("Настройки на отчетите"));
    // The transaction's default action is Commit, so if it ends without an explicit commit or
    // rollback, its work is kept.
    m_transaction = std::make_unique<db::Transaction>(connection, db::TransactionKind::Snapshot,
                                                      db::DefaultAction::Commit);
    m_feedback = std::make_unique<DialogFeedback>(this);
    // The feedback is created before the settings object because the settings object holds
    // references to both the transaction and the feedback.
    m_settings = std::make_unique<TReportSettings>(*m_transaction, *m_feedback);
    // A deleted report leaves no generated TBL_<n> table behind.
    m_settings->DropUserTables = &DropReportUserTables;
    // Must follow the creation of m_settings, because every grid is bound to one of its data sets.
    buildControls();
    resize(1100, 700);
    TFormStorage::Attach(this, storage, kStoragePath);
}

// Without an explicit parent, the dialog belongs to the application's main window.
TuForm_Rep_sheet_vid_col_data::TuForm_Rep_sheet_vid_col_data(TAppContext& context, QWidget* parent)
    : TuForm_Rep_sheet_vid_col_data(*context.connection, context.storage,
                                    parent ? parent : context.mainWindow)
{
}

TuForm_Rep_sheet_vid_col_data::~TuForm_Rep_sheet_vid_col_data()
{
    // The grids and toolbars go before the sets they show, and the sets'
    // cursors close before the transaction ends by its default action.
    disconnect(qApp, nullptr, this, nullptr);
    // The qApp connection is cut first, so that focus moving away from deleted widgets does not
    // reach focusChanged with the grids gone. Deleting the child widgets, then the settings
    // object, closes the grids before their sets and the sets before m_transaction is destroyed.
    qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
    m_settings.reset();
}

void TuForm_Rep_sheet_vid_col_data::buildControls()
{
    TReportSettings& s = *m_settings;

    // Reports, in a group that folds away.
    gbReports = new QGroupBox(QStringLiteral("Отчети"), this);
    // Unchecking the group hides reportsBody through the toggled connection below, folding the
    // reports away.
    gbReports->setCheckable(true);
    gbReports->setChecked(true);
    auto* reportsBody = new QWidget(gbReports);
    // No insert or delete for reports: they come from elsewhere and are removed only by the two
    // added commands.
    auto* reportBar = shortToolbar(s.Reports(), reportsBody, false);
    acDeleteData = reportBar->addAction(style()->standardIcon(QStyle::SP_DialogDiscardButton),
                                        QStringLiteral("Изтриване на данните"));
    acDeleteReport = reportBar->addAction(style()->standardIcon(QStyle::SP_TrashIcon),
                                          QStringLiteral("Изтриване на отчета"));
    for (QAction* a : {acDeleteData, acDeleteReport})
        if (auto* button = qobject_cast<QToolButton*>(reportBar->widgetForAction(a)))
            button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    gridReports = new TDataGrid(reportsBody);
    gridReports->setObjectName(QStringLiteral("gridReports"));
    gridReports->SetDataSet(s.Reports());
    gridReports->SetColumns({
        TGridColumn::make(QStringLiteral("REPORT_NAME"), QStringLiteral("Отчет"), 330),
        TGridColumn::make(QStringLiteral("DIV_NAME_SHEET"), QStringLiteral("Наименование на поделението|Sheet"), 140),
        TGridColumn::make(QStringLiteral("DIV_NAME_ADDRESS"), QStringLiteral("Наименование на поделението|Адрес"), 80),
        TGridColumn::make(QStringLiteral("REPORT_DESC"), QStringLiteral("Описание"), 330),
    });
    gridReports->setMinimumHeight(90);
    gridReports->setMaximumHeight(150);
    auto* reportsLayout = new QVBoxLayout(reportsBody);
    reportsLayout->setContentsMargins(0, 0, 0, 0);
    reportsLayout->addWidget(reportBar);
    reportsLayout->addWidget(gridReports);
    auto* groupLayout = new QVBoxLayout(gbReports);
    groupLayout->addWidget(reportsBody);
    connect(gbReports, &QGroupBox::toggled, reportsBody, &QWidget::setVisible);

    // Sheets on the left.
    auto* gbSheets = new QGroupBox(QStringLiteral("Листове (Sheets)"));
    gridSheets = new TDataGrid(gbSheets);
    gridSheets->setObjectName(QStringLiteral("gridSheets"));
    gridSheets->SetDataSet(s.Sheets());
    TGridColumn summary = TGridColumn::make(QStringLiteral("SUMMARY_REPORT"), QStringLiteral("Справки"), 58);
    summary.kind = TGridColumn::Kind::CheckBox;
    // The grid shows the DIN_KEY texts from DinKeyItems and stores the matching DinKeyValues in
    // the field.
    TGridColumn dinKey = TGridColumn::make(QStringLiteral("DIN_KEY"), QStringLiteral("Динамичност|Ключ"), 105);
    dinKey.kind = TGridColumn::Kind::PickList;
    dinKey.pickItems = TReportSettings::DinKeyItems();
    dinKey.pickValues = TReportSettings::DinKeyValues();
    gridSheets->SetColumns({
        TGridColumn::make(QStringLiteral("SHEET_XLS_NAME"), QStringLiteral("Sheеt"), 130),
        summary,
        dinKey,
    });
    auto* sheetsLayout = new QVBoxLayout(gbSheets);
    sheetsLayout->addWidget(shortToolbar(s.Sheets(), gbSheets));
    sheetsLayout->addWidget(gridSheets);

    // The four pages.
    pcPages = new QTabWidget;
    pcPages->addTab(buildTreePage(), QStringLiteral("Области - Дървовидно"));

    auto* vidPage = new QWidget;
    gridVids = new TDataGrid(vidPage);
    gridVids->setObjectName(QStringLiteral("gridVids"));
    gridVids->SetDataSet(s.Vids());
    gridVids->SetColumns({
        TGridColumn::make(QStringLiteral("VID_SHIF"), QStringLiteral("Шифър"), 90),
        TGridColumn::make(QStringLiteral("VID_NAME"), QStringLiteral("Наименование"), 300),
        TGridColumn::make(QStringLiteral("DIN_ADDRESS"), QStringLiteral("Адрес на ключ"), 100),
    });
    // Multi-selection and a filter row are given to the row-kind grid only.
    gridVids->SetMultiSelect(true);
    gridVids->SetFilterRowVisible(true);
    auto* vidLayout = new QVBoxLayout(vidPage);
    vidLayout->addWidget(shortToolbar(s.Vids(), vidPage));
    vidLayout->addWidget(gridVids);
    pcPages->addTab(vidPage, QStringLiteral("Области - Таблично"));

    auto* columnPage = new QWidget;
    gridColumns = new TDataGrid(columnPage);
    gridColumns->setObjectName(QStringLiteral("gridColumns"));
    gridColumns->SetDataSet(s.Columns());
    gridColumns->SetColumns({
        TGridColumn::make(QStringLiteral("COLUMN_SHIF"), QStringLiteral("Шифър"), 90),
        TGridColumn::make(QStringLiteral("COLUMN_NAME"), QStringLiteral("Наименование"), 250),
        TGridColumn::make(QStringLiteral("COLUMN_DESC"), QStringLiteral("Описание"), 200),
    });
    auto* columnLayout = new QVBoxLayout(columnPage);
    columnLayout->addWidget(shortToolbar(s.Columns(), columnPage));
    columnLayout->addWidget(gridColumns);
    pcPages->addTab(columnPage, QStringLiteral("Колони"));

    auto* cellPage = new QWidget;
    gridDataCells = new TDataGrid(cellPage);
    gridDataCells->setObjectName(QStringLiteral("gridDataCells"));
    gridDataCells->SetDataSet(s.DataCells());
    TGridColumn address = TGridColumn::make(QStringLiteral("CELL_ADDRESS"), QStringLiteral("Клетка|адрес"), 60);
    // The count footer on the address column shows how many data cells the sheet has once the
    // footer is made visible.
    address.footer = TGridColumn::Footer::Count;
    gridDataCells->SetColumns({
        TGridColumn::make(QStringLiteral("VID_SHIF_L"), QStringLiteral("Вид|шифър"), 55),
        TGridColumn::make(QStringLiteral("VID_NAME_L"), QStringLiteral("Вид|наименование"), 130),
        TGridColumn::make(QStringLiteral("COLUMN_SHIF_L"), QStringLiteral("Колона|шифър"), 55),
        TGridColumn::make(QStringLiteral("COLUMN_NAME_L"), QStringLiteral("Колона|наименование"), 110),
        TGridColumn::make(QStringLiteral("CELL_SHIF"), QStringLiteral("Клетка|шифър"), 55),
        TGridColumn::make(QStringLiteral("CELL_NAME"), QStringLiteral("Клетка|наименование"), 130),
        address,
    });
    gridDataCells->SetFooterVisible(true);
    auto* cellBar = shortToolbar(s.DataCells(), cellPage);
    acConvert = cellBar->addAction(QStringLiteral("Конвертиране"));
    auto* cellLayout = new QVBoxLayout(cellPage);
    cellLayout->addWidget(cellBar);
    cellLayout->addWidget(gridDataCells);
    pcPages->addTab(cellPage, QStringLiteral("Клетки"));

    m_sheetSplitter = new QSplitter(Qt::Horizontal);
    m_sheetSplitter->addWidget(gbSheets);
    m_sheetSplitter->addWidget(pcPages);
    m_sheetSplitter->setStretchFactor(1, 1);
    // These are starting sizes; showEvent replaces the sheet width with the stored one when there
    // is one.
    m_sheetSplitter->setSizes({370, 730});

    btnOK = new QPushButton(style()->standardIcon(QStyle::SP_DialogSaveButton), QStringLiteral("Запис"));
    btnCancel = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("Отказ"));
    // Without autoDefault, Enter in a field does not trigger Save or Cancel.
    btnOK->setAutoDefault(false);
    btnCancel->setAutoDefault(false);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(btnCancel);
    bottom->addWidget(btnOK);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(gbReports);
    layout->addWidget(m_sheetSplitter, 1);
    layout->addLayout(bottom);

    // The question is asked through DialogFeedback inside the settings object; the returned bool
    // is not used here.
    connect(acDeleteData, &QAction::triggered, this, [this] { run([this] { m_settings->DeleteReportData(); }); });
    connect(acDeleteReport, &QAction::triggered, this, [this] { run([this] { m_settings->DeleteReport(); }); });
    // run catches std::exception, so updates are turned back on even when the conversion throws
    // one.
    connect(acConvert, &QAction::triggered, this, [this] {
        // The grid is not redrawn while every cell is walked.
        gridDataCells->View()->setUpdatesEnabled(false);
        run([this] { m_settings->ConvertCellCodes(); });
        gridDataCells->View()->setUpdatesEnabled(true);
    });
    connect(btnOK, &QPushButton::clicked, this, &TuForm_Rep_sheet_vid_col_data::save);
    connect(btnCancel, &QPushButton::clicked, this, &TuForm_Rep_sheet_vid_col_data::discard);
    // A hidden tree is not rebuilt; switching to page 0 rebuilds it through the currentChanged
    // connection.
    connect(m_settings.get(), &TReportSettings::vidTreeChanged, this, [this] {
        if (pcPages->currentIndex() == 0)
            RebuildTree();
    });
    connect(pcPages, &QTabWidget::currentChanged, this, [this](int page) {
        if (page == 0)
            RebuildTree();
    });
    connect(m_settings.get(), &TReportSettings::vidEditModeChanged, this,
            &TuForm_Rep_sheet_vid_col_data::setVidEditMode);
    // Leaving the report or the sheet grid posts its pending edit.
    connect(qApp, &QApplication::focusChanged, this, &TuForm_Rep_sheet_vid_col_data::focusChanged);
}

QWidget* TuForm_Rep_sheet_vid_col_data::buildTreePage()
{
    TReportSettings& s = *m_settings;
    // The tree is never edited in place; shif and name are changed only through the panel fields.
    tvVid = new QTreeWidget;
    tvVid->setHeaderHidden(true);
    tvVid->setEditTriggers(QAbstractItemView::NoEditTriggers);

    auto* editPanel = new QWidget;
    eVidShif = new QLineEdit(editPanel);
    eVidShif->setMaxLength(10);
    eVidName = new QLineEdit(editPanel);
    eVidName->setMaxLength(60);
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Шифър"), eVidShif);
    fields->addRow(QStringLiteral("Наименование"), eVidName);
    btnAdd = new QPushButton(QStringLiteral("Добави"), editPanel);
    btnAddChild = new QPushButton(QStringLiteral("Добави подчинен"), editPanel);
    btnDelete = new QPushButton(QStringLiteral("Изтрии"), editPanel);
    btnVidPost = new QPushButton(QStringLiteral("Запис"), editPanel);
    btnVidCancel = new QPushButton(QStringLiteral("Отказ"), editPanel);
    btnEdit = new QPushButton(QStringLiteral("Промени"), editPanel);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {btnAdd, btnAddChild, btnDelete, btnVidPost, btnVidCancel, btnEdit}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    auto* panelLayout = new QVBoxLayout(editPanel);
    panelLayout->addLayout(fields);
    panelLayout->addLayout(buttons);
    panelLayout->addStretch(1);

    m_treeSplitter = new QSplitter(Qt::Vertical);
    m_treeSplitter->addWidget(tvVid);
    m_treeSplitter->addWidget(editPanel);
    m_treeSplitter->setStretchFactor(0, 1);
    m_treeSplitter->setSizes({400, 120});
    // This first call runs before btnOK and btnCancel exist, which is why setVidEditMode checks
    // for null.
    setVidEditMode(false);

    // Selecting a node moves the row-kind set to that record through treeSelectionChanged.
    connect(tvVid, &QTreeWidget::currentItemChanged, this, &TuForm_Rep_sheet_vid_col_data::treeSelectionChanged);
    connect(btnAdd, &QPushButton::clicked, this, [this] { run([this] { m_settings->AddVid(); }); });
    connect(btnAddChild, &QPushButton::clicked, this, [this] { run([this] { m_settings->AddChildVid(); }); });
    connect(btnEdit, &QPushButton::clicked, this, [this] { run([this] { m_settings->EditVid(); }); });
    connect(btnDelete, &QPushButton::clicked, this, [this] { run([this] { m_settings->DeleteVid(); }); });
    connect(btnVidPost, &QPushButton::clicked, this, [this] { run([this] { m_settings->PostVid(); }); });
    connect(btnVidCancel, &QPushButton::clicked, this, [this] { run([this] { m_settings->CancelVid(); }); });
    // textEdited fires only for user typing, not for setText, so showVidFields filling the fields
    // writes nothing back to the set.
    connect(eVidShif, &QLineEdit::textEdited, this, [this](const QString& text) {
        run([&] { m_settings->Vids()->SetValue(QStringLiteral("VID_SHIF"), text); });
    });
    connect(eVidName, &QLineEdit::textEdited, this, [this](const QString& text) {
        run([&] { m_settings->Vids()->SetValue(QStringLiteral("VID_NAME"), text); });
    });
    // The fields follow the current row kind whenever it moves and whenever the set is reset.
    connect(s.Vids(), &TDataSet::currentRowChanged, this, &TuForm_Rep_sheet_vid_col_data::showVidFields);
    connect(s.Vids(), &TDataSet::resetDone, this, &TuForm_Rep_sheet_vid_col_data::showVidFields);
    return m_treeSplitter;
}

void TuForm_Rep_sheet_vid_col_data::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Restoring sizes and opening the sets happens only on the first show.
    if (m_opened)
        return;
    m_opened = true;
    if (m_storage) {
        // The stored value is the edit panel's height, and the tree gets the rest but at least 50.
        // For example, height 520 and a stored 150 give {370, 150}; a stored 0 or a missing key
        // keeps the defaults.
        const int edit = m_storage->ReadInteger(StoragePath(kStoragePath, QStringLiteral("pnlVidEditHeight")), 0);
        if (edit > 0)
            m_treeSplitter->setSizes({qMax(50, m_treeSplitter->height() - edit), edit});
        const int sheets = m_storage->ReadInteger(StoragePath(kStoragePath, QStringLiteral("pnlSheetsWidth")), 0);
        // The stored value is the width of the sheets side, and the pages get the rest but at
        // least 100.
        if (sheets > 0)
            m_sheetSplitter->setSizes({sheets, qMax(100, m_sheetSplitter->width() - sheets)});
        for (TDataGrid* g : {gridReports, gridSheets, gridVids, gridColumns, gridDataCells})
            g->RestoreLayout(*m_storage, kStoragePath + g->objectName() + QLatin1Char('\\'));
    }
    // If Open fails, its error is shown and the tree is still rebuilt from whatever the sets hold.
    run([this] { m_settings->Open(); });
    RebuildTree();
}

void TuForm_Rep_sheet_vid_col_data::run(const std::function<void()>& action)
{
    try {
        action();
    } catch (const std::exception& error) {
        ShowError(QString::fromUtf8(error.what()));
    }
}

void TuForm_Rep_sheet_vid_col_data::ShowError(const QString& text)
{
    ShowErrorBox(this, text);
}

void TuForm_Rep_sheet_vid_col_data::RebuildTree()
{
    // While the flag is set, treeSelectionChanged ignores the selection changes that clearing and
    // filling cause, so no LocateVid runs for each inserted item.
    m_buildingTree = true;
    tvVid->clear();
    QHash<qint64, QTreeWidgetItem*> items;
    // The current key is taken before the rebuild so the same row kind can be selected again
    // afterwards.
    const qint64 current = m_settings->CurrentVidId();
    QTreeWidgetItem* currentItem = nullptr;
    for (const TVidTreeItem& node : m_settings->VidTree()) {
        // Relies on VidTree listing parents before children. A parentId of 0, or any parent not
        // yet inserted, finds no item and becomes a top-level node.
        QTreeWidgetItem* parent = items.value(node.parentId);
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tvVid);
        item->setText(0, node.label);
        item->setData(0, Qt::UserRole, node.id);
        items.insert(node.id, item);
        if (node.id == current)
            currentItem = item;
    }
    tvVid->expandAll();
    if (currentItem)
        tvVid->setCurrentItem(currentItem);
    m_buildingTree = false;
}

void TuForm_Rep_sheet_vid_col_data::treeSelectionChanged()
{
    // No record is located while the tree is being built, during edit mode, or when nothing is
    // selected.
    if (m_buildingTree || m_settings->VidEditMode() || !tvVid->currentItem())
        return;
    const qint64 id = tvVid->currentItem()->data(0, Qt::UserRole).toLongLong();
    run([&] { m_settings->LocateVid(id); });
}

void TuForm_Rep_sheet_vid_col_data::showVidFields()
{
    TDataSet* vids = m_settings->Vids();
    eVidShif->setText(vids->Value(QStringLiteral("VID_SHIF")).toString());
    eVidName->setText(vids->Value(QStringLiteral("VID_NAME")).toString());
}

void TuForm_Rep_sheet_vid_col_data::setVidEditMode(bool on)
{
    // Edit mode disables the tree commands and the dialog's "Запис" and "Отказ" and enables only
    // the panel's post, cancel and fields; leaving edit mode reverses this. The null check covers
    // the first call, made before btnOK and btnCancel exist.
    for (QWidget* w : std::initializer_list<QWidget*>{btnAdd, btnAddChild, btnDelete, btnEdit, btnOK, btnCancel})
        if (w)
            w->setEnabled(!on);
    for (QWidget* w : std::initializer_list<QWidget*>{btnVidPost, btnVidCancel, eVidShif, eVidName})
        w->setEnabled(on);
    tvVid->setEnabled(!on);
    if (on)
        eVidShif->setFocus();
}

void TuForm_Rep_sheet_vid_col_data::focusChanged(QWidget* old, QWidget* now)
{
    for (TDataGrid* grid : {gridReports, gridSheets}) {
        // Only the reports and sheets grids post when focus leaves them. Row kinds, columns and
        // data cells wait for the posting done by Save.
        if (isInside(old, grid) && !isInside(now, grid) && grid->DataSet() && grid->DataSet()->IsEditing())
            run([grid] { grid->DataSet()->Post(); });
    }
}

void TuForm_Rep_sheet_vid_col_data::save()
{
    // On failure the dialog stays open with the transaction still running, so the user can correct
    // the data or choose "Отказ"; accept runs only after Save succeeds.
    try {
        m_settings->Save();
    } catch (const std::exception& error) {
        ShowError(QString::fromUtf8(error.what()));
        return;
    }
    accept();
}

void TuForm_Rep_sheet_vid_col_data::discard()
{
    // The dialog closes even when Discard throws; the error is shown first.
    run([this] { m_settings->Discard(); });
    reject();
}

void TuForm_Rep_sheet_vid_col_data::saveLayout()
{
    if (!m_storage)
        return;
    // Index 1 is the edit panel, which is what showEvent reads back as pnlVidEditHeight.
    const QList<int> tree = m_treeSplitter->sizes();
    if (tree.size() == 2)
        m_storage->WriteInteger(StoragePath(kStoragePath, QStringLiteral("pnlVidEditHeight")), tree[1]);
    const QList<int> sheets = m_sheetSplitter->sizes();
    if (!sheets.isEmpty())
        m_storage->WriteInteger(StoragePath(kStoragePath, QStringLiteral("pnlSheetsWidth")), sheets[0]);
    for (TDataGrid* g : {gridReports, gridSheets, gridVids, gridColumns, gridDataCells})
        g->SaveLayout(*m_storage, kStoragePath + g->objectName() + QLatin1Char('\\'));
}

// accept and reject both end here, so the layout is saved however the dialog closes.
void TuForm_Rep_sheet_vid_col_data::done(int result)
{
    saveLayout();
    QDialog::done(result);
}

} // namespace nolt
