/*
 * Edits one report definition through five data sets over REPORT, SHEETS, VID, COLUMNS and
 * DATA_CELLS, all bound to the one transaction the caller passes in. Sheets take :report_id from
 * the report set, and row kinds, columns and data cells take :sheet_id from the sheet set. Four
 * look-up lists give each data cell the code and name of its row kind and column, and are reloaded
 * only when the current sheet key changes or after row kinds or columns are posted or deleted.
 * Open must run before the locate and tree methods find anything. Save commits pending edits and
 * Discard rolls them back, and both close the data sets first; the delete commands run their own
 * statements in the same transaction.
 */
#include "reportdef/reportsettings.h"

#include "appcore/runfeedback.h"
#include "db/query.h"
#include "db/transaction.h"
#include "ui/dataset.h"
#include "ui/lookuplist.h"

#include <QHash>
#include <QSet>

namespace nolt {

namespace {

// Turns UTF-8 literals into a QStringList with one entry per SQL line, the form the data sets and
// look-ups take their statements in.
QStringList lines(std::initializer_list<const char*> texts)
{
    QStringList out;
    for (const char* t : texts)
        out << QString::fromUtf8(t);
    return out;
}

// Reads a key column as a number, with 0 for a null or invalid value, so 0 means "no key"
// throughout; for example, a row kind whose PARENT_ID is null counts as a root in VidTree.
qint64 keyOf(const QVariant& v)
{
    return v.isNull() || !v.isValid() ? 0 : v.toLongLong();
}

} // namespace

// Display labels for DIN_KEY, in the same order as DinKeyValues: position 0 is the empty choice,
// followed by the code entry and then the name entry.
QStringList TReportSettings::DinKeyItems()
{
    return {QString(), QStringLiteral("Шифър"), QStringLiteral("Наименование")};
}

// The stored DIN_KEY value for the label at the same position in DinKeyItems; the empty string at
// position 0 stands for no key.
QStringList TReportSettings::DinKeyValues()
{
    return {QString(), QStringLiteral("Shif"), QStringLiteral("Name")};
}

// Builds "[code] name" and cuts it to 75 characters; for example, code 01 with a 90-character name
// gives "[01] " followed by the first 70 characters of the name.
QString TReportSettings::ShifName(const QString& code, const QString& name)
{
    return (QStringLiteral("[") + code + QStringLiteral("] ") + name).left(75);
}

// Empty when both keys are present; otherwise one line per missing key. When only the column is
// missing, the text begins with CR LF, because the message is still empty when that line is
// appended.
QString TReportSettings::DataCellCheckMessage(bool hasVid, bool hasColumn)
{
    QString message;
    if (!hasVid)
        message = QStringLiteral("ВИД е задължително поле !");
    if (!hasColumn)
        message += QStringLiteral("\r\n") + QStringLiteral("КОЛОНА е задължително поле !");
    return message;
}

// Creates the data sets and look-ups as Qt children of this object, so they are deleted with it;
// nothing is read from the database until Open.
TReportSettings::TReportSettings(db::Transaction& transaction, TRunFeedback& feedback, QObject* parent)
    : QObject(parent), m_transaction(transaction), m_feedback(feedback)
{
    ibdsReport = new TDataSet(this);
    ibdsReport->SetSelectSQL(lines({
        "select REPORT_ID, REPORT_NAME, REPORT_DESC, DIV_NAME_SHEET, DIV_NAME_ADDRESS",
        "from REPORT",
        "where",
        "/*Filter*/ 1=1",
        "order by REPORT_ID",
    }));
    ibdsReport->SetInsertSQL(lines({
        "insert into REPORT",
        "  (REPORT_ID, REPORT_NAME, REPORT_DESC, DIV_NAME_SHEET, DIV_NAME_ADDRESS)",
        "values",
        "  (:REPORT_ID, :REPORT_NAME, :REPORT_DESC, :DIV_NAME_SHEET, :DIV_NAME_ADDRESS)",
    }));
    // The where clause uses :OLD_REPORT_ID rather than :REPORT_ID because the set list may change
    // REPORT_ID itself; the same pattern is repeated for every table below.
    ibdsReport->SetModifySQL(lines({
        "update REPORT",
        "set",
        "  REPORT_ID = :REPORT_ID,",
        "  REPORT_NAME = :REPORT_NAME,",
        "  REPORT_DESC = :REPORT_DESC,",
        "  DIV_NAME_SHEET = :DIV_NAME_SHEET,",
        "  DIV_NAME_ADDRESS = :DIV_NAME_ADDRESS",
        "where",
        "  REPORT_ID = :OLD_REPORT_ID",
    }));
    ibdsReport->SetDeleteSQL(lines({"delete from REPORT", "where", "  REPORT_ID = :OLD_REPORT_ID"}));
    ibdsReport->SetGenerator(QStringLiteral("REPORT_ID"), QStringLiteral("GEN_REPORT_ID"));

    ibdsSheets = new TDataSet(this);
    ibdsSheets->SetSelectSQL(lines({
        "select REPORT_ID, SHEET_DESC, SHEET_ID, SHEET_NAME, SHEET_SHIF, SHEET_XLS_NAME,",
        "  SUMMARY_REPORT, DIN_FROM, DIN_TO, DIN_KEY",
        "from SHEETS",
        "where report_id = :report_id",
        "and /*Filter*/ 1=1",
        "order by SHEET_ID",
    }));
    ibdsSheets->SetInsertSQL(lines({
        "insert into SHEETS",
        "  (REPORT_ID, SHEET_DESC, SHEET_ID, SHEET_NAME, SHEET_SHIF, SHEET_XLS_NAME,",
        "   SUMMARY_REPORT, DIN_FROM, DIN_TO, DIN_KEY)",
        "values",
        "  (:REPORT_ID, :SHEET_DESC, :SHEET_ID, :SHEET_NAME, :SHEET_SHIF, :SHEET_XLS_NAME,",
        "   :SUMMARY_REPORT, :DIN_FROM, :DIN_TO, :DIN_KEY)",
    }));
    ibdsSheets->SetModifySQL(lines({
        "update SHEETS",
        "set",
        "  REPORT_ID = :REPORT_ID,",
        "  SHEET_DESC = :SHEET_DESC,",
        "  SHEET_ID = :SHEET_ID,",
        "  SHEET_NAME = :SHEET_NAME,",
        "  SHEET_SHIF = :SHEET_SHIF,",
        "  SHEET_XLS_NAME = :SHEET_XLS_NAME,",
        "  SUMMARY_REPORT = :SUMMARY_REPORT,",
        "  DIN_FROM = :DIN_FROM,",
        "  DIN_TO = :DIN_TO,",
        "  DIN_KEY = :DIN_KEY",
        "where",
        "  SHEET_ID = :OLD_SHEET_ID",
    }));
    ibdsSheets->SetDeleteSQL(lines({"delete from SHEETS", "where", "  SHEET_ID = :OLD_SHEET_ID"}));
    ibdsSheets->SetGenerator(QStringLiteral("SHEET_ID"), QStringLiteral("GEN_SHEET_ID"));
    // The select above has no report key of its own; its :report_id has to come through this
    // master link to the report set.
    ibdsSheets->SetMaster(ibdsReport);

    ibdsVid = new TDataSet(this);
    ibdsVid->SetSelectSQL(lines({
        "select PARENT_ID, SHEET_ID, VID_DESC, VID_ID, VID_NAME, VID_SHIF, DIN_POS, DIN_SHIF,",
        "  DIN_ADDRESS",
        "from VID",
        "where sheet_id=:sheet_id",
        "and /*Filter*/ 1=1",
        "order by VID_ID",
    }));
    ibdsVid->SetInsertSQL(lines({
        "insert into VID",
        "  (PARENT_ID, SHEET_ID, VID_DESC, VID_ID, VID_NAME, VID_SHIF, DIN_POS, DIN_SHIF,",
        "   DIN_ADDRESS)",
        "values",
        "  (:PARENT_ID, :SHEET_ID, :VID_DESC, :VID_ID, :VID_NAME, :VID_SHIF, :DIN_POS, :DIN_SHIF,",
        "   :DIN_ADDRESS)",
    }));
    ibdsVid->SetModifySQL(lines({
        "update VID",
        "set",
        "  PARENT_ID = :PARENT_ID,",
        "  SHEET_ID = :SHEET_ID,",
        "  VID_DESC = :VID_DESC,",
        "  VID_ID = :VID_ID,",
        "  VID_NAME = :VID_NAME,",
        "  VID_SHIF = :VID_SHIF,",
        "  DIN_POS = :DIN_POS,",
        "  DIN_SHIF = :DIN_SHIF,",
        "  DIN_ADDRESS = :DIN_ADDRESS",
        "where",
        "  VID_ID = :OLD_VID_ID",
    }));
    ibdsVid->SetDeleteSQL(lines({"delete from VID", "where", "  VID_ID = :OLD_VID_ID"}));
    ibdsVid->SetGenerator(QStringLiteral("VID_ID"), QStringLiteral("GEN_VID_ID"));
    // CL_SHIF_NAME is computed for each row and never stored; VidTree uses it as the label of each
    // node.
    ibdsVid->AddCalculatedField(QStringLiteral("CL_SHIF_NAME"), [](const TDataSet& ds, int row) {
        return QVariant(ShifName(ds.Value(row, ds.FieldIndex(QStringLiteral("VID_SHIF"))).toString(),
                                 ds.Value(row, ds.FieldIndex(QStringLiteral("VID_NAME"))).toString()));
    });
    // Row kinds, columns and data cells all hang from the sheet, not from each other. As a result,
    // a data cell's VID_ID and COLUMN_ID are checked only for being present, in BeforePost below.
    ibdsVid->SetMaster(ibdsSheets);

    ibdsColumns = new TDataSet(this);
    ibdsColumns->SetSelectSQL(lines({
        "select COLUMN_DESC, COLUMN_ID, COLUMN_NAME, COLUMN_SHIF, SHEET_ID",
        "from COLUMNS",
        "where sheet_id=:sheet_id",
        "and /*Filter*/ 1=1",
        "order by COLUMN_ID",
    }));
    ibdsColumns->SetInsertSQL(lines({
        "insert into COLUMNS",
        "  (COLUMN_DESC, COLUMN_ID, COLUMN_NAME, COLUMN_SHIF, SHEET_ID)",
        "values",
        "  (:COLUMN_DESC, :COLUMN_ID, :COLUMN_NAME, :COLUMN_SHIF, :SHEET_ID)",
    }));
    ibdsColumns->SetModifySQL(lines({
        "update COLUMNS",
        "set",
        "  COLUMN_DESC = :COLUMN_DESC,",
        "  COLUMN_ID = :COLUMN_ID,",
        "  COLUMN_NAME = :COLUMN_NAME,",
        "  COLUMN_SHIF = :COLUMN_SHIF,",
        "  SHEET_ID = :SHEET_ID",
        "where",
        "  COLUMN_ID = :OLD_COLUMN_ID",
    }));
    ibdsColumns->SetDeleteSQL(lines({"delete from COLUMNS", "where", "  COLUMN_ID = :OLD_COLUMN_ID"}));
    ibdsColumns->SetGenerator(QStringLiteral("COLUMN_ID"), QStringLiteral("GEN_COLUMN_ID"));
    ibdsColumns->SetMaster(ibdsSheets);

    ibdsDataCells = new TDataSet(this);
    ibdsDataCells->SetSelectSQL(lines({
        "select CELL_ADDRESS, CELL_DESC, CELL_ID, CELL_NAME, CELL_SHIF, COLUMN_ID, SHEET_ID, VID_ID",
        "from DATA_CELLS",
        "where sheet_id=:sheet_id",
        "and /*Filter*/ 1=1",
        "order by CELL_ID",
    }));
    ibdsDataCells->SetInsertSQL(lines({
        "insert into DATA_CELLS",
        "  (CELL_ADDRESS, CELL_DESC, CELL_ID, CELL_NAME, CELL_SHIF, COLUMN_ID, SHEET_ID, VID_ID)",
        "values",
        "  (:CELL_ADDRESS, :CELL_DESC, :CELL_ID, :CELL_NAME, :CELL_SHIF, :COLUMN_ID, :SHEET_ID,",
        "   :VID_ID)",
    }));
    ibdsDataCells->SetModifySQL(lines({
        "update DATA_CELLS",
        "set",
        "  CELL_ADDRESS = :CELL_ADDRESS,",
        "  CELL_DESC = :CELL_DESC,",
        "  CELL_ID = :CELL_ID,",
        "  CELL_NAME = :CELL_NAME,",
        "  CELL_SHIF = :CELL_SHIF,",
        "  COLUMN_ID = :COLUMN_ID,",
        "  SHEET_ID = :SHEET_ID,",
        "  VID_ID = :VID_ID",
        "where",
        "  CELL_ID = :OLD_CELL_ID",
    }));
    ibdsDataCells->SetDeleteSQL(lines({"delete from DATA_CELLS", "where", "  CELL_ID = :OLD_CELL_ID"}));
    ibdsDataCells->SetGenerator(QStringLiteral("CELL_ID"), QStringLiteral("GEN_DATA_CELLS_ID"));
    ibdsDataCells->SetMaster(ibdsSheets);

    // The look-ups start with no SQL; reloadLookups gives them a query for the current sheet.
    ibqVidShif = new TLookupList({}, this);
    ibqVidName = new TLookupList({}, this);
    ibqColumnShif = new TLookupList({}, this);
    ibqColumnName = new TLookupList({}, this);
    // Each data cell shows the code and name of its row kind and of its column, matched on VID_ID
    // or COLUMN_ID through these four lists.
    ibdsDataCells->AddLookupField(QStringLiteral("VID_SHIF_L"), QStringLiteral("VID_ID"), ibqVidShif);
    ibdsDataCells->AddLookupField(QStringLiteral("VID_NAME_L"), QStringLiteral("VID_ID"), ibqVidName);
    ibdsDataCells->AddLookupField(QStringLiteral("COLUMN_SHIF_L"), QStringLiteral("COLUMN_ID"), ibqColumnShif);
    ibdsDataCells->AddLookupField(QStringLiteral("COLUMN_NAME_L"), QStringLiteral("COLUMN_ID"), ibqColumnName);
    // Throws DataSetError out of the post with the text DataCellCheckMessage builds whenever
    // VID_ID or COLUMN_ID is null.
    ibdsDataCells->BeforePost = [](TDataSet& ds) {
        const QString message = DataCellCheckMessage(!ds.Value(QStringLiteral("VID_ID")).isNull(),
                                                     !ds.Value(QStringLiteral("COLUMN_ID")).isNull());
        if (!message.isEmpty())
            throw DataSetError(message);
    };

    // The look-ups follow the current sheet, and see row kinds and columns
    // as they are posted or deleted.
    connect(ibdsSheets, &TDataSet::currentRowChanged, this, [this] { reloadLookups(); });
    // Asking for a reload is cheap: reloadLookups returns early while the current sheet key is the
    // one already loaded.
    connect(ibdsSheets, &TDataSet::resetDone, this, [this] { reloadLookups(); });
    for (TDataSet* ds : {ibdsVid, ibdsColumns}) {
        connect(ds, &TDataSet::stateChanged, this, [this](TDataSetState state) {
            // Setting m_lookupSheet to -1 defeats the same-sheet early return in reloadLookups, so
            // the lists are read again even though the current sheet has not changed.
            if (state == TDataSetState::Browse) {
                m_lookupSheet = -1;
                reloadLookups();
            }
        });
        connect(ds, &TDataSet::rowRemovedDone, this, [this] {
            m_lookupSheet = -1;
            reloadLookups();
        });
    }
    // The tree is built again for every sheet.
    connect(ibdsVid, &TDataSet::resetDone, this, &TReportSettings::vidTreeChanged);
}

TReportSettings::~TReportSettings()
{
    // Closes the data sets and leaves edit mode, but leaves the transaction as it is, neither
    // committed nor rolled back.
    Close();
}

void TReportSettings::Open()
{
    // A transaction the caller has already started is reused rather than restarted.
    if (!m_transaction.isActive())
        m_transaction.start();
    for (TDataSet* ds : {ibdsReport, ibdsSheets, ibdsVid, ibdsColumns, ibdsDataCells})
        ds->SetTransaction(&m_transaction);
    // Opened in master-before-detail order (report, sheets, then the three sheet details), the
    // reverse of the order Close uses.
    ibdsReport->Open();
    ibdsSheets->Open();
    ibdsVid->Open();
    ibdsColumns->Open();
    ibdsDataCells->Open();
    // Forces the look-ups to reload even if the current sheet key equals the one loaded before the
    // last Close.
    m_lookupSheet = -1;
    reloadLookups();
    // Announced here because the constructor's connection emits vidTreeChanged only on resets of
    // the row-kind set.
    emit vidTreeChanged();
}

void TReportSettings::Close()
{
    // Edit mode is cleared before closing, so listeners see the mode end while the data is still
    // open; detail sets close before their masters.
    setVidEditMode(false);
    for (TDataSet* ds : {ibdsDataCells, ibdsColumns, ibdsVid, ibdsSheets, ibdsReport})
        ds->Close();
}

void TReportSettings::reloadLookups()
{
    // There is nothing to follow while the sheet set is closed, for example during Close.
    if (!ibdsSheets->IsActive())
        return;
    // With no current sheet, keyOf gives 0, and that key is loaded like any other.
    const qint64 sheet = keyOf(ibdsSheets->Value(QStringLiteral("SHEET_ID")));
    if (sheet == m_lookupSheet)
        return;
    m_lookupSheet = sheet;
    // The key is a number read from the database, never typed text.
    const QString id = QString::number(sheet);
    ibqVidShif->SetSQL({QStringLiteral("select VID_ID, VID_SHIF from VID"),
                        QStringLiteral("where sheet_id=") + id, QStringLiteral("order by VID_ID")});
    ibqVidName->SetSQL({QStringLiteral("select VID_ID, VID_NAME from VID"),
                        QStringLiteral("where sheet_id=") + id, QStringLiteral("order by VID_ID")});
    ibqColumnShif->SetSQL({QStringLiteral("select COLUMN_ID, COLUMN_SHIF from COLUMNS"),
                           QStringLiteral("where sheet_id=") + id, QStringLiteral("order by COLUMN_ID")});
    ibqColumnName->SetSQL({QStringLiteral("select COLUMN_ID, COLUMN_NAME from COLUMNS"),
                           QStringLiteral("where sheet_id=") + id, QStringLiteral("order by COLUMN_ID")});
    // The lists read through the window's transaction, so they see row kinds and columns posted in
    // it but not yet committed.
    for (TLookupList* l : {ibqVidShif, ibqVidName, ibqColumnShif, ibqColumnName})
        l->Open(m_transaction);
}

bool TReportSettings::LocateReport(qint64 id)
{
    if (!ibdsReport->IsActive())
        return false;
    // Fetches every row first so that RecordCount covers the whole report list before the search.
    ibdsReport->FetchAll();
    const int idField = ibdsReport->FieldIndex(QStringLiteral("REPORT_ID"));
    // A linear search by REPORT_ID; on a miss the current row stays where it was.
    for (int r = 0; r < ibdsReport->RecordCount(); ++r) {
        if (keyOf(ibdsReport->Value(r, idField)) == id) {
            ibdsReport->SetCurrentRow(r);
            return true;
        }
    }
    return false;
}

// ---- Row-kind tree --------------------------------------------------------------------

QVector<TVidTreeItem> TReportSettings::VidTree()
{
    QVector<TVidTreeItem> out;
    if (!ibdsVid->IsActive())
        return out;
    ibdsVid->FetchAll();
    const int idField = ibdsVid->FieldIndex(QStringLiteral("VID_ID"));
    const int parentField = ibdsVid->FieldIndex(QStringLiteral("PARENT_ID"));
    const int labelField = ibdsVid->FieldIndex(QStringLiteral("CL_SHIF_NAME"));
    struct Node {
        qint64 id;
        qint64 parent;
        QString label;
    };
    QVector<Node> nodes;
    QSet<qint64> ids;
    // First pass: one node per row with its parent key, plus the set of ids present on this sheet.
    for (int r = 0; r < ibdsVid->RecordCount(); ++r) {
        const qint64 id = keyOf(ibdsVid->Value(r, idField));
        nodes.append({id, keyOf(ibdsVid->Value(r, parentField)), ibdsVid->Value(r, labelField).toString()});
        ids.insert(id);
    }
    QHash<qint64, QVector<int>> children;
    QVector<int> roots;
    // A node whose parent is itself also becomes a root. For example, rows 7 (parent null), 8
    // (parent 7) and 9 (parent 9) give roots 7 and 9, with 8 as a child of 7.
    for (int i = 0; i < nodes.size(); ++i) {
        // A parent on another sheet, or gone, puts the row kind at the top.
        if (nodes[i].parent != 0 && nodes[i].parent != nodes[i].id && ids.contains(nodes[i].parent))
            children[nodes[i].parent].append(i);
        else
            roots.append(i);
    }
    // placed keeps each id to one entry, which also ends the walk around a ring. For example, if 2
    // and 3 name each other, neither is a root; the last loop places 2 at depth 0 and 3 under it,
    // and the walk stops on returning to 2.
    QSet<qint64> placed;
    // Depth-first: appends the node, then its children in row order one level deeper, each
    // carrying the node's id as its parent; roots carry parent 0.
    std::function<void(int, int, qint64)> place = [&](int i, int depth, qint64 parent) {
        if (placed.contains(nodes[i].id))
            return;
        placed.insert(nodes[i].id);
        out.append({nodes[i].id, parent, depth, nodes[i].label});
        for (int c : children.value(nodes[i].id))
            place(c, depth + 1, nodes[i].id);
    };
    for (int r : roots)
        place(r, 0, 0);
    // Row kinds whose parents form a ring belong to no root: shown at the top.
    for (int i = 0; i < nodes.size(); ++i)
        place(i, 0, 0);
    return out;
}

// Like LocateReport, but the row-kind set holds only the current sheet's rows, so a VID_ID from
// another sheet is never found.
bool TReportSettings::LocateVid(qint64 id)
{
    if (!ibdsVid->IsActive())
        return false;
    ibdsVid->FetchAll();
    const int idField = ibdsVid->FieldIndex(QStringLiteral("VID_ID"));
    for (int r = 0; r < ibdsVid->RecordCount(); ++r) {
        if (keyOf(ibdsVid->Value(r, idField)) == id) {
            ibdsVid->SetCurrentRow(r);
            return true;
        }
    }
    return false;
}

// 0 when the row-kind set is closed or the current VID_ID is null.
qint64 TReportSettings::CurrentVidId() const
{
    return ibdsVid->IsActive() ? keyOf(ibdsVid->Value(QStringLiteral("VID_ID"))) : 0;
}

// Emits only on a real change, so repeated calls with the same value are silent.
void TReportSettings::setVidEditMode(bool on)
{
    if (m_vidEditMode == on)
        return;
    m_vidEditMode = on;
    emit vidEditModeChanged(on);
}

// Adds a sibling of the current row kind. The parent is read before Append, so the new row takes
// the PARENT_ID of the row that was current.
void TReportSettings::AddVid()
{
    const QVariant parent = ibdsVid->Value(QStringLiteral("PARENT_ID"));
    ibdsVid->Append();
    ibdsVid->SetValue(QStringLiteral("PARENT_ID"), parent);
    setVidEditMode(true);
}

// Adds a child of the current row kind: its VID_ID becomes the new row's PARENT_ID. With no
// current row kind that value is null, so the new row becomes a root.
void TReportSettings::AddChildVid()
{
    const QVariant parent = ibdsVid->Value(QStringLiteral("VID_ID"));
    ibdsVid->Append();
    ibdsVid->SetValue(QStringLiteral("PARENT_ID"), parent);
    setVidEditMode(true);
}

void TReportSettings::EditVid()
{
    ibdsVid->Edit();
    setVidEditMode(true);
}

// Posts only when an edit is pending, but always leaves edit mode and asks for the tree to be
// rebuilt, since a post can change a label or a parent.
void TReportSettings::PostVid()
{
    if (ibdsVid->IsEditing())
        ibdsVid->Post();
    setVidEditMode(false);
    emit vidTreeChanged();
}

void TReportSettings::CancelVid()
{
    ibdsVid->Cancel();
    setVidEditMode(false);
    emit vidTreeChanged();
}

void TReportSettings::DeleteVid()
{
    ibdsVid->Delete();
    // The row kind's data cells went with it in the database.
    ibdsDataCells->Reopen();
    // The tree is rebuilt because the deleted node's children now have a parent that is gone, so
    // they show at the top.
    emit vidTreeChanged();
}

// ---- Commands -------------------------------------------------------------------------

int TReportSettings::ConvertCellCodes()
{
    // Pads every three-character CELL_SHIF with a leading 0 (for example, 123 becomes 0123) and
    // returns how many rows changed; codes of any other length are left alone.
    if (!ibdsDataCells->IsActive())
        return 0;
    // Posts any pending edit first, so it is not lost when the loop moves the current row.
    ibdsDataCells->Post();
    ibdsDataCells->FetchAll();
    const int codeField = ibdsDataCells->FieldIndex(QStringLiteral("CELL_SHIF"));
    int changed = 0;
    // A padded code has four characters, so a later pass never changes the same row twice.
    for (int r = 0; r < ibdsDataCells->RecordCount(); ++r) {
        const QString code = ibdsDataCells->Value(r, codeField).toString();
        if (code.size() != 3)
            continue;
        ibdsDataCells->SetCurrentRow(r);
        ibdsDataCells->SetValue(codeField, QStringLiteral("0") + code);
        ibdsDataCells->Post();
        ++changed;
    }
    // Leaves the first row current whatever row the loop ended on.
    ibdsDataCells->First();
    return changed;
}

QString TReportSettings::currentReportName() const
{
    return ibdsReport->Value(QStringLiteral("REPORT_NAME")).toString();
}

// Refuses, returning false, when no report is current or a new report is still being inserted and
// has no stored key; it also returns false when the user declines the confirmation.
bool TReportSettings::DeleteReport()
{
    if (!ibdsReport->IsActive() || ibdsReport->CurrentRow() < 0
        || ibdsReport->State() == TDataSetState::Insert)
        return false;
    if (!m_feedback.Confirm(QStringLiteral("Сигурни ли сте че искате да изтриете отчет: ") + currentReportName()))
        return false;
    // The key is read before any statement runs, while the report row is still current.
    const qint64 reportId = keyOf(ibdsReport->Value(QStringLiteral("REPORT_ID")));
    // Dropping the user tables and deleting the report stand or fall
    // together: a failure leaves the window's transaction as it was. (A
    // dropped user table is committed at once, as the database applies
    // metadata changes only at commit; its drop undoes itself when refused.)
    db::Query statement(m_transaction);
    statement.execute(QStringLiteral("SAVEPOINT DELETE_REPORT"));
    try {
        // DropUserTables is optional; when it is unset, only the procedure runs.
        if (DropUserTables)
            DropUserTables(m_transaction, reportId);
        statement.execute(QStringLiteral("execute procedure DELETE_REPORT(:REPORT_ID)"),
                          {{QStringLiteral("REPORT_ID"), reportId}});
        statement.close();
    } catch (...) {
        // Rolls back to the savepoint and then rethrows the original error, so the caller sees why
        // the delete failed.
        try {
            statement.execute(QStringLiteral("ROLLBACK TO SAVEPOINT DELETE_REPORT"));
        } catch (const std::exception&) {
            // A commit of the drops released the savepoint; the first error says why.
        }
        throw;
    }
    m_feedback.Information(QStringLiteral("Отчетът е изтрит."));
    // The data sets are closed before the commit and reopened after it. Open starts a new
    // transaction if the commit ended this one, then reloads the lists without the deleted report.
    Close();
    m_transaction.commit();
    Open();
    return true;
}

// Uses the same guards as DeleteReport, but without a savepoint or commit: the deleted data stays
// uncommitted until Save, and Discard brings it back.
bool TReportSettings::DeleteReportData()
{
    if (!ibdsReport->IsActive() || ibdsReport->CurrentRow() < 0
        || ibdsReport->State() == TDataSetState::Insert)
        return false;
    if (!m_feedback.Confirm(QStringLiteral("Сигурни ли сте че искате да изтриете данните от отчет: ")
                            + currentReportName()))
        return false;
    // An error from the procedure propagates to the caller before the information message is
    // shown.
    db::Query procedure(m_transaction);
    procedure.execute(QStringLiteral("execute procedure DELETE_REPORT_DATA(:REPORT_ID)"),
                      {{QStringLiteral("REPORT_ID"), keyOf(ibdsReport->Value(QStringLiteral("REPORT_ID")))}});
    procedure.close();
    m_feedback.Information(QStringLiteral("Данните са изтрити."));
    return true;
}

void TReportSettings::Save()
{
    // Report and sheet edits are posted as well, so nothing typed is lost.
    for (TDataSet* ds : {ibdsReport, ibdsSheets, ibdsVid, ibdsColumns, ibdsDataCells})
        if (ds->IsEditing())
            ds->Post();
    // Unlike DeleteReport, nothing is reopened here, so Open must run again before the object is
    // used.
    Close();
    m_transaction.commit();
}

void TReportSettings::Discard()
{
    // Rolls back everything done since the transaction started, including any DeleteReportData run
    // that has not yet been saved.
    Close();
    m_transaction.rollback();
}

} // namespace nolt
