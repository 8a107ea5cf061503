// TDataSetModel: a Qt table model over a TDataSet, one model column per grid
// column. It shows values as text ("." decimal separator, dates dd.MM.yyyy),
// check-box columns as check states over 1/0, pick-list columns by their
// shown texts; edits go to the dataset (starting an edit of the row), and a
// refused edit is reported through errorOccurred instead of being lost
// silently. Rows are fetched lazily as a view scrolls. QtCore only.
#pragma once

#include "ui/dataset.h"
#include "ui/filterclause.h"
#include "ui/gridcolumn.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <QVector>

namespace nolt {

class TDataSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TDataSetModel(TDataSet* dataSet, QObject* parent = nullptr);

    TDataSet* DataSet() const { return m_dataSet; }

    // The grid's columns; without any, every field of the open set is shown.
    void SetColumns(const QVector<TGridColumn>& columns);
    const QVector<TGridColumn>& Columns() const { return m_columns; }
    TGridColumn Column(int column) const;
    // Dataset field of a model column; -1 when the set is closed or lacks it.
    int FieldOf(int column) const;
    int ColumnOfField(const QString& field) const;

    // The footer text under a column: the row count ("+" while rows remain
    // to be fetched), the sum of the rows read, or the column's fixed text.
    QString FooterText(int column) const;

    // The filter-row condition of a column for a text the user typed: the
    // key field for look-up columns, otherwise the field with a kind that
    // follows its type.
    TColumnFilter FilterFor(int column, const QString& text) const;

    // Value shown for a field (also used by copy and print).
    QString DisplayText(int row, int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    // Formats a value as the grid shows it.
    static QString FormatValue(const QVariant& value);

signals:
    void errorOccurred(const QString& text);
    // Footers may show other figures.
    void footersChanged();

private:
    bool isCheckColumn(int column) const;

    QPointer<TDataSet> m_dataSet;
    QVector<TGridColumn> m_columns;
};

} // namespace nolt
