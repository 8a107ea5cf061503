// TPivotFieldPanel: the fields of the pivot and its three axes (filters,
// columns, rows) as lists whose fields are dragged from one to another and
// reordered; double click or the context menu on a field opens its filter.
#pragma once

#include "analysis/pivotfield.h"
#include "analysis/pivotlayout.h"

#include <QWidget>

class QListWidget;

namespace nolt {

class TPivotFieldPanel : public QWidget {
    Q_OBJECT
public:
    explicit TPivotFieldPanel(QWidget* parent = nullptr);

    // Shows the fields on the axes the layout gives; the others are listed
    // under "Полета", ordered by name. Filtered fields are marked.
    void SetFields(const QVector<TPivotField>& fields, const TPivotLayout& layout);
    QStringList Rows() const;
    QStringList Columns() const;
    QStringList Filters() const;
    // The list of one axis (for tests that drag fields).
    QListWidget* List(TPivotLayout::Axis axis) const;

signals:
    // Fields were moved between or within the axes.
    void axesChanged(const QStringList& rows, const QStringList& columns, const QStringList& filters);
    void filterRequested(const QString& field);

private:
    QListWidget* MakeList(const QString& name, bool horizontal);
    void ScheduleCheck();
    void EmitIfChanged();
    static QStringList Names(const QListWidget* list);

    QListWidget* m_fields;
    QListWidget* m_filters;
    QListWidget* m_columns;
    QListWidget* m_rows;
    bool m_filling = false;
    bool m_checkPending = false;
    QStringList m_lastRows;
    QStringList m_lastColumns;
    QStringList m_lastFilters;
};

} // namespace nolt
