/*
 * TDataGrid shows a TDataSet in a QTableView through a TDataSetModel, with a header that holds
 * filter editors, an optional footer, a row-indicator header and a delegate that tints the current
 * row. Edits, sorting and filtering go to the data set. The view's current index and the data
 * set's current row are kept in step in both directions, and m_syncing stops the grid's own moves
 * from echoing back. Most commands return early until SetDataSet has made a model. Context-menu
 * actions give cut, copy, paste, delete, select all, find and print, and the column layout can be
 * saved to and restored from settings storage.
 */
#include "ui/datagrid.h"

#include "appcore/settingsstorage.h"
#include "ui/dataset.h"
#include "ui/datasetmodel.h"
#include "ui/errorbox.h"
#include "ui/griddelegate.h"
#include "ui/gridfooter.h"
#include "ui/gridheader.h"
#include "ui/gridprinter.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <set>

namespace nolt {

namespace {

// Row indicator in the vertical header: the current row, a row being edited
// or inserted.
class IndicatorHeader : public QHeaderView {
public:
    explicit IndicatorHeader(QWidget* parent) : QHeaderView(Qt::Vertical, parent)
    {
        setSectionResizeMode(QHeaderView::Fixed);
        setFixedWidth(16);
    }
    // Set by SetDataSet; while it is null only the plain section is painted.
    TDataSet* dataSet = nullptr;

protected:
    // The standard section is drawn first. A mark is added only on the data set's current row: "*"
    // while inserting, "I" while editing, "▶" otherwise.
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override
    {
        QStyleOptionHeader opt;
        initStyleOption(&opt);
        opt.rect = rect;
        opt.section = logicalIndex;
        style()->drawControl(QStyle::CE_HeaderSection, &opt, painter, this);
        if (!dataSet || logicalIndex != dataSet->CurrentRow())
            return;
        QString mark = QStringLiteral("▶");
        if (dataSet->State() == TDataSetState::Insert)
            mark = QStringLiteral("*");
        else if (dataSet->State() == TDataSetState::Edit)
            mark = QStringLiteral("I");
        painter->drawText(rect, Qt::AlignCenter, mark);
    }
};

// Paints the current row with a light highlight so it stands out even when
// the focus is elsewhere.
class CurrentRowDelegate : public TGridDelegate {
public:
    using TGridDelegate::TGridDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
        // Selected cells keep the selection colour. The base delegate then paints the content over
        // the tint.
        if (view && view->currentIndex().row() == index.row() && !(option.state & QStyle::State_Selected))
            painter->fillRect(option.rect, QColor(220, 232, 252));
        TGridDelegate::paint(painter, option, index);
    }
};

} // namespace

