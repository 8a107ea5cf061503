/*
 * Shows the pivot's fields in four drag-and-drop lists: unused fields, filters, columns and rows.
 * SetFields fills the lists from a layout. After that, every insert, remove or move in a list
 * model calls ScheduleCheck, which defers EmitIfChanged to the event loop. EmitIfChanged compares
 * the three axis name lists with the last snapshot and emits axesChanged only when they differ.
 * Each item keeps the field's name in Qt::UserRole, so the shown caption and its filter mark never
 * leak into the names.
 */
#include "analysis/ui/pivotfieldpanel.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QTimer>

#include <algorithm>

namespace nolt {

namespace {

void AddField(QListWidget* list, const TPivotField& field, bool filtered)
{
    // A filtered field gets a trailing mark and italics. Its tooltip and UserRole hold the bare
    // name.
    auto* item = new QListWidgetItem(field.caption + (filtered ? QStringLiteral(" ▼") : QString()), list);
    item->setData(Qt::UserRole, field.name);
    item->setToolTip(field.name);
    if (filtered) {
        QFont font = item->font();
        font.setItalic(true);
        item->setFont(font);
    }
}

} // namespace

TPivotFieldPanel::TPivotFieldPanel(QWidget* parent)
    : QWidget(parent)
{
    m_fields = MakeList(QStringLiteral("lbFields"), false);
    m_filters = MakeList(QStringLiteral("lbFilters"), true);
    m_columns = MakeList(QStringLiteral("lbColumns"), true);
    m_rows = MakeList(QStringLiteral("lbRows"), true);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(4);
    grid->addWidget(new QLabel(QStringLiteral("Полета"), this), 0, 0);
    // The field list spans grid rows 1 to 3, beside the three axis lists.
    grid->addWidget(m_fields, 1, 0, 3, 1);
    const std::pair<const char*, QListWidget*> axes[] = {
        {"Филтри", m_filters}, {"Колони", m_columns}, {"Редове", m_rows}};
    int row = 1;
    for (const auto& [caption, list] : axes) {
        grid->addWidget(new QLabel(QString::fromUtf8(caption), this), row, 1);
        grid->addWidget(list, row, 2);
        ++row;
    }
    grid->setColumnStretch(2, 1);
    m_fields->setFixedWidth(190);
}

QListWidget* TPivotFieldPanel::MakeList(const QString& name, bool horizontal)
{
    auto* list = new QListWidget(this);
    list->setObjectName(name);
    // Drag-drop with MoveAction takes an item out of the list it was dragged from, so a field sits
    // in one list at a time after a drag.
    list->setDragDropMode(QAbstractItemView::DragDrop);
    list->setDefaultDropAction(Qt::MoveAction);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    if (horizontal) {
        list->setFlow(QListView::LeftToRight);
        list->setWrapping(true);
        list->setSpacing(2);
        // Two text lines tall, so the wrapped chips get a second row.
        list->setFixedHeight(fontMetrics().height() * 2 + 8);
        list->setStyleSheet(QStringLiteral("QListWidget::item { border: 1px solid #8a9bb0; border-radius: 3px; "
                                           "background: #e8eef6; padding: 1px 6px; }"));
    }
    // Inserts, removals and in-list moves all lead to one deferred check.
    connect(list->model(), &QAbstractItemModel::rowsInserted, this, &TPivotFieldPanel::ScheduleCheck);
    connect(list->model(), &QAbstractItemModel::rowsRemoved, this, &TPivotFieldPanel::ScheduleCheck);
    connect(list->model(), &QAbstractItemModel::rowsMoved, this, &TPivotFieldPanel::ScheduleCheck);
    // Double-click works on every list, the unused-field list included, and asks for the filter by
    // the field's name.
    connect(list, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { emit filterRequested(item->data(Qt::UserRole).toString()); });
    connect(list, &QListWidget::customContextMenuRequested, this, [this, list](const QPoint& point) {
        QListWidgetItem* item = list->itemAt(point);
        if (!item)
            return;
        // The menu lives on the stack. exec() blocks until it closes, and the field name is copied
        // into the action's lambda.
        QMenu menu(this);
        const QString field = item->data(Qt::UserRole).toString();
        menu.addAction(QStringLiteral("Филтър..."), this, [this, field] { emit filterRequested(field); });
        menu.exec(list->viewport()->mapToGlobal(point));
    });
    return list;
}

void TPivotFieldPanel::SetFields(const QVector<TPivotField>& fields, const TPivotLayout& layout)
{
    // Set while clearing and refilling, so these model changes schedule no check and emit nothing.
    m_filling = true;
    for (QListWidget* list : {m_fields, m_filters, m_columns, m_rows})
        list->clear();
    // Names from the layout match fields regardless of case. The item then carries the field's own
    // spelling.
    const auto fieldNamed = [&fields](const QString& name) -> const TPivotField* {
        for (const TPivotField& field : fields) {
            if (field.name.compare(name, Qt::CaseInsensitive) == 0)
                return &field;
        }
        return nullptr;
    };
    // A field counts as filtered when excluded holds a non-empty list under its exact name.
    const auto filtered = [&layout](const QString& name) { return !layout.excluded.value(name).isEmpty(); };
    const std::pair<const QStringList*, QListWidget*> axes[] = {
        {&layout.filters, m_filters}, {&layout.columns, m_columns}, {&layout.rows, m_rows}};
    QStringList placed;
    // Axes are filled in the order filters, columns, rows. A name listed on two axes appears on
    // both, and a name with no matching field is skipped.
    for (const auto& [names, list] : axes) {
        for (const QString& name : *names) {
            if (const TPivotField* field = fieldNamed(name)) {
                AddField(list, *field, filtered(field->name));
                placed.append(field->name);
            }
        }
    }
    QVector<TPivotField> rest;
    for (const TPivotField& field : fields) {
        if (!placed.contains(field.name))
            rest.append(field);
    }
    // Remaining fields are sorted by name, not by caption.
    std::sort(rest.begin(), rest.end(), [](const TPivotField& a, const TPivotField& b) { return a.name < b.name; });
    for (const TPivotField& field : rest)
        AddField(m_fields, field, filtered(field.name));
    // The snapshot is taken from the filled lists, so a check only fires on the user's later
    // changes.
    m_lastRows = Rows();
    m_lastColumns = Columns();
    m_lastFilters = Filters();
    m_filling = false;
}

QStringList TPivotFieldPanel::Names(const QListWidget* list)
{
    QStringList names;
    for (int i = 0; i < list->count(); ++i)
        names.append(list->item(i)->data(Qt::UserRole).toString());
    return names;
}

QStringList TPivotFieldPanel::Rows() const { return Names(m_rows); }
QStringList TPivotFieldPanel::Columns() const { return Names(m_columns); }
QStringList TPivotFieldPanel::Filters() const { return Names(m_filters); }

QListWidget* TPivotFieldPanel::List(TPivotLayout::Axis axis) const
{
    switch (axis) {
    case TPivotLayout::Axis::Rows:
        return m_rows;
    case TPivotLayout::Axis::Columns:
        return m_columns;
    case TPivotLayout::Axis::Filters:
        return m_filters;
    case TPivotLayout::Axis::None:
        break;
    }
    return m_fields;
}

void TPivotFieldPanel::ScheduleCheck()
{
    // At most one check is pending. A drag's removal and insertion arrive as separate signals, and
    // both are done before the check runs.
    if (m_filling || m_checkPending)
        return;
    // A drag removes the field from one list and inserts it into another:
    // look once both have happened.
    m_checkPending = true;
    QTimer::singleShot(0, this, &TPivotFieldPanel::EmitIfChanged);
}

void TPivotFieldPanel::EmitIfChanged()
{
    // Cleared first, so a change made after this point schedules a fresh check.
    m_checkPending = false;
    const QStringList rows = Rows();
    const QStringList columns = Columns();
    const QStringList filters = Filters();
    // A field dragged away and back to its old place leaves the lists unchanged, so no signal is
    // sent.
    if (rows == m_lastRows && columns == m_lastColumns && filters == m_lastFilters)
        return;
    m_lastRows = rows;
    m_lastColumns = columns;
    m_lastFilters = filters;
    emit axesChanged(rows, columns, filters);
}

} // namespace nolt
