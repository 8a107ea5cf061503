/*
 * Edits the database list through m_editor, with a table of entries on the left and, for the
 * selected entry, connection, parameter and operation controls on the right. Edits in the widgets
 * go straight into m_editor.Fields(), guarded by m_showing so that ShowFields' own writes to the
 * widgets are not stored back. A selection change runs m_editor.Select, then ShowFields, then
 * UpdateEnabled. List actions change m_editor and rebuild the table with FillRows, which blocks
 * signals, so callers call SelectionChanged themselves when the fields must follow. Backup and
 * Restore store the current entry first, then open their dialogs on it with the shared login
 * prompt.
 */
#include "connection/propframedatabases.h"

#include "connection/databaselist.h"
#include "connection/drubackupdialog.h"
#include "connection/drurestoredialog.h"
#include "ui/errorbox.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace nolt {

namespace {

// Remote entries get the network drive icon; any other type gets the local drive icon.
QIcon ConnectionIcon(const QWidget* widget, TConnectionType type)
{
    return widget->style()->standardIcon(type == TConnectionType::Remote ? QStyle::SP_DriveNetIcon
                                                                        : QStyle::SP_DriveHDIcon);
}

// The tooltip and status tip repeat the action's text, so a toolbar button shows its text on
// hover.
QAction* MakeAction(QWidget* parent, const QString& text, QStyle::StandardPixmap icon)
{
    auto* action = new QAction(parent->style()->standardIcon(icon), text, parent);
    action->setToolTip(text);
    action->setStatusTip(text);
    return action;
}

} // namespace

TPropFrameDatabases::TPropFrameDatabases(TDatabaseList& list, QWidget* parent)
    : QWidget(parent)
    , m_editor(list)
{
    setObjectName(QStringLiteral("PropFrameDatabases"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    // The list keeps its width when the right-hand area is hidden.
    QWidget* left = BuildLeft();
    left->setFixedWidth(240);
    layout->addWidget(left);
    layout->addWidget(BuildRight(), 1);
    layout->addStretch(0);
    // FillRows selects the editor's current row with signals blocked, so SelectionChanged is
    // called here to show that row's fields and set which controls are enabled.
    FillRows();
    SelectionChanged();
}

QWidget* TPropFrameDatabases::BuildLeft()
{
    auto* left = new QWidget(this);
    auto* layout = new QVBoxLayout(left);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);

    tbList = new QToolBar(left);
    tbList->setIconSize(QSize(16, 16));
    // The actions are parented to the frame because the toolbar and the context menu share them.
    acAdd = MakeAction(this, QStringLiteral("Добавяне"), QStyle::SP_FileDialogNewFolder);
    acRemove = MakeAction(this, QStringLiteral("Премахване"), QStyle::SP_TrashIcon);
    acRename = MakeAction(this, QStringLiteral("Преименуване"), QStyle::SP_FileDialogDetailedView);
    acClone = MakeAction(this, QStringLiteral("Клониране"), QStyle::SP_FileDialogContentsView);
    tbList->addAction(acAdd);
    tbList->addAction(acRemove);
    tbList->addAction(acRename);
    tbList->addSeparator();
    tbList->addAction(acClone);
    layout->addWidget(tbList);

    lvDatabases = new QTableWidget(0, 1, left);
    lvDatabases->setObjectName(QStringLiteral("lvDatabases"));
    lvDatabases->setHorizontalHeaderLabels({QStringLiteral("Бази данни")});
    lvDatabases->horizontalHeader()->setStretchLastSection(true);
    lvDatabases->verticalHeader()->hide();
    lvDatabases->setShowGrid(true);
    lvDatabases->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvDatabases->setSelectionMode(QAbstractItemView::SingleSelection);
    // A cell is renamed in place on the edit key or on a click on an already selected row;
    // RowRenamed picks up the result through itemChanged.
    lvDatabases->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    lvDatabases->setContextMenuPolicy(Qt::CustomContextMenu);
    // The selection stays visible when the list loses the focus.
    QPalette palette = lvDatabases->palette();
    palette.setColor(QPalette::Inactive, QPalette::Highlight, palette.color(QPalette::Active, QPalette::Highlight));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     palette.color(QPalette::Active, QPalette::HighlightedText));
    lvDatabases->setPalette(palette);
    layout->addWidget(lvDatabases, 1);

    pmList = new QMenu(this);
    pmList->addAction(acAdd);
    pmList->addAction(acRemove);
    pmList->addSeparator();
    pmList->addAction(acClone);

    connect(acAdd, &QAction::triggered, this, &TPropFrameDatabases::AddDatabase);
    connect(acRemove, &QAction::triggered, this, &TPropFrameDatabases::RemoveDatabase);
    connect(acRename, &QAction::triggered, this, &TPropFrameDatabases::RenameDatabase);
    connect(acClone, &QAction::triggered, this, &TPropFrameDatabases::CloneDatabase);
    connect(lvDatabases, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { pmList->popup(lvDatabases->viewport()->mapToGlobal(pos)); });
    connect(lvDatabases->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TPropFrameDatabases::SelectionChanged);
    connect(lvDatabases, &QTableWidget::itemChanged, this,
            [this](QTableWidgetItem* item) { RowRenamed(item->row()); });
    return left;
}

