/*
 * Builds the "Таблици" dialog and hands every database action to one TUserTablesEditor, which
 * works inside a transaction the window creates for itself. The report, table, column and data
 * grids show the editor's data sets. The buttons, the division and period pickers and the page
 * switches call editor methods through run, which turns any thrown std::exception into an error
 * box. The editor is opened on the first show only; "Запис" saves and then accepts, while "Отказ"
 * discards and then rejects. When focus leaves the table or report grid, a pending table edit is
 * posted, and m_shownSheetNames records which sheet names the table grid's pickers were built
 * from.
 */
#include "usertables/ui/tfutable.h"

#include "ui/appcontext.h"
#include "ui/errorbox.h"
#include "ui/formstorage.h"
#include "appcore/runfeedback.h"
#include "db/transaction.h"
#include "ui/datagrid.h"
#include "ui/dataset.h"
#include "ui/recordtoolbar.h"
#include "usertables/columntype.h"
#include "usertables/usertabledata.h"
#include "usertables/usertableseditor.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace nolt {

namespace {

// The path passed to TFormStorage::Attach for this window's stored settings.
const QString kStoragePath = QStringLiteral("FuTable\\");

// A navigator: first, prior, next, last, and insert and delete where asked.
TRecordToolbar* navigator(TDataSet* dataSet, QWidget* parent, bool editing)
{
    auto* bar = new TRecordToolbar(parent);
    bar->SetDataSet(dataSet);
    // With editing false, Edit, Post, Cancel, Insert and Delete are all hidden, so a read-only
    // grid keeps only the movement actions.
    for (QAction* a : {bar->acEdit, bar->acPost, bar->acCancel})
        a->setVisible(editing);
    bar->acInsert->setVisible(editing);
    bar->acDelete->setVisible(editing);
    return bar;
}

bool isInside(const QWidget* widget, const QWidget* container)
{
    // A null on either side gives false, so focus moving to or from no widget counts as being
    // outside.
    return widget && container && (widget == container || container->isAncestorOf(widget));
}

// A group box that folds its body away when unticked.
QWidget* foldingBody(QGroupBox* group)
{
    group->setCheckable(true);
    group->setChecked(true);
    auto* body = new QWidget(group);
    auto* layout = new QVBoxLayout(group);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(body);
    // The group's own layout holds only the body, and the caller puts its layout on that body, so
    // unticking the group hides everything but the titled check box.
    QObject::connect(group, &QGroupBox::toggled, body, &QWidget::setVisible);
    return body;
}

} // namespace

// Questions and messages of the window's commands as message boxes.
class TFuTable::DialogFeedback : public TRunFeedback {
public:
    explicit DialogFeedback(TFuTable* window) : m_window(window) {}
    // Returns true only for OK; Cancel is the default button, so pressing Enter in the box
    // refuses.
    bool Confirm(const QString& question) override
    {
        return QMessageBox::warning(m_window, m_window->windowTitle(), question, QMessageBox::Ok | QMessageBox::Cancel,
                                    QMessageBox::Cancel)
            == QMessageBox::Ok;
    }
    void Warning(const QString& text) override { QMessageBox::warning(m_window, m_window->windowTitle(), text); }
    // Errors go through the window's virtual ShowError rather than a message box, so an override
    // of it receives them too.
    void Error(const QString& text) override { m_window->ShowError(text); }
    void Information(const QString& text) override
    {
        QMessageBox::information(m_window, m_window->windowTitle(), text);
    }
    // Progress lines are dropped; the dialog has nowhere to show them.
    void InfoLine(const QString&) override {}

private:
    TFuTable* m_window;
};

TFuTable::TFuTable(db::Connection& connection, TSettingsStorage* storage, QWidget* parent)
    : QDialog(parent), m_storage(storage)
{
    setObjectName(QStringLiteral("FuTable"));
    setWindowTitle(QStringLiteral("Таблици"));
    // The transaction and the feedback must exist before the editor, which receives references to
    // both, and the editor must exist before buildControls, which reads its data sets.
    m_transaction = std::make_unique<db::Transaction>(connection, db::TransactionKind::ReadCommitted,
                                                      db::DefaultAction::Commit);
    m_feedback = std::make_unique<DialogFeedback>(this);
    m_editor = std::make_unique<TUserTablesEditor>(*m_transaction, *m_feedback);
    buildControls();
    resize(1150, 760);
    TFormStorage::Attach(this, storage, kStoragePath);
}

// With no parent given, the dialog is parented to the context's main window.
TFuTable::TFuTable(TAppContext& context, QWidget* parent)
    : TFuTable(*context.connection, context.storage, parent ? parent : context.mainWindow)
{
}