TDataGrid::TDataGrid(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_view = new QTableView(this);
    m_header = new TGridHeader(m_view);
    m_view->setHorizontalHeader(m_header);
    auto* indicator = new IndicatorHeader(m_view);
    m_view->setVerticalHeader(indicator);
    // The row height follows the font: its line height plus 6 pixels.
    m_view->verticalHeader()->setDefaultSectionSize(m_view->fontMetrics().height() + 6);
    m_view->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                            | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    m_view->setContextMenuPolicy(Qt::ActionsContextMenu);
    // The filter lets Return and Enter move across columns; see eventFilter.
    m_view->installEventFilter(this);
    layout->addWidget(m_view);
    m_footer = new TGridFooter(m_view, this);
    m_footer->setVisible(false);
    layout->addWidget(m_footer);

    // The filter editors sit inside the header, so they must be moved when the view scrolls
    // sideways.
    connect(m_view->horizontalScrollBar(), &QScrollBar::valueChanged, m_header,
            &TGridHeader::LayoutFilterEditors);
    connect(m_header, &TGridHeader::filterSubmitted, this, [this] { ApplyFilter(); });
    // A click on a column title sorts by that column. With Ctrl held, the column joins the
    // existing sort order instead of replacing it.
    connect(m_header, &QHeaderView::sectionClicked, this, [this](int column) {
        SortByColumn(column, QApplication::keyboardModifiers() & Qt::ControlModifier);
    });

    // Commands of the context menu, with their usual keys.
    const auto addCommand = [this](const QString& text, QKeySequence key, auto slot) {
        auto* a = new QAction(text, m_view);
        a->setShortcut(key);
        // The shortcut acts only while the view or one of its children has focus, so a grid's keys
        // do nothing while another widget is focused.
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        connect(a, &QAction::triggered, this, slot);
        m_view->addAction(a);
    };
    addCommand(QStringLiteral("Изрязване"), QKeySequence::Cut, &TDataGrid::Cut);
    addCommand(QStringLiteral("Копиране"), QKeySequence::Copy, &TDataGrid::Copy);
    addCommand(QStringLiteral("Поставяне"), QKeySequence::Paste, &TDataGrid::Paste);
    addCommand(QStringLiteral("Изтриване"), QKeySequence::Delete, &TDataGrid::DeleteCells);
    addCommand(QStringLiteral("Маркиране на всички"), QKeySequence::SelectAll, &TDataGrid::SelectAllCells);
    addCommand(QStringLiteral("Търсене..."), QKeySequence::Find, &TDataGrid::FindDialog);
    addCommand(QStringLiteral("Печат..."), QKeySequence::Print, &TDataGrid::PrintPreview);
}

// Builds a new model and delegate for the data set and wires the view, the headers and the footer
// to them.
void TDataGrid::SetDataSet(TDataSet* dataSet)
{
    m_dataSet = dataSet;
    m_model = new TDataSetModel(dataSet, this);
    // Columns given earlier through SetColumns are applied to the new model.
    m_model->SetColumns(m_columns);
    m_view->setModel(m_model);
    m_delegate = new CurrentRowDelegate(m_model, m_view);
    m_view->setItemDelegate(m_delegate);
    // The vertical header is the IndicatorHeader installed by the constructor, so the cast holds.
    static_cast<IndicatorHeader*>(m_view->verticalHeader())->dataSet = dataSet;
    m_header->SetDataModel(m_model);
    m_footer->SetDataModel(m_model);

    connect(m_model, &TDataSetModel::errorOccurred, this, &TDataGrid::ShowError);
    connect(m_delegate, &TGridDelegate::editButtonClicked, this,
            [this](const QModelIndex& index) { emit editButtonClicked(index.column()); });
    // A reset (reopen, sort) must not lose the user's column widths and order.
    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this,
            [this] { m_headerState = m_header->saveState(); });
    // Restoring is skipped when nothing was saved; SetColumns clears the saved state because it
    // belongs to the old columns. The view is then moved to the data set's current row, since a
    // reset leaves the view without a current index.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        if (!m_headerState.isEmpty())
            m_header->restoreState(m_headerState);
        m_header->LayoutFilterEditors();
        syncCurrentFromDataSet(m_dataSet->CurrentRow());
    });
    // setModel gives the view a new selection model, so this connection has to follow setModel.
    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { syncCurrentFromView(current.row()); });
    // Row changes made by the data set itself reach the view through this connection.
    connect(dataSet, &TDataSet::currentRowChanged, this, &TDataGrid::syncCurrentFromDataSet);
    connect(dataSet, &TDataSet::stateChanged, this, [this] { updateVerticalHeader(); });
    applyColumnGeometry();
}

// Before SetDataSet the columns are only stored. Afterwards the model, the widths, the visibility
// and the filter editors are rebuilt at once. The saved header state is dropped in both cases,
// since its sections describe the old column set.
void TDataGrid::SetColumns(const QVector<TGridColumn>& columns)
{
    m_columns = columns;
    m_headerState.clear();
    if (m_model) {
        m_model->SetColumns(columns);
        m_headerState.clear();
        applyColumnGeometry();
        m_header->RebuildFilterEditors();
    }
}

