// TUserTablesEditor: the user-defined tables window without widgets — its
// data sets (reports; the selected report's tables; the selected table's
// columns; the rows of a created table) with their statements, defaults and
// checks, the DDL run on saving and deleting columns and tables,
// "Създаване", the data page's pickers and "Обработка", erasing stored rows,
// "Запис" and "Отказ". Questions and messages go through TRunFeedback.
#pragma once

#include "usertables/tabledefinition.h"
#include "usertables/usertabledata.h"

#include <QObject>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <memory>

namespace nolt {

namespace db { class Transaction; }
class TDataSet;
class TRunFeedback;

class TUserTablesEditor : public QObject {
    Q_OBJECT
public:
    // The window's transaction (read committed, record versions, no wait).
    TUserTablesEditor(db::Transaction& transaction, TRunFeedback& feedback, QObject* parent = nullptr);
    ~TUserTablesEditor() override;

    TDataSet* Reports() const { return ibqReport.get(); }
    TDataSet* Tables() const { return ibdsTable.get(); }
    TDataSet* Columns() const { return ibdsStruct.get(); }
    TDataSet* Data() const { return ibdsData.get(); }

    // Opens the report, table and column lists (starting the transaction).
    void Open();
    void Close();

    // The sheet names of the selected report (the table grid's picker).
    QStringList SheetNames() const { return m_sheetNames; }
    // The selected table's row as a definition; tblId 0 when none.
    TTableDefinition CurrentTable() const;

    // "Създаване" for the selected table; a created one gets the warning
    // "Таблицата вече съществува !!!". Errors of the database are thrown.
    void CreateTable();

    // ---- Data page --------------------------------------------------------------
    // LoadDivisionsForTable: forgets the remembered file and fills the
    // division list; empty when the table has no rows ("Няма информация").
    const QVector<TDivisionWithRows>& LoadDivisions();
    // LoadPeriodsForDivision: the division's periods; the remembered file
    // becomes the last one's.
    const QVector<TPeriodWithRows>& LoadPeriods(qint64 divId);
    // A period chosen: its file is remembered.
    void ChoosePeriod(int index);
    qint64 RememberedFile() const { return m_fileId; }
    void ForgetFile() { m_fileId = 0; }
    // "Обработка": opens the data set over the remembered file's rows, or
    // over every row read-only. False when there is nothing to show.
    bool ShowData(bool allRecords);
    // The created table's columns, in TS_CELL order (the data grid's columns).
    QVector<TTableColumn> DataColumns() const { return m_dataColumns; }

    // "Изтрий" and "Изтрий всички" with their questions; false when declined.
    bool EraseTable();
    bool EraseAll();

    // "Запис": posts the pending edits of every list and commits. "Отказ":
    // rolls back.
    void Save();
    void Discard();

signals:
    // The column grid's editable fields changed (a created table, a new row).
    void columnEditingChanged();
    // The data set over the rows was built again (its grid columns follow).
    void dataColumnsChanged();

private:
    void setUpReports();
    void setUpTables();
    void setUpColumns();
    void reloadSheetNames();
    void updateColumnFields();
    void columnValueChanged(int row);

    db::Transaction& m_transaction;
    TRunFeedback& m_feedback;
    std::unique_ptr<TDataSet> ibqReport;
    std::unique_ptr<TDataSet> ibdsTable;
    std::unique_ptr<TDataSet> ibdsStruct;
    std::unique_ptr<TDataSet> ibdsData;
    QStringList m_sheetNames;
    QVector<TDivisionWithRows> m_divisions;
    QVector<TPeriodWithRows> m_periods;
    QVector<TTableColumn> m_dataColumns;
    qint64 m_fileId = 0;
    // The column row's cell and type as last seen, to react to a change.
    QVariant m_seenCell, m_seenType;
    bool m_adjusting = false;
};

} // namespace nolt