TFuTable::~TFuTable()
{
    // The grids go before the sets they show, and the sets' cursors close
    // before the transaction ends by its default action.
    disconnect(qApp, nullptr, this, nullptr);
    qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
    // Reset here, right after the widgets are gone, so the editor's sets close while m_feedback
    // and m_transaction are still alive.
    m_editor.reset();
}

void TFuTable::buildControls()
{
    TUserTablesEditor& e = *m_editor;

    gbReports = new QGroupBox(QStringLiteral("Отчети"), this);
    // The reports group is read-only: its grid is set read-only and its navigator has no editing
    // actions.
    QWidget* reportsBody = foldingBody(gbReports);
    gridReports = new TDataGrid(reportsBody);
    gridReports->setObjectName(QStringLiteral("gridReports"));
    gridReports->SetDataSet(e.Reports());
    gridReports->SetColumns({TGridColumn::make(QStringLiteral("REPORT_NAME"), QStringLiteral("Отчет"), 350),
                             TGridColumn::make(QStringLiteral("REPORT_DESC"), QStringLiteral("Описание"), 500)});
    gridReports->SetReadOnly(true);
    gridReports->setMinimumHeight(80);
    gridReports->setMaximumHeight(140);
    auto* reportsLayout = new QVBoxLayout(reportsBody);
    reportsLayout->setContentsMargins(0, 0, 0, 0);
    reportsLayout->addWidget(navigator(e.Reports(), reportsBody, false));
    reportsLayout->addWidget(gridReports);

    gbTables = new QGroupBox(QStringLiteral("Таблици"), this);
    QWidget* tablesBody = foldingBody(gbTables);
    auto* legend = new QLabel(QStringLiteral("А - (Активна) Таблицата участва във всички обработки\n"
                                             "C - (Създадена) Таблицата вече е създадена"),
                              tablesBody);
    btnErase = new QPushButton(style()->standardIcon(QStyle::SP_DialogDiscardButton), QStringLiteral("Изтрий"),
                               tablesBody);
    btnEraseAll = new QPushButton(style()->standardIcon(QStyle::SP_TrashIcon), QStringLiteral("Изтрий всички"),
                                  tablesBody);
    // With autoDefault off, Enter pressed in a grid editor cannot fire these buttons, since
    // QDialog would otherwise let a focused push button become the default.
    for (QPushButton* b : {btnErase, btnEraseAll}) {
        b->setAutoDefault(false);
        b->setToolTip(QStringLiteral("Изтрива съхранените редове"));
    }
    auto* tablesBar = new QHBoxLayout;
    tablesBar->addWidget(navigator(e.Tables(), tablesBody, true));
    tablesBar->addWidget(btnErase);
    tablesBar->addWidget(btnEraseAll);
    tablesBar->addStretch(1);
    tablesBar->addWidget(legend);
    gridTables = new TDataGrid(tablesBody);
    gridTables->setObjectName(QStringLiteral("gridTables"));
    gridTables->SetDataSet(e.Tables());
    // Needs gridTables to exist already; it also records the sheet names that the column-editing
    // handler compares against.
    setTableColumns();
    gridTables->setMinimumHeight(110);
    auto* tablesLayout = new QVBoxLayout(tablesBody);
    tablesLayout->setContentsMargins(0, 0, 0, 0);
    tablesLayout->addLayout(tablesBar);
    tablesLayout->addWidget(gridTables);

    pcPages = new QTabWidget(this);
    // The settings page is index 0 and the data page index 1; the page-change and current-row
    // handlers test for 1.
    pcPages->addTab(buildSettingsPage(), QStringLiteral("Настройки"));
    pcPages->addTab(buildDataPage(), QStringLiteral("Данни"));

    btnOK = new QPushButton(style()->standardIcon(QStyle::SP_DialogSaveButton), QStringLiteral("Запис"), this);
    btnCancel = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("Отказ"), this);
    btnOK->setAutoDefault(false);
    btnCancel->setAutoDefault(false);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(btnCancel);
    bottom->addWidget(btnOK);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(gbReports);
    // The stretch factors split the spare height 2:3 between the table group and the pages; the
    // report grid is capped at 140 pixels.
    layout->addWidget(gbTables, 2);
    layout->addWidget(pcPages, 3);
    layout->addLayout(bottom);

    // Both erase commands run through run, so any exception one throws is shown as an error box.
    connect(btnErase, &QPushButton::clicked, this, [this] { run([this] { m_editor->EraseTable(); }); });
    connect(btnEraseAll, &QPushButton::clicked, this, [this] { run([this] { m_editor->EraseAll(); }); });
    connect(btnOK, &QPushButton::clicked, this, &TFuTable::save);
    connect(btnCancel, &QPushButton::clicked, this, &TFuTable::discard);
    // The table grid's columns are rebuilt only when the editor's sheet names differ from the ones
    // last used for its pickers; the column grid is repainted either way.
    connect(&e, &TUserTablesEditor::columnEditingChanged, this, [this] {
        if (m_editor->SheetNames() != m_shownSheetNames)
            setTableColumns();
        gridStruct->View()->viewport()->update();
    });
    connect(&e, &TUserTablesEditor::dataColumnsChanged, this, &TFuTable::SetupDataColumns);
    // Any page switch makes the editor forget its remembered file; arriving on the data page
    // reloads the divisions of the current table.
    connect(pcPages, &QTabWidget::currentChanged, this, [this](int page) {
        m_editor->ForgetFile();
        if (page == 1)
            LoadDivisionsForTable();
    });
    // Another table on the data page: its divisions, when it was created.
    connect(e.Tables(), &TDataSet::currentRowChanged, this, [this] {
        // This fires only while the data page is showing and the new current table is marked
        // GENERATED; otherwise the pickers keep what they held.
        if (pcPages->currentIndex() == 1 && m_editor->CurrentTable().generated)
            LoadDivisionsForTable();
    });
    // Leaving the table or the report grid posts a pending table edit.
    connect(qApp, &QApplication::focusChanged, this, &TFuTable::focusChanged);
}