QWidget* TPropFrameDatabases::BuildRight()
{
    pnlRight = new QWidget(this);
    pnlRight->setObjectName(QStringLiteral("pnlRight"));
    auto* layout = new QVBoxLayout(pnlRight);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* connection = new QGroupBox(QStringLiteral("Връзка"), pnlRight);
    auto* grid = new QGridLayout(connection);
    rbLocal = new QRadioButton(QStringLiteral("&Локална база данни"), connection);
    rbLocal->setObjectName(QStringLiteral("rbLocal"));
    rbLocal->setChecked(true);
    rbRemote = new QRadioButton(QStringLiteral("&Отдалечена база данни"), connection);
    rbRemote->setObjectName(QStringLiteral("rbRemote"));
    grid->addWidget(rbLocal, 0, 0, 1, 2);
    grid->addWidget(rbRemote, 0, 2, 1, 2);
    lServer = new QLabel(QStringLiteral("&Сървър"), connection);
    eServer = new QLineEdit(connection);
    eServer->setObjectName(QStringLiteral("eServer"));
    lServer->setBuddy(eServer);
    lProtocol = new QLabel(QStringLiteral("&Протокол"), connection);
    cbProtocol = new QComboBox(connection);
    cbProtocol->setObjectName(QStringLiteral("cbProtocol"));
    // The combo index is cast to and from TProtocolType, so the names must follow the order of
    // that enum.
    cbProtocol->addItems(ProtocolNames());
    lProtocol->setBuddy(cbProtocol);
    grid->addWidget(lServer, 1, 0);
    grid->addWidget(eServer, 1, 1);
    grid->addWidget(lProtocol, 1, 2);
    grid->addWidget(cbProtocol, 1, 3);
    auto* lDatabase = new QLabel(QStringLiteral("&База данни"), connection);
    eDatabase = new QLineEdit(connection);
    eDatabase->setObjectName(QStringLiteral("eDatabase"));
    lDatabase->setBuddy(eDatabase);
    btnBrowse = new QPushButton(QStringLiteral("Избор"), connection);
    btnBrowse->setObjectName(QStringLiteral("btnBrowse"));
    grid->addWidget(lDatabase, 2, 0);
    grid->addWidget(eDatabase, 2, 1, 1, 2);
    grid->addWidget(btnBrowse, 2, 3);
    grid->setColumnStretch(1, 1);
    layout->addWidget(connection);

    auto* parameters = new QGroupBox(QStringLiteral("Параметри"), pnlRight);
    auto* paramsLayout = new QGridLayout(parameters);
    mParams = new QPlainTextEdit(parameters);
    mParams->setObjectName(QStringLiteral("mParams"));
    mParams->setLineWrapMode(QPlainTextEdit::NoWrap);
    mParams->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mParams->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* lCodePage = new QLabel(QStringLiteral("&Кодова таблица"), parameters);
    cbCodePage = new QComboBox(parameters);
    cbCodePage->setObjectName(QStringLiteral("cbCodePage"));
    cbCodePage->addItems(CodePageNames());
    // The filter sees this box lose focus, so a code page picked with the keyboard is applied as
    // well; see eventFilter.
    cbCodePage->installEventFilter(this);
    lCodePage->setBuddy(cbCodePage);
    paramsLayout->addWidget(mParams, 0, 0, 1, 2);
    paramsLayout->addWidget(lCodePage, 1, 0);
    paramsLayout->addWidget(cbCodePage, 1, 1);
    paramsLayout->setColumnStretch(1, 1);
    layout->addWidget(parameters, 1);

    auto* operations = new QGroupBox(QStringLiteral("Операции"), pnlRight);
    auto* buttons = new QHBoxLayout(operations);
    btnCreateDB = new QPushButton(QStringLiteral("Създа&ване на БД"), operations);
    btnCreateDB->setObjectName(QStringLiteral("btnCreateDB"));
    btnCreateDB->setToolTip(QStringLiteral("Нова празна база данни за локална връзка"));
    btnBackup = new QPushButton(QStringLiteral("&Архивиране"), operations);
    btnBackup->setObjectName(QStringLiteral("btnBackup"));
    btnRestore = new QPushButton(QStringLiteral("&Възстановяване"), operations);
    btnRestore->setObjectName(QStringLiteral("btnRestore"));
    buttons->addWidget(btnCreateDB);
    buttons->addWidget(btnBackup);
    buttons->addWidget(btnRestore);
    layout->addWidget(operations);

    connect(rbLocal, &QRadioButton::toggled, this, &TPropFrameDatabases::ConnectionTypeChosen);
    // Each field handler writes to the editor only for user changes, not for the updates that
    // ShowFields makes.
    connect(eServer, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!m_showing)
            m_editor.Fields().server = text;
    });
    connect(eDatabase, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!m_showing)
            m_editor.Fields().databaseName = text;
    });
    connect(cbProtocol, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Index -1, which an emptied box reports, is ignored so that no out-of-range protocol is
        // stored.
        if (!m_showing && index >= 0)
            m_editor.Fields().protocol = static_cast<TProtocolType>(index);
    });
    connect(mParams, &QPlainTextEdit::textChanged, this, &TPropFrameDatabases::ParamsEdited);
    // activated fires only on the user's choice, so the setCurrentIndex calls in ShowFields do not
    // apply a code page.
    connect(cbCodePage, &QComboBox::activated, this, &TPropFrameDatabases::CodePageChosen);
    connect(btnBrowse, &QPushButton::clicked, this, &TPropFrameDatabases::Browse);
    connect(btnCreateDB, &QPushButton::clicked, this, &TPropFrameDatabases::CreateDatabaseFile);
    connect(btnBackup, &QPushButton::clicked, this, &TPropFrameDatabases::Backup);
    connect(btnRestore, &QPushButton::clicked, this, &TPropFrameDatabases::Restore);
    return pnlRight;
}