void TDataGrid::applyColumnGeometry()
{
    if (!m_model)
        return;
    // Column c of m_columns is section c of the view, so the widths and visibility are applied by
    // index.
    for (int c = 0; c < m_columns.size(); ++c) {
        m_view->setColumnWidth(c, m_columns[c].width);
        m_view->setColumnHidden(c, !m_columns[c].visible);
    }
    m_header->LayoutFilterEditors();
}

int TDataGrid::ColumnOfField(const QString& field) const
{
    // Returns -1 while no data set has been set.
    return m_model ? m_model->ColumnOfField(field) : -1;
}

void TDataGrid::SetFilterRowVisible(bool visible)
{
    m_header->SetFilterRowVisible(visible);
}

void TDataGrid::SetFooterVisible(bool visible)
{
    m_footer->setVisible(visible);
}

void TDataGrid::SetMultiSelect(bool on)
{
    // Extended selection lets Copy, Cut and DeleteCells act on several cells at once.
    m_view->setSelectionMode(on ? QAbstractItemView::ExtendedSelection
                                : QAbstractItemView::SingleSelection);
}

void TDataGrid::SetReadOnly(bool on)
{
    // Read-only mode turns off every edit trigger. Through m_readOnly it also makes Cut, Paste and
    // DeleteCells change nothing.
    m_readOnly = on;
    m_view->setEditTriggers(on ? QAbstractItemView::NoEditTriggers
                               : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                     | QAbstractItemView::AnyKeyPressed
                                     | QAbstractItemView::SelectedClicked);
}

void TDataGrid::ShowError(const QString& text)
{
    ShowErrorBox(this, text);
}

// ---- Current row ----------------------------------------------------------------------

void TDataGrid::syncCurrentFromView(int row)
{
    // Returns at once while syncCurrentFromDataSet is moving the view, before a data set exists,
    // for no row, or when the row is already current, so the two sync methods never call each
    // other in a loop.
    if (m_syncing || !m_dataSet || row < 0 || row == m_dataSet->CurrentRow())
        return;
    try {
        m_dataSet->SetCurrentRow(row);
    } catch (const std::exception& e) {
        // The row being edited could not be posted: stay on it.
        QMetaObject::invokeMethod(this, [this] { syncCurrentFromDataSet(m_dataSet->CurrentRow()); },
                                  Qt::QueuedConnection);
        // The move back is queued, so it runs after the view has finished the change that called
        // this slot.
        ShowError(QString::fromUtf8(e.what()));
    }
    updateVerticalHeader();
}

// Moves the view to the data set's row without feeding it back. m_syncing stays set while the
// index changes, so syncCurrentFromView returns at once.
void TDataGrid::syncCurrentFromDataSet(int row)
{
    if (!m_model || m_syncing)
        return;
    m_syncing = true;
    const QModelIndex current = m_view->currentIndex();
    if (row < 0) {
        m_view->selectionModel()->clearCurrentIndex();
    } else if (current.row() != row) {
        // The current column is kept when there is one. Otherwise the first visible column is
        // taken, stopping at the last column. Example: three columns with 0 and 1 hidden and no
        // current cell give column 2.
        int column = current.isValid() ? current.column() : 0;
        while (column < m_model->columnCount() - 1 && m_view->isColumnHidden(column))
            ++column;
        m_view->setCurrentIndex(m_model->index(row, column));
    }
    m_syncing = false;
    updateVerticalHeader();
    // The viewport is repainted so the tint moves to the new current row.
    m_view->viewport()->update();
}

void TDataGrid::updateVerticalHeader()
{
    // Only the indicator header is repainted, since its marks depend on the data set's state and
    // current row.
    m_view->verticalHeader()->viewport()->update();
}

// ---- Filter row ------------------------------------------------------------------------

void TDataGrid::SetFilterText(int column, const QString& text)
{
    m_header->SetFilterText(column, text);
}

QString TDataGrid::FilterText(int column) const
{
    return m_header->FilterText(column);
}