// The page is created without a parent; addTab in buildControls reparents it to the tab widget.
QWidget* TFuTable::buildSettingsPage()
{
    auto* page = new QWidget;
    btnCreate = new QPushButton(style()->standardIcon(QStyle::SP_FileDialogNewFolder), QStringLiteral("Създаване"), page);
    btnCreate->setAutoDefault(false);
    btnCreate->setToolTip(QStringLiteral("Създава таблицата в базата данни"));
    auto* bar = new QHBoxLayout;
    // Inserts, edits and deletes on the column grid go to the editor's Columns set.
    bar->addWidget(navigator(m_editor->Columns(), page, true));
    bar->addWidget(btnCreate);
    bar->addStretch(1);
    gridStruct = new TDataGrid(page);
    gridStruct->setObjectName(QStringLiteral("gridStruct"));
    gridStruct->SetDataSet(m_editor->Columns());
    setStructColumns();
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(bar);
    layout->addWidget(gridStruct);
    // Errors from creating the table come back as an error box through run.
    connect(btnCreate, &QPushButton::clicked, this, [this] { run([this] { m_editor->CreateTable(); }); });
    return page;
}

QWidget* TFuTable::buildDataPage()
{
    auto* page = new QWidget;
    cbDivision = new QComboBox(page);
    cbDivision->setObjectName(QStringLiteral("cbDivision"));
    cbDivision->setMinimumWidth(320);
    cbPeriod = new QComboBox(page);
    cbPeriod->setObjectName(QStringLiteral("cbPeriod"));
    cbPeriod->setMinimumWidth(180);
    // The "Избор" placeholder shows whenever a picker's current index is -1.
    for (QComboBox* box : {cbDivision, cbPeriod})
        box->setPlaceholderText(UserTableData::Choose());
    btnProcess = new QPushButton(style()->standardIcon(QStyle::SP_MediaPlay), QStringLiteral("Обработка"), page);
    btnProcess->setAutoDefault(false);
    cbAllRecords = new QCheckBox(QStringLiteral("Всички записи (без редакция)"), page);
    auto* pickers = new QHBoxLayout;
    pickers->addWidget(new QLabel(QStringLiteral("Поделение"), page));
    pickers->addWidget(cbDivision);
    pickers->addWidget(new QLabel(QStringLiteral("Период"), page));
    pickers->addWidget(cbPeriod);
    pickers->addWidget(btnProcess);
    pickers->addWidget(cbAllRecords);
    pickers->addStretch(1);

    // This toolbar is vertical and drives the data set; prior, next and cancel are hidden, and a
    // column-fit action is appended after them.
    auto* bar = new TRecordToolbar(page);
    bar->setOrientation(Qt::Vertical);
    bar->SetDataSet(m_editor->Data());
    for (QAction* a : {bar->acPrior, bar->acNext, bar->acCancel})
        a->setVisible(false);
    QAction* acFit = bar->addAction(style()->standardIcon(QStyle::SP_ArrowRight), QString());
    acFit->setToolTip(QStringLiteral("Оптимизиране на ширината на колоните"));
    gridData = new TDataGrid(page);
    gridData->setObjectName(QStringLiteral("gridData"));
    gridData->SetDataSet(m_editor->Data());
    // The footer shows the sums that SetupDataColumns asks for on numeric columns.
    gridData->SetFooterVisible(true);
    auto* body = new QHBoxLayout;
    body->addWidget(bar);
    body->addWidget(gridData, 1);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(pickers);
    layout->addLayout(body, 1);

    // activated fires only on a user's choice, not on the setCurrentIndex(-1) calls made while
    // refilling, so filling one picker never triggers loading the next.
    connect(cbDivision, &QComboBox::activated, this, &TFuTable::divisionChosen);
    // The index is a position in the period list last loaded by divisionChosen, whose items were
    // added in the same order.
    connect(cbPeriod, &QComboBox::activated, this, [this](int index) { m_editor->ChoosePeriod(index); });
    connect(btnProcess, &QPushButton::clicked, this, &TFuTable::ShowRows);
    connect(acFit, &QAction::triggered, this, [this] { gridData->View()->resizeColumnsToContents(); });
    return page;
}