bool TPropFrameDatabases::eventFilter(QObject* watched, QEvent* event)
{
    // Leaving the box applies the code page it shows; CodePageChosen returns early while fields
    // are being shown or when there is no entry.
    if (watched == cbCodePage && event->type() == QEvent::FocusOut)
        CodePageChosen();
    // The event is passed on, so the box still handles its own focus loss.
    return QWidget::eventFilter(watched, event);
}

void TPropFrameDatabases::FillRows()
{
    // Both the table's signals and its selection model's are blocked, so the rebuild triggers
    // neither RowRenamed nor SelectionChanged.
    const bool blocked = lvDatabases->blockSignals(true);
    const QSignalBlocker selection(lvDatabases->selectionModel());
    // setRowCount drops the items of rows beyond the count and adds empty rows; SetRow creates the
    // missing items.
    lvDatabases->setRowCount(m_editor.RowCount());
    for (int row = 0; row < m_editor.RowCount(); ++row)
        SetRow(row);
    lvDatabases->clearSelection();
    // The editor's current row is selected again after the rebuild; -1 leaves nothing selected.
    if (m_editor.CurrentRow() >= 0)
        lvDatabases->selectRow(m_editor.CurrentRow());
    // The earlier blocked state is restored rather than forced to false, so a caller that had
    // blocked signals keeps them blocked.
    lvDatabases->blockSignals(blocked);
    // The view hears nothing of the new selection while the selection model is blocked, so the
    // viewport is repainted here.
    lvDatabases->viewport()->update();
}

void TPropFrameDatabases::SetRow(int row)
{
    QTableWidgetItem* item = lvDatabases->item(row, 0);
    // Rows added by setRowCount have no item yet, so one is made the first time the row is set.
    if (!item) {
        item = new QTableWidgetItem;
        lvDatabases->setItem(row, 0, item);
    }
    const bool blocked = lvDatabases->blockSignals(true);
    item->setText(m_editor.RowCaption(row));
    item->setIcon(ConnectionIcon(this, m_editor.RowConnectionType(row)));
    // The hint's line breaks are CR LF; a tooltip wants plain LF.
    item->setToolTip(m_editor.RowHint(row).remove(QLatin1Char('\r')));
    lvDatabases->blockSignals(blocked);
}