// Builds one filter per column that has filter text, combines them into a clause, and reopens the
// data set under it. Post runs first, so a pending edit is saved, or its error shown, before the
// close. Any failure is shown and returns false.
bool TDataGrid::ApplyFilter()
{
    if (!m_dataSet || !m_model)
        return false;
    try {
        QVector<TColumnFilter> filters;
        for (int c = 0; c < m_model->columnCount(); ++c) {
            const QString text = m_header->FilterText(c);
            if (!text.isEmpty())
                filters.append(m_model->FilterFor(c, text));
        }
        const TFilterClause clause = BuildFilterClause(filters);
        m_dataSet->Post();
        m_dataSet->SetFilter(clause);
        m_dataSet->Close();
        m_dataSet->Open();
        return true;
    } catch (const std::exception& e) {
        ShowError(QString::fromUtf8(e.what()));
        return false;
    }
}

// ---- Commands ----------------------------------------------------------------------------

void TDataGrid::SortByColumn(int column, bool add)
{
    // Sorting needs an active data set. Columns without a field (FieldOf below zero) are ignored.
    if (!m_dataSet || !m_dataSet->IsActive())
        return;
    const int field = m_model->FieldOf(column);
    if (field < 0)
        return;
    // Without add, the new order holds only this column; with add, it extends the current order.
    QVector<QPair<int, Qt::SortOrder>> order = add ? m_dataSet->SortOrder()
                                                   : QVector<QPair<int, Qt::SortOrder>>{};
    Qt::SortOrder direction = Qt::AscendingOrder;
    // The direction flips when the field is already sorted, so repeated clicks alternate; a new
    // field starts ascending. Example: with order [(2, asc)], a click on field 2 gives [(2,
    // desc)], and a Ctrl-click on field 5 gives [(2, asc), (5, asc)].
    const auto previous = m_dataSet->SortOrder();
    for (const auto& [f, d] : previous)
        if (f == field)
            direction = d == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    // The field is removed and then appended, so a Ctrl-click on an already sorted field moves it
    // to the end of the order.
    order.erase(std::remove_if(order.begin(), order.end(), [&](const auto& p) { return p.first == field; }),
                order.end());
    order.append({field, direction});
    try {
        m_dataSet->Sort(order);
        m_header->setSortIndicatorShown(true);
        // The indicator marks only the column just clicked, even when several are sorted.
        m_header->setSortIndicator(column, direction);
    } catch (const std::exception& e) {
        ShowError(QString::fromUtf8(e.what()));
    }
}

// Searches the current column's display text, ignoring case. It starts at the row after the
// current one, wraps to the top, and checks the current row last. Example: with 5 rows loaded and
// row 3 current, it tries rows 4, 0, 1, 2, 3 and then stops.
bool TDataGrid::Find(const QString& text)
{
    if (!m_dataSet || !m_dataSet->IsActive() || text.isEmpty())
        return false;
    const QModelIndex current = m_view->currentIndex();
    const int column = current.isValid() ? current.column() : 0;
    // With no current row (-1) the search starts from 0, so row 1 is tried first and row 0 last.
    const int start = std::max(0, m_dataSet->CurrentRow());
    try {
        for (int step = 1;; ++step) {
            int row = start + step;
            // More records are fetched only when the index passes the loaded end. count is read
            // afterwards, so the wrap uses the grown total.
            if (row >= m_dataSet->RecordCount() && m_dataSet->CanFetchMore())
                m_dataSet->FetchMore();
            const int count = m_dataSet->RecordCount();
            if (count == 0 || step > count)
                return false;
            row %= count;
            if (m_model->DisplayText(row, column).contains(text, Qt::CaseInsensitive)) {
                // The data set moves first. When the view follows, syncCurrentFromView finds the
                // row already current and does nothing.
                m_dataSet->SetCurrentRow(row);
                m_view->setCurrentIndex(m_model->index(row, column));
                return true;
            }
        }
    } catch (const std::exception& e) {
        ShowError(QString::fromUtf8(e.what()));
    }
    return false;
}

