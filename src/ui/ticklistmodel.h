// TTickList<Row>: a grid model over a list of rows that carry their own data
// — files, sheets, tables, divisions — with a tick column on the rows'
// `active` member ("Всички"/"Никой" tick or untick them all) and rows that
// can be taken out of the list. The list is the caller's own vector: what
// the user ticked and deleted is what the caller reads back, row by row, no
// positions to translate.
//
//     TTickList<TSheetRow> sheets(m_sheets, {{"Sheet", [](const TSheetRow& r, int role) {
//         return role == Qt::DisplayRole ? QVariant(r.xlsName) : QVariant(); }}});
//     ... a run reads m_sheets, ticks and all ...
//
// TTickListModel is its Qt side, shared by every row type; TTickListView
// (ticklistview.h) adds the pop-up menu and the keys.
#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <QVector>

#include <functional>

namespace nolt {

class TTickListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // withTicks: the first column is the tick column (a list without one,
    // like the submission status, only shows its rows).
    explicit TTickListModel(bool withTicks, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    bool HasTicks() const { return m_withTicks; }
    // "Всички" (true) / "Никой" (false).
    void SetAllTicked(bool ticked);
    void ToggleTick(int row);
    // Takes the row out of the list (not out of the database).
    void RemoveListRow(int row);
    // The list changed underneath (rebuilt, loaded): show it anew.
    void Reload();
    // One row changed underneath (e.g. a run filled in its division).
    void RowChanged(int row);

protected:
    virtual int RowTotal() const = 0;
    virtual int DataColumns() const = 0;
    virtual QString ColumnTitle(int column) const = 0;
    virtual QVariant RowData(int row, int column, int role) const = 0;
    virtual bool Ticked(int row) const = 0;
    virtual void SetTicked(int row, bool ticked) = 0;
    virtual void EraseRow(int row) = 0;

private:
    bool m_withTicks;
};

template <typename Row>
class TTickList : public TTickListModel {
public:
    struct Column {
        QString title;
        // What the column shows of a row for a role (display, decoration,
        // font, colour, ...); an empty QVariant for the rest.
        std::function<QVariant(const Row&, int role)> data;
    };

    TTickList(QVector<Row>& rows, QVector<Column> columns, QObject* parent = nullptr, bool withTicks = true)
        : TTickListModel(withTicks, parent), m_rows(rows), m_columns(std::move(columns))
    {
    }

    // The rows as they stand, ticks and deletions included.
    const QVector<Row>& Rows() const { return m_rows; }
    QVector<Row> TickedRows() const
    {
        QVector<Row> ticked;
        for (const Row& row : m_rows) {
            if (row.active)
                ticked.append(row);
        }
        return ticked;
    }
    // Replaces the rows and shows them.
    void SetRows(QVector<Row> rows)
    {
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
    }

protected:
    int RowTotal() const override { return static_cast<int>(m_rows.size()); }
    int DataColumns() const override { return static_cast<int>(m_columns.size()); }
    QString ColumnTitle(int column) const override { return m_columns[column].title; }
    QVariant RowData(int row, int column, int role) const override
    {
        return m_columns[column].data ? m_columns[column].data(m_rows[row], role) : QVariant();
    }
    bool Ticked(int row) const override
    {
        if constexpr (requires(const Row& r) { r.active; })
            return m_rows[row].active;
        else
            return false;
    }
    void SetTicked(int row, bool ticked) override
    {
        if constexpr (requires(Row& r) { r.active = true; })
            m_rows[row].active = ticked;
    }
    void EraseRow(int row) override { m_rows.remove(row); }

private:
    QVector<Row>& m_rows;
    QVector<Column> m_columns;
};

} // namespace nolt