int TPropFrameDatabases::SelectedRow() const
{
    const QModelIndexList rows = lvDatabases->selectionModel()->selectedRows();
    // With single selection the first selected row is the only one; -1 means nothing is selected.
    return rows.isEmpty() ? -1 : rows.first().row();
}

void TPropFrameDatabases::SelectionChanged()
{
    const int previous = m_editor.CurrentRow();
    m_editor.Select(SelectedRow());
    // The row left behind may show another type or path now.
    if (previous >= 0)
        SetRow(previous);
    // Updates are paused while the fields and visibility change, so the panel is repainted once.
    setUpdatesEnabled(false);
    ShowFields();
    UpdateEnabled();
    setUpdatesEnabled(true);
}

void TPropFrameDatabases::StoreCurrent()
{
    m_editor.StoreCurrent();
    if (m_editor.CurrentRow() >= 0)
        SetRow(m_editor.CurrentRow());
}

void TPropFrameDatabases::ShowFields()
{
    // m_showing stays true for every widget write below, so the textChanged, toggled and index
    // handlers leave m_editor.Fields() alone.
    m_showing = true;
    const TDatabaseFields& fields = m_editor.Fields();
    // An empty code page, or one missing from the names (findText gives -1), shows index 0.
    const int codePage = fields.codePage.isEmpty() ? 0 : cbCodePage->findText(fields.codePage);
    cbCodePage->setCurrentIndex(codePage < 0 ? 0 : codePage);
    mParams->setPlainText(fields.params.join(QLatin1Char('\n')));
    eServer->setText(fields.server);
    eDatabase->setText(fields.databaseName);
    (fields.connectionType == TConnectionType::Local ? rbLocal : rbRemote)->setChecked(true);
    cbProtocol->setCurrentIndex(static_cast<int>(fields.protocol));
    m_showing = false;
}

void TPropFrameDatabases::UpdateEnabled()
{
    // Without a current entry the right panel is hidden and disabled, and Remove, Rename and Clone
    // are disabled, leaving Add.
    const bool selected = m_editor.CurrentEntry() != nullptr;
    acRemove->setEnabled(selected);
    acRename->setEnabled(selected);
    acClone->setEnabled(selected);
    pnlRight->setVisible(selected);
    pnlRight->setEnabled(selected);
    // The editor decides which group is usable: Browse and Create for a local connection, Server
    // and Protocol for a remote one.
    const bool local = m_editor.LocalControlsEnabled();
    const bool remote = m_editor.RemoteControlsEnabled();
    btnBrowse->setEnabled(local);
    btnCreateDB->setEnabled(local);
    lServer->setEnabled(remote);
    eServer->setEnabled(remote);
    lProtocol->setEnabled(remote);
    cbProtocol->setEnabled(remote);
}