void TFuTable::setTableColumns()
{
    // Remembered so that the column-editing handler can tell when the picklists are out of date.
    m_shownSheetNames = m_editor->SheetNames();
    auto column = [](const char* field, const QString& title, int width) {
        return TGridColumn::make(QLatin1String(field), title, width);
    };
    // When values are given, item i is shown for stored value i; for example, TBL_ORIENT 1 is
    // shown as "Вертикална", and CRIT_EXP ".+" as "Има стойност".
    auto pick = [](TGridColumn c, const QStringList& items, const QStringList& values = {}) {
        c.kind = TGridColumn::Kind::PickList;
        c.pickItems = items;
        c.pickValues = values;
        return c;
    };
    TGridColumn active = column("TBL_ACTIVE", QStringLiteral("А"), 28);
    active.kind = TGridColumn::Kind::CheckBox;
    // GENERATED is read-only here because it is set by the table-creation path and cleared by the
    // drop statements, not typed in.
    TGridColumn created = column("GENERATED", QStringLiteral("С"), 28);
    created.kind = TGridColumn::Kind::CheckBox;
    created.readOnly = true;
    gridTables->SetColumns({
        active,
        column("TBL_NAME", QStringLiteral("Наименование"), 160),
        pick(column("SHEET_NAME", QStringLiteral("Лист(Sheet)"), 120), m_shownSheetNames),
        pick(column("TBL_ORIENT", QStringLiteral("Ориентация"), 95),
             {QStringLiteral("Хоризонтална"), QStringLiteral("Вертикална")}, {QStringLiteral("0"), QStringLiteral("1")}),
        column("CRIT_CELL", QStringLiteral("Критерии|Колона"), 60),
        pick(column("CRIT_EXP", QStringLiteral("Критерии|Стойност"), 95),
             {QStringLiteral("Има стойност"), QStringLiteral("Всички записи")}, {QStringLiteral(".+"), QStringLiteral("*")}),
        column("TBL_BEGIN", QStringLiteral("Обработка|Начало"), 65),
        column("TBL_END", QStringLiteral("Обработка|Край"), 65),
        pick(column("SHEET_SPR_NAME", QStringLiteral("Справка|Sheet"), 100), m_shownSheetNames),
        column("SHEET_SPR_BEGIN", QStringLiteral("Справка|Начало"), 65),
        column("DIV_INFO_COL", QStringLiteral("Колона за име на поделение"), 178),
        created,
    });
}

void TFuTable::setStructColumns()
{
    TGridColumn type = TGridColumn::make(QStringLiteral("TS_TYPE"), QStringLiteral("Тип"), 130);
    type.kind = TGridColumn::Kind::PickList;
    // The picker lists ColumnTypes in their order, showing t.shown and storing t.key; the DDL
    // builder accepts only keys that ColumnTypeByKey recognises.
    for (const TColumnType& t : ColumnTypes()) {
        type.pickItems << t.shown;
        type.pickValues << t.key;
    }
    gridStruct->SetColumns({
        TGridColumn::make(QStringLiteral("TS_NAME"), QStringLiteral("Потребителско име"), 260),
        TGridColumn::make(QStringLiteral("TS_CELL"), QStringLiteral("Колона"), 70),
        type,
        TGridColumn::make(QStringLiteral("TS_SIZE"), QStringLiteral("Дължина"), 80),
        TGridColumn::make(QStringLiteral("TS_SCALE"), QStringLiteral("Точност"), 80),
    });
}

