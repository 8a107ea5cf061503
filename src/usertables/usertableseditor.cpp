/*
 * Drives the user-tables editing window through four linked data sets on one transaction: reports,
 * the selected report's tables, the selected table's columns, and the rows held in a created
 * table. The table and column sets carry their own SQL, generators and master links, and their
 * BeforePost and BeforeDelete hooks repeat the checks of TUserTables and add or drop database
 * columns and tables before a row is written or removed. Signals from the sets keep the editable
 * column fields, the sheet names and the data grid in step with the current row. Edits stay in the
 * transaction until Save commits or Discard rolls back.
 */
#include "usertables/usertableseditor.h"

#include "appcore/lookups.h"
#include "appcore/runfeedback.h"
#include "db/transaction.h"
#include "ui/dataset.h"
#include "usertables/columntype.h"
#include "usertables/usertabledataset.h"
#include "usertables/usertableerror.h"
#include "usertables/usertables.h"

namespace nolt {

namespace {

// The same fourteen TABLES columns as in usertables.cpp; the insert and update statements below
// name them again and must stay in step with this list.
const QString kTableFields = QStringLiteral(
    "TBL_ID, REPORT_ID, TBL_NAME, SHEET_NAME, TBL_ORIENT, CRIT_CELL, CRIT_EXP, TBL_BEGIN, TBL_END, "
    "SHEET_SPR_NAME, SHEET_SPR_BEGIN, DIV_INFO_COL, GENERATED, TBL_ACTIVE");

// An invalid, NULL or empty-text value counts as empty; a 0 reads as the text "0" and so is not
// empty.
bool IsEmpty(const QVariant& v) { return !v.isValid() || v.isNull() || v.toString().isEmpty(); }

} // namespace

// All four data sets share the editor's transaction, so their edits and the statements TUserTables
// runs land in the same transaction.
TUserTablesEditor::TUserTablesEditor(db::Transaction& transaction, TRunFeedback& feedback, QObject* parent)
    : QObject(parent), m_transaction(transaction), m_feedback(feedback),
      ibqReport(std::make_unique<TDataSet>()), ibdsTable(std::make_unique<TDataSet>()),
      ibdsStruct(std::make_unique<TDataSet>()), ibdsData(std::make_unique<TDataSet>())
{
    for (TDataSet* ds : {ibqReport.get(), ibdsTable.get(), ibdsStruct.get(), ibdsData.get()})
        ds->SetTransaction(&m_transaction);
    // Only statements, hooks and signal links are set up here; nothing is read until Open.
    setUpReports();
    setUpTables();
    setUpColumns();
}

TUserTablesEditor::~TUserTablesEditor()
{
    Close();
}

void TUserTablesEditor::setUpReports()
{
    ibqReport->SetSelectSQL({QStringLiteral("select REPORT_ID, REPORT_NAME, REPORT_DESC from REPORT")});
}

void TUserTablesEditor::setUpTables()
{
    TDataSet& t = *ibdsTable;
    // The 1=1 after the filter marker keeps the where clause complete after its "and".
    t.SetSelectSQL({QStringLiteral("select ") + kTableFields, QStringLiteral("from TABLES"),
                    QStringLiteral("where report_id=:report_id and"), QStringLiteral("/*Filter*/ 1=1"),
                    QStringLiteral("order by tbl_id")});
    t.SetInsertSQL({QStringLiteral("insert into TABLES (") + kTableFields + QStringLiteral(")"),
                    QStringLiteral("values (:TBL_ID, :REPORT_ID, :TBL_NAME, :SHEET_NAME, :TBL_ORIENT, :CRIT_CELL, "
                                   ":CRIT_EXP, :TBL_BEGIN, :TBL_END, :SHEET_SPR_NAME, :SHEET_SPR_BEGIN, "
                                   ":DIV_INFO_COL, :GENERATED, :TBL_ACTIVE)")});
    t.SetModifySQL({QStringLiteral("update TABLES set"),
                    QStringLiteral("TBL_ID = :TBL_ID, REPORT_ID = :REPORT_ID, TBL_NAME = :TBL_NAME, "
                                   "SHEET_NAME = :SHEET_NAME, TBL_ORIENT = :TBL_ORIENT, CRIT_CELL = :CRIT_CELL, "
                                   "CRIT_EXP = :CRIT_EXP, TBL_BEGIN = :TBL_BEGIN, TBL_END = :TBL_END, "
                                   "SHEET_SPR_NAME = :SHEET_SPR_NAME, SHEET_SPR_BEGIN = :SHEET_SPR_BEGIN, "
                                   "DIV_INFO_COL = :DIV_INFO_COL, GENERATED = :GENERATED, TBL_ACTIVE = :TBL_ACTIVE"),
                    QStringLiteral("where TBL_ID = :OLD_TBL_ID")});
    t.SetDeleteSQL({QStringLiteral("delete from TABLES"), QStringLiteral("where TBL_ID = :OLD_TBL_ID")});
    t.SetRefreshSQL({QStringLiteral("select ") + kTableFields, QStringLiteral("from TABLES"),
                     QStringLiteral("where TBL_ID = :TBL_ID")});
    // New rows draw TBL_ID from GEN_TABLE_ID, the same generator SaveTable uses, so keys from the
    // two paths do not collide.
    t.SetGenerator(QStringLiteral("TBL_ID"), QStringLiteral("GEN_TABLE_ID"));
    t.SetMaster(ibqReport.get());
    // GENERATED cannot be edited in the grid; it changes through creating or dropping the database
    // table.
    t.SetFieldReadOnly(QStringLiteral("GENERATED"));

    // A new table starts under the current report, inactive, with orientation 0 and the bounds 1
    // and 65536 filled in.
    t.OnNewRecord = [this](TDataSet& set) {
        set.SetValue(QStringLiteral("REPORT_ID"), ibqReport->Value(QStringLiteral("REPORT_ID")));
        set.SetValue(QStringLiteral("TBL_ACTIVE"), 0);
        set.SetValue(QStringLiteral("TBL_ORIENT"), 0);
        set.SetValue(QStringLiteral("TBL_BEGIN"), 1);
        set.SetValue(QStringLiteral("TBL_END"), 65536);
    };
    // The same checks as SaveTable, with missing bounds judged by IsEmpty, so a bound left as
    // empty text counts as missing.
    t.BeforePost = [](TDataSet& set) {
        const QString errors = TableRowErrors(set.Value(QStringLiteral("SHEET_NAME")).toString(),
                                              IsEmpty(set.Value(QStringLiteral("TBL_BEGIN"))),
                                              IsEmpty(set.Value(QStringLiteral("TBL_END"))));
        if (!errors.isEmpty())
            throw TUserTableError(errors);
    };
    // A created table takes its database objects with it, or stays.
    t.BeforeDelete = [this](TDataSet& set) {
        if (set.Value(QStringLiteral("GENERATED")).toInt() != 1)
            return;
        ibdsData->Close();   // its statements would keep the table in use
        TUserTables::DropDatabaseTable(m_transaction, set.Value(QStringLiteral("TBL_ID")).toLongLong());
    };
    // After the table set reloads, the sheet names are read again for the report and any chosen
    // period file is forgotten.
    connect(&t, &TDataSet::resetDone, this, [this] {
        reloadSheetNames();
        m_fileId = 0;
    });
    // Moving to another table closes the data set and clears the grid's columns, since they
    // belonged to the previous table.
    connect(&t, &TDataSet::currentRowChanged, this, [this] {
        m_fileId = 0;
        ibdsData->Close();
        m_dataColumns.clear();
        emit dataColumnsChanged();
    });
}

void TUserTablesEditor::setUpColumns()
{
    TDataSet& c = *ibdsStruct;
    c.SetSelectSQL({QStringLiteral("select * from TBL_STRUCT"), QStringLiteral("where TBL_ID=:TBL_ID"),
                    QStringLiteral("order by TS_CELL")});
    c.SetInsertSQL({QStringLiteral("insert into TBL_STRUCT (TS_ID, TBL_ID, TS_CELL, TS_TYPE, TS_SIZE, TS_SCALE, TS_NAME)"),
                    QStringLiteral("values (:TS_ID, :TBL_ID, :TS_CELL, :TS_TYPE, :TS_SIZE, :TS_SCALE, :TS_NAME)")});
    c.SetModifySQL({QStringLiteral("update TBL_STRUCT set"),
                    QStringLiteral("TS_ID = :TS_ID, TBL_ID = :TBL_ID, TS_CELL = :TS_CELL, TS_TYPE = :TS_TYPE, "
                                   "TS_SIZE = :TS_SIZE, TS_SCALE = :TS_SCALE, TS_NAME = :TS_NAME"),
                    QStringLiteral("where TS_ID = :OLD_TS_ID")});
    c.SetDeleteSQL({QStringLiteral("delete from TBL_STRUCT"), QStringLiteral("where TS_ID = :OLD_TS_ID")});
    c.SetRefreshSQL({QStringLiteral("select * from TBL_STRUCT"), QStringLiteral("where TS_ID = :TS_ID")});
    // New rows draw TS_ID from GEN_TBL_STRUCT_ID, the generator SaveColumn also uses.
    c.SetGenerator(QStringLiteral("TS_ID"), QStringLiteral("GEN_TBL_STRUCT_ID"));
    c.SetMaster(ibdsTable.get());

    c.OnNewRecord = [this](TDataSet& set) {
        set.SetValue(QStringLiteral("TBL_ID"), ibdsTable->Value(QStringLiteral("TBL_ID")));
    };
    // Mirrors SaveColumn: ColumnRowError first, then a sheet column already used by another row of
    // the current table, the row's own TS_ID excluded.
    c.BeforePost = [this](TDataSet& set) {
        const int cell = set.Value(QStringLiteral("TS_CELL")).toInt();
        const QString type = set.Value(QStringLiteral("TS_TYPE")).toString();
        const QString error = ColumnRowError(cell, type, set.Value(QStringLiteral("TS_SIZE")).toInt(),
                                             set.Value(QStringLiteral("TS_SCALE")).toInt());
        if (!error.isEmpty())
            throw TUserTableError(error);
        const TTableDefinition table = CurrentTable();
        if (TUserTables(m_transaction).ColumnExists(table.tblId, cell, set.Value(QStringLiteral("TS_ID")).toLongLong()))
            throw TUserTableError(UserTableMessages::ColumnExists());
        // Only a new column on a created table changes TBL_<n>; the data set is closed first so
        // its statements do not hold the table, and empty size or scale pass as 0.
        if (set.State() == TDataSetState::Insert && table.generated) {
            ibdsData->Close();
            TTableColumn column;
            column.cell = cell;
            column.type = type;
            column.size = set.Value(QStringLiteral("TS_SIZE")).toInt();
            column.scale = set.Value(QStringLiteral("TS_SCALE")).toInt();
            TUserTables::AddDatabaseColumn(m_transaction, table.tblId, column);
        }
    };
    // On a created table the database column, found by its sheet column number, is dropped before
    // the row is removed.
    c.BeforeDelete = [this](TDataSet& set) {
        const TTableDefinition table = CurrentTable();
        if (!table.generated)
            return;
        ibdsData->Close();
        TUserTables::DropDatabaseColumn(m_transaction, table.tblId, set.Value(QStringLiteral("TS_CELL")).toInt());
    };
    // Edits go through columnValueChanged, and any change of rows, current row or state recomputes
    // which column fields can be edited.
    connect(&c, &TDataSet::rowChanged, this, &TUserTablesEditor::columnValueChanged);
    for (auto signal : {&TDataSet::resetDone, &TDataSet::rowRemovedDone})
        connect(&c, signal, this, &TUserTablesEditor::updateColumnFields);
    connect(&c, &TDataSet::currentRowChanged, this, &TUserTablesEditor::updateColumnFields);
    connect(&c, &TDataSet::stateChanged, this, &TUserTablesEditor::updateColumnFields);
}

void TUserTablesEditor::Open()
{
    // Starts the transaction only when none is running, so calling Open again keeps edits not yet
    // saved; the sets then open from master to detail.
    if (!m_transaction.isActive())
        m_transaction.start();
    ibqReport->Open();
    ibdsTable->Open();
    ibdsStruct->Open();
    reloadSheetNames();
    updateColumnFields();
}

void TUserTablesEditor::Close()
{
    // Closes detail before master, the reverse of Open.
    for (TDataSet* ds : {ibdsData.get(), ibdsStruct.get(), ibdsTable.get(), ibqReport.get()})
        ds->Close();
}

void TUserTablesEditor::reloadSheetNames()
{
    m_sheetNames.clear();
    // Without an open report reportId is 0 and the sheet list stays empty.
    const qint64 reportId = ibqReport->IsActive() ? ibqReport->Value(QStringLiteral("REPORT_ID")).toLongLong() : 0;
    if (reportId)
        for (const TSheetInfo& sheet : LoadSheets(m_transaction, reportId))
            m_sheetNames << sheet.xlsName;
    emit columnEditingChanged();
}

// Returns a default definition with tblId 0 when no table row is current, which callers test for;
// only the key, names and the two flags are filled in.
TTableDefinition TUserTablesEditor::CurrentTable() const
{
    TTableDefinition t;
    const TDataSet& s = *ibdsTable;
    if (!s.IsActive() || s.CurrentRow() < 0)
        return t;
    t.tblId = s.Value(QStringLiteral("TBL_ID")).toLongLong();
    t.reportId = s.Value(QStringLiteral("REPORT_ID")).toLongLong();
    t.name = s.Value(QStringLiteral("TBL_NAME")).toString();
    t.sheetName = s.Value(QStringLiteral("SHEET_NAME")).toString();
    t.generated = s.Value(QStringLiteral("GENERATED")).toInt() == 1;
    t.active = s.Value(QStringLiteral("TBL_ACTIVE")).toInt() == 1;
    // A row being inserted has no table in the database yet.
    if (s.State() == TDataSetState::Insert)
        t.generated = false;
    return t;
}

void TUserTablesEditor::updateColumnFields()
{
    const TDataSet& c = *ibdsStruct;
    // The cell, type, size and scale of an existing column of a created table are locked, matching
    // SaveColumn which then keeps only the caption; a new row stays editable.
    const bool locked = CurrentTable().generated && c.State() != TDataSetState::Insert;
    for (const char* field : {"TS_CELL", "TS_TYPE", "TS_SIZE", "TS_SCALE"})
        ibdsStruct->SetFieldReadOnly(QLatin1String(field), locked);
    // Only a NUMERIC column has a scale.
    if (!locked && c.IsActive() && c.CurrentRow() >= 0) {
        // An unknown type key also makes the scale read-only.
        const TColumnType* type = ColumnTypeByKey(c.Value(QStringLiteral("TS_TYPE")).toString());
        ibdsStruct->SetFieldReadOnly(QStringLiteral("TS_SCALE"), !type || !type->hasScale);
    }
    // The row's cell and type as last seen, so columnValueChanged can tell which of them the user
    // has just changed.
    if (c.IsActive() && c.CurrentRow() >= 0) {
        m_seenCell = c.Value(QStringLiteral("TS_CELL"));
        m_seenType = c.Value(QStringLiteral("TS_TYPE"));
    }
    emit columnEditingChanged();
}

void TUserTablesEditor::columnValueChanged(int row)
{
    TDataSet& c = *ibdsStruct;
    // m_adjusting keeps the SetValue calls below from re-entering through rowChanged; changes on
    // other rows or outside editing are ignored.
    if (m_adjusting || row != c.CurrentRow() || !c.IsEditing())
        return;
    m_adjusting = true;
    const QVariant cell = c.Value(QStringLiteral("TS_CELL"));
    const QVariant type = c.Value(QStringLiteral("TS_TYPE"));
    // A sheet column already used by another column of the table is put back to the value last
    // seen and a warning is shown: typing 5 where column 5 exists restores the previous cell.
    if (cell != m_seenCell && !IsEmpty(cell)
        && TUserTables(m_transaction)
               .ColumnExists(CurrentTable().tblId, cell.toInt(), c.Value(QStringLiteral("TS_ID")).toLongLong())) {
        c.SetValue(QStringLiteral("TS_CELL"), m_seenCell);
        m_adjusting = false;
        m_feedback.Warning(UserTableMessages::ColumnExists());
        return;
    }
    // A new type replaces size and scale with that type's defaults, a zero being stored as empty.
    if (type != m_seenType) {
        int size = c.Value(QStringLiteral("TS_SIZE")).toInt();
        int scale = c.Value(QStringLiteral("TS_SCALE")).toInt();
        ApplyTypeDefaults(type.toString(), size, scale);
        c.SetValue(QStringLiteral("TS_SIZE"), size ? QVariant(size) : QVariant());
        c.SetValue(QStringLiteral("TS_SCALE"), scale ? QVariant(scale) : QVariant());
    }
    m_adjusting = false;
    updateColumnFields();
}

void TUserTablesEditor::CreateTable()
{
    // Nothing happens without a current table, and an already created one only draws a warning.
    const TTableDefinition table = CurrentTable();
    if (table.tblId == 0)
        return;
    if (table.generated) {
        m_feedback.Warning(UserTableMessages::TableExists());
        return;
    }
    // Pending edits are posted first so Create reads the current definition and columns; the data
    // set closes so it does not hold the table.
    ibdsTable->Post();
    ibdsStruct->Post();
    ibdsData->Close();
    // The current column row is remembered and set again after Reopen, when the reopened set still
    // has that many rows.
    const int columnRow = ibdsStruct->CurrentRow();
    // Create commits retaining, so the edits posted above become permanent here as well.
    TUserTables(m_transaction).Create(table.tblId);
    ibdsTable->Reopen();
    if (columnRow >= 0 && columnRow < ibdsStruct->RecordCount())
        ibdsStruct->SetCurrentRow(columnRow);
    updateColumnFields();
}

const QVector<TDivisionWithRows>& TUserTablesEditor::LoadDivisions()
{
    // The chosen file and periods are cleared before anything else, so an empty or failed load
    // leaves no stale choice behind.
    m_fileId = 0;
    m_divisions.clear();
    m_periods.clear();
    const TTableDefinition table = CurrentTable();
    if (table.tblId == 0)
        return m_divisions;
    ibdsData->Close();
    m_dataColumns.clear();
    emit dataColumnsChanged();
    // A table never created has no rows to choose from.
    if (table.generated)
        m_divisions = UserTableData::DivisionsWithRows(m_transaction, table.tblId);
    return m_divisions;
}

const QVector<TPeriodWithRows>& TUserTablesEditor::LoadPeriods(qint64 divId)
{
    // The last period's file becomes the default choice; with no periods m_fileId keeps its
    // previous value.
    m_periods = UserTableData::PeriodsWithRows(m_transaction, CurrentTable().tblId, divId);
    if (!m_periods.isEmpty())
        m_fileId = m_periods.last().fileId;
    return m_periods;
}

void TUserTablesEditor::ChoosePeriod(int index)
{
    // An index out of range is ignored and the previous file stays chosen.
    if (index >= 0 && index < m_periods.size())
        m_fileId = m_periods[index].fileId;
}

bool TUserTablesEditor::ShowData(bool allRecords)
{
    const TTableDefinition table = CurrentTable();
    // One period needs a chosen file, a positive m_fileId; all records ignore it and pass fileId
    // 0.
    if (!table.generated || (!allRecords && m_fileId <= 0))
        return false;
    // The columns are read again each time, so the grid follows the table's current definition.
    m_dataColumns = TUserTables(m_transaction).Columns(table.tblId);
    const qint64 fileId = allRecords ? 0 : m_fileId;
    ApplyDataStatements(*ibdsData, UserTableData::BuildDataSql(table.tblId, m_dataColumns, fileId, allRecords), fileId);
    // The grid takes its columns before the rows arrive.
    emit dataColumnsChanged();
    ibdsData->Open();
    return true;
}

bool TUserTablesEditor::EraseTable()
{
    const TTableDefinition table = CurrentTable();
    // Needs a current table and the user's confirmation; declining returns false with nothing
    // erased.
    if (table.tblId == 0 || !m_feedback.Confirm(UserTableData::EraseQuestion(table.name)))
        return false;
    ibdsData->Close();
    UserTableData::EraseRows(m_transaction, table.tblId);
    m_feedback.Information(UserTableData::Erased());
    return true;
}

bool TUserTablesEditor::EraseAll()
{
    if (!ibqReport->IsActive() || ibqReport->CurrentRow() < 0 || !m_feedback.Confirm(UserTableData::EraseAllQuestion()))
        return false;
    ibdsData->Close();
    try {
        // The erased message is shown even when erasing throws, before the error goes on to the
        // caller.
        UserTableData::EraseReportRows(m_transaction, ibqReport->Value(QStringLiteral("REPORT_ID")).toLongLong());
    } catch (...) {
        m_feedback.Information(UserTableData::Erased());
        throw;
    }
    m_feedback.Information(UserTableData::Erased());
    return true;
}

void TUserTablesEditor::Save()
{
    // Pending edits are posted master first, then every set is closed before the commit.
    for (TDataSet* ds : {ibdsTable.get(), ibdsStruct.get(), ibdsData.get()})
        if (ds->IsActive())
            ds->Post();
    Close();
    m_transaction.commit();
}

void TUserTablesEditor::Discard()
{
    // Cancels detail first, then rolls back; work already committed retaining by creating or
    // deleting a table is not undone.
    for (TDataSet* ds : {ibdsData.get(), ibdsStruct.get(), ibdsTable.get()})
        if (ds->IsActive())
            ds->Cancel();
    Close();
    m_transaction.rollback();
}

} // namespace nolt