void TPropFrameDatabases::ParamsEdited()
{
    if (m_showing)
        return;
    // Each non-empty line becomes one parameter. For example, "a\n\nb" gives ["a","b"], so blank
    // lines are gone when ShowFields shows the text again.
    m_editor.Fields().params = mParams->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void TPropFrameDatabases::CodePageChosen()
{
    if (m_showing || !m_editor.CurrentEntry())
        return;
    // The editor applies the chosen code page to the fields, and the parameters are shown again
    // with m_showing set so that ParamsEdited does not store them back.
    m_editor.ChooseCodePage(cbCodePage->currentText());
    m_showing = true;
    mParams->setPlainText(m_editor.Fields().params.join(QLatin1Char('\n')));
    m_showing = false;
}

void TPropFrameDatabases::ConnectionTypeChosen()
{
    if (m_showing)
        return;
    // The slot is connected only to rbLocal, whose toggled fires both when it becomes checked and
    // when it becomes unchecked, so one slot covers both choices.
    m_editor.Fields().connectionType = rbLocal->isChecked() ? TConnectionType::Local : TConnectionType::Remote;
    UpdateEnabled();
}

void TPropFrameDatabases::Browse()
{
    QFileDialog dialog(this, QStringLiteral("Избор на база данни..."), eDatabase->text(),
                       QStringLiteral("Firebird бази данни (*.fdb);;Interbase бази данни (*.gdb);;"
                                      "Всички файлове (*)"));
    dialog.setDefaultSuffix(QStringLiteral("fdb"));
    // Only an existing file can be chosen. Its absolute path goes into the edit, whose textChanged
    // handler stores it.
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        eDatabase->setText(QFileInfo(dialog.selectedFiles().first()).absoluteFilePath());
}

void TPropFrameDatabases::AddDatabase()
{
    m_editor.AddRow();
    FillRows();
}

void TPropFrameDatabases::RemoveDatabase()
{
    const int row = SelectedRow();
    if (row < 0)
        return;
    // When m_askRemove is set it replaces the question box; the box itself starts on No.
    const bool yes = m_askRemove
        ? m_askRemove()
        : QMessageBox::question(this, QStringLiteral("Nolt"),
                                QStringLiteral("Желаете ли да изтриете връзката към базата данни?"),
                                QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
            == QMessageBox::Yes;
    if (!yes)
        return;
    m_editor.RemoveRow(row);
    FillRows();
    // Called here because FillRows blocks the selection signals; it shows the fields of the row
    // that is now current and updates the enabled states.
    SelectionChanged();
}

void TPropFrameDatabases::RenameDatabase()
{
    const int row = SelectedRow();
    // Opens the in-place editor on the row; the new name comes back through itemChanged to
    // RowRenamed.
    if (row >= 0)
        lvDatabases->editItem(lvDatabases->item(row, 0));
}

void TPropFrameDatabases::RowRenamed(int row)
{
    QTableWidgetItem* item = lvDatabases->item(row, 0);
    if (!item)
        return;
    // The editor gets the typed text. SetRow then writes the entry's caption back with signals
    // blocked, so this slot is not entered again.
    m_editor.RenameRow(row, item->text());
    // A refused name goes back to the one the entry has.
    SetRow(row);
}

void TPropFrameDatabases::CloneDatabase()
{
    const int row = SelectedRow();
    if (row < 0)
        return;
    m_editor.CloneRow(row);
    FillRows();
}

void TPropFrameDatabases::CreateDatabaseFile()
{
    if (!m_editor.LocalControlsEnabled())
        return;
    // The typed path is the target unless a chooser or the dialog below replaces it.
    QString path = eDatabase->text().trimmed();
    // When m_chooseNewDatabase is set it makes the whole choice, even over a typed path.
    if (m_chooseNewDatabase) {
        path = m_chooseNewDatabase();
    } else if (path.isEmpty() || QFileInfo::exists(path)) {
        QFileDialog dialog(this, QStringLiteral("Създаване на база данни"), path,
                           QStringLiteral("Firebird бази данни (*.fdb)"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(QStringLiteral("fdb"));
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return;
        path = QFileInfo(dialog.selectedFiles().first()).absoluteFilePath();
    }
    // An empty answer from the chooser ends here without creating anything.
    if (path.isEmpty())
        return;
    try {
        // The wait cursor is restored on both the success path and the failure path.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_editor.CreateLocalDatabase(path);
        QApplication::restoreOverrideCursor();
    } catch (const std::exception& e) {
        QApplication::restoreOverrideCursor();
        ShowErrorBox(this, e);
        return;
    }
    // ShowFields refreshes the widgets from the editor's fields, then StoreCurrent stores the
    // entry and redraws its row.
    ShowFields();
    StoreCurrent();
}

void TPropFrameDatabases::Backup()
{
    if (!m_editor.CurrentEntry())
        return;
    // The entry is stored before the dialog opens, so the dialog works on the edits shown on
    // screen.
    StoreCurrent();
    TDruBackupDialog dialog(*m_editor.CurrentEntry(), this);
    dialog.SetLoginPrompt(m_prompt);
    // Modal; the dialog closes itself after its run, and nothing is read back from it.
    dialog.exec();
}

void TPropFrameDatabases::Restore()
{
    if (!m_editor.CurrentEntry())
        return;
    // Same order as Backup: store the current entry, then open the restore dialog on it.
    StoreCurrent();
    TDruRestoreDialog dialog(*m_editor.CurrentEntry(), this);
    dialog.SetLoginPrompt(m_prompt);
    dialog.exec();
}

} // namespace nolt