void TFuTable::SetupDataColumns()
{
    // A closed set shows nothing; its grid keeps the columns until the next
    // table's rows are shown.
    if (m_editor->DataColumns().isEmpty())
        return;
    try {
        QVector<TGridColumn> columns;
        // Each column is the field TBL_<cell>, captioned with its cell number and 150 wide; for
        // example, cell 4 gives field TBL_4 with header "4".
        for (const TTableColumn& c : m_editor->DataColumns()) {
            TGridColumn column = TGridColumn::make(QStringLiteral("TBL_") + QString::number(c.cell),
                                                   QString::number(c.cell), 150);
            // Only INTEGER and NUMERIC columns get a summed footer.
            if (c.type == QLatin1String("INTEGER") || c.type == QLatin1String("NUMERIC"))
                column.footer = TGridColumn::Footer::Sum;
            columns.append(column);
        }
        gridData->SetColumns(columns);
        // The grid follows the set; a set with no modify statement, such as the all-records view,
        // cannot modify and leaves the grid read-only.
        gridData->SetReadOnly(!m_editor->Data()->CanModify());
        gridData->View()->setTextElideMode(Qt::ElideRight);
    } catch (const std::exception&) {
        ShowError(UserTableData::ViewError());
    }
}

void TFuTable::LoadDivisionsForTable()
{
    run([this] {
        // Both pickers are cleared before loading, so a failure in LoadDivisions leaves them
        // empty.
        cbDivision->clear();
        cbPeriod->clear();
        cbPeriod->setPlaceholderText(UserTableData::Choose());
        const QVector<TDivisionWithRows>& divisions = m_editor->LoadDivisions();
        // With no current table (tblId 0), the method stops once the pickers are cleared.
        if (m_editor->CurrentTable().tblId == 0)
            return;
        // No stored rows: the division picker says "Няма информация" and the period picker shows
        // no placeholder text.
        if (divisions.isEmpty()) {
            cbDivision->setPlaceholderText(UserTableData::NoInformation());
            cbPeriod->setPlaceholderText(QString());
            return;
        }
        cbDivision->setPlaceholderText(UserTableData::Choose());
        // Each item carries its divId, which divisionChosen reads back.
        for (const TDivisionWithRows& d : divisions)
            cbDivision->addItem(d.Caption(), d.divId);
        // No division is preselected, so the user must choose one, and that choice loads the
        // periods.
        cbDivision->setCurrentIndex(-1);
    });
}

void TFuTable::divisionChosen(int index)
{
    // A negative index means nothing is chosen, so there is nothing to load.
    if (index < 0)
        return;
    run([this, index] {
        cbPeriod->clear();
        // Each period item carries its periodId as item data.
        for (const TPeriodWithRows& p : m_editor->LoadPeriods(cbDivision->itemData(index).toLongLong()))
            cbPeriod->addItem(p.name, p.periodId);
        cbPeriod->setCurrentIndex(-1);
    });
}

void TFuTable::ShowRows()
{
    // The check box's state is passed to ShowData as the all-records flag.
    run([this] { m_editor->ShowData(cbAllRecords->isChecked()); });
}

void TFuTable::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Later shows, for example after a hide, do not open the editor again.
    if (m_opened)
        return;
    m_opened = true;
    // Runs after the base show event, so the window is already on screen when an error box
    // appears.
    run([this] { m_editor->Open(); });
}

void TFuTable::run(const std::function<void()>& action)
{
    try {
        // Only std::exception is caught; its what() text is decoded as UTF-8.
        action();
    } catch (const std::exception& error) {
        ShowError(QString::fromUtf8(error.what()));
    }
}

void TFuTable::ShowError(const QString& text)
{
    ShowErrorBox(this, text);
}

void TFuTable::focusChanged(QWidget* old, QWidget* now)
{
    for (TDataGrid* grid : {gridTables, gridReports}) {
        // A post happens when focus moves from inside one of the two grids to outside it while the
        // table set is editing; for example, moving from the table grid to the report grid posts
        // the edit, and so does leaving the report grid.
        if (isInside(old, grid) && !isInside(now, grid) && m_editor->Tables()->IsEditing())
            run([this] { m_editor->Tables()->Post(); });
    }
}

void TFuTable::save()
{
    // Not routed through run, because accept must be skipped when saving fails; the window then
    // stays open with the error shown.
    try {
        m_editor->Save();
    } catch (const std::exception& error) {
        ShowError(QString::fromUtf8(error.what()));
        return;
    }
    accept();
}

void TFuTable::discard()
{
    // reject follows even if Discard threw, after its error box has been shown.
    run([this] { m_editor->Discard(); });
    reject();
}

} // namespace nolt