void TDataGrid::FindDialog()
{
    bool ok = false;
    const QString text = QInputDialog::getText(this, QStringLiteral("Търсене"), QStringLiteral("Текст:"),
                                               QLineEdit::Normal, QString(), &ok);
    // A cancelled or empty entry does nothing. A search that finds nothing tells the user which
    // text was looked for.
    if (ok && !text.isEmpty() && !Find(text))
        QMessageBox::information(this, QStringLiteral("Търсене"),
                                 QStringLiteral("Не е намерено: ") + text);
}

// Builds tab-separated text with one line per row that has a selected cell and one cell per
// visible selected column, in screen order. When nothing is selected, the current cell alone is
// used.
QString TDataGrid::selectionText() const
{
    QModelIndexList indexes = m_view->selectionModel()->selectedIndexes();
    if (indexes.isEmpty() && m_view->currentIndex().isValid())
        indexes << m_view->currentIndex();
    if (indexes.isEmpty())
        return {};
    std::set<int> rows;
    std::set<int> visualColumns;
    for (const QModelIndex& i : indexes) {
        rows.insert(i.row());
        // Hidden columns are left out. Columns are gathered by visual index, so the text follows
        // the order the user sees.
        if (!m_view->isColumnHidden(i.column()))
            visualColumns.insert(m_header->visualIndex(i.column()));
    }
    QStringList lines;
    for (int r : rows) {
        QStringList cells;
        for (int v : visualColumns) {
            const int c = m_header->logicalIndex(v);
            const QModelIndex index = m_model->index(r, c);
            // A ragged selection becomes a rectangle with blanks. Example: selecting (row 0,
            // column B) and (row 1, column C) gives the lines "b0<tab>" and "<tab>c1".
            if (!m_view->selectionModel()->isSelected(index) && index != m_view->currentIndex()
                && indexes.size() > 1) {
                cells << QString();
                continue;
            }
            // Check boxes copy as 1 or 0, which Paste reads back as checked or unchecked.
            if (m_model->Column(c).kind == TGridColumn::Kind::CheckBox)
                cells << (index.data(Qt::CheckStateRole).toInt() == Qt::Checked ? QStringLiteral("1")
                                                                                 : QStringLiteral("0"));
            else
                cells << m_model->DisplayText(r, c);
        }
        lines << cells.join(QLatin1Char('\t'));
    }
    return lines.join(QLatin1Char('\n'));
}

void TDataGrid::Copy()
{
    QApplication::clipboard()->setText(selectionText());
}

void TDataGrid::Cut()
{
    Copy();
    // DeleteCells returns early on a read-only grid, so Cut then only copies.
    DeleteCells();
}

void TDataGrid::DeleteCells()
{
    if (m_readOnly || !m_model)
        return;
    QModelIndexList indexes = m_view->selectionModel()->selectedIndexes();
    if (indexes.isEmpty() && m_view->currentIndex().isValid())
        indexes << m_view->currentIndex();
    // Sorting puts the cells in row-then-column order. A refused write therefore leaves the
    // earlier cells cleared and the later ones untouched.
    std::sort(indexes.begin(), indexes.end());
    for (const QModelIndex& i : indexes) {
        // Cells that cannot be edited are skipped. Each other cell is cleared by writing an empty
        // string.
        if (!(i.flags() & Qt::ItemIsEditable))
            continue;
        if (!m_model->setData(i, QString(), Qt::EditRole))
            return;   // the model has reported why
    }
}

// Pastes the clipboard text with its top-left at the current cell, following the visual column
// order. Rows past the model's rowCount and cells past the last section are dropped.
void TDataGrid::Paste()
{
    if (m_readOnly || !m_model || !m_view->currentIndex().isValid())
        return;
    QString text = QApplication::clipboard()->text();
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // A single trailing line break is removed, so text that ends in one does not paste an empty
    // extra row.
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    const QStringList lines = text.split(QLatin1Char('\n'));
    const QModelIndex start = m_view->currentIndex();
    const int firstVisual = m_header->visualIndex(start.column());
    for (int l = 0; l < lines.size(); ++l) {
        const int row = start.row() + l;
        if (row >= m_model->rowCount())
            break;
        const QStringList cells = lines[l].split(QLatin1Char('\t'));
        for (int k = 0; k < cells.size(); ++k) {
            // Example: with the current cell at visual column 2 of 4, a line of three cells has
            // its third cell land on visual 4, so that cell is dropped.
            const int visual = firstVisual + k;
            if (visual >= m_header->count())
                break;
            const QModelIndex index = m_model->index(row, m_header->logicalIndex(visual));
            bool ok = true;
            // Checkable cells take "1" as checked and any other text as unchecked. Cells that are
            // neither checkable nor editable are skipped, and the first refused write ends the
            // paste.
            if (index.flags() & Qt::ItemIsUserCheckable)
                ok = m_model->setData(index, cells[k].trimmed() == QLatin1String("1") ? Qt::Checked
                                                                                      : Qt::Unchecked,
                                      Qt::CheckStateRole);
            else if (index.flags() & Qt::ItemIsEditable)
                ok = m_model->setData(index, cells[k], Qt::EditRole);
            if (!ok)
                return;
        }
    }
}

void TDataGrid::SelectAllCells()
{
    m_view->selectAll();
}

void TDataGrid::PrintPreview()
{
    try {
        // When no print title is set, the window's title is used.
        TGridPrinter printer(m_view, m_model, m_printTitle.isEmpty() ? window()->windowTitle() : m_printTitle);
        printer.Preview(this);
    } catch (const std::exception& e) {
        ShowError(QString::fromUtf8(e.what()));
    }
}

// ---- Layout ------------------------------------------------------------------------------

void TDataGrid::SaveLayout(TSettingsStorage& storage, const QString& path) const
{
    // The header state (sizes, order, hidden sections, sort indicator) is stored as Base64 text
    // under a key built from path and "GridLayout".
    storage.WriteString(StoragePath(path, QStringLiteral("GridLayout")),
                        QString::fromLatin1(m_header->saveState().toBase64()));
}

void TDataGrid::RestoreLayout(const TSettingsStorage& storage, const QString& path)
{
    const QString state = storage.ReadString(StoragePath(path, QStringLiteral("GridLayout")));
    // Restoring is skipped for an empty value or a header with no sections yet. The filter editors
    // are laid out again in every case.
    if (!state.isEmpty() && m_header->count() > 0)
        m_header->restoreState(QByteArray::fromBase64(state.toLatin1()));
    m_header->LayoutFilterEditors();
}

// ---- Keys ---------------------------------------------------------------------------------

bool TDataGrid::eventFilter(QObject* watched, QEvent* event)
{
    // Only with m_enterMoves set and a model present does Return or Enter move the current cell to
    // the next visible column of the same row, in screen order.
    if (watched == m_view && event->type() == QEvent::KeyPress && m_enterMoves && m_model) {
        auto* key = static_cast<QKeyEvent*>(event);
        // While a cell is edited the keys go to its editor, not to the view.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            const QModelIndex current = m_view->currentIndex();
            if (current.isValid()) {
                int visual = m_header->visualIndex(current.column()) + 1;
                // Example: with visual columns 0 to 3, column 2 hidden and the current cell at 1,
                // the cell moves to 3.
                while (visual < m_header->count() && m_header->isSectionHidden(m_header->logicalIndex(visual)))
                    ++visual;
                if (visual < m_header->count())
                    m_view->setCurrentIndex(m_model->index(current.row(), m_header->logicalIndex(visual)));
                // The key is used even at the last visible column, where the cell stays. Other
                // keys go on to the view as usual.
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace nolt
