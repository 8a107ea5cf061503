// TXmlToDBStruct: writing the element tree into the database.
#include "reportdef/xmltodbstruct.h"

#include "appcore/runfeedback.h"
#include "db/query.h"
#include "db/storedproc.h"
#include "db/transaction.h"
#include "reportdef/integertext.h"
#include "reportdef/reportdeferror.h"

#include <QHash>
#include <QVariant>

namespace nolt {

namespace {

// Texts go in as they are, the empty text included (never as NULL, which
// would keep the find-or-create procedures from finding a match).
QVariant text(const QString& s)
{
    // Only a null QString is replaced, by a non-null empty one; an empty but non-null string
    // passes through unchanged.
    return QVariant(s.isNull() ? QStringLiteral("") : s);
}

// Empty text, null or not, becomes a NULL value; this is used for the optional dynamic-area
// fields.
QVariant textOrNull(const QString& s)
{
    return s.isEmpty() ? QVariant() : QVariant(s);
}

// Blank or all-space text gives NULL; otherwise the untrimmed text is converted by
// IntegerFromText.
QVariant integerOrNull(const QString& s)
{
    return s.trimmed().isEmpty() ? QVariant() : QVariant(IntegerFromText(s));
}

// A null pointer gives NULL; otherwise this is the id an earlier stage stored on the element. That
// is why reports are written before sheets, and sheets, row kinds and columns before cells.
QVariant idOf(const TElement* element)
{
    return element ? QVariant(static_cast<qlonglong>(element->id)) : QVariant();
}

// The progress window of the import ("Обработка"), closed however the
// import ends.
class ImportProgress {
public:
    // The bar opens with range 0 before any stage is known; each stage then restarts it with its
    // own text and range.
    explicit ImportProgress(TRunFeedback& feedback) : m_feedback(feedback)
    {
        m_feedback.ProgressStart(kBar, 0);
    }
    ~ImportProgress() { close(); }
    ImportProgress(const ImportProgress&) = delete;
    ImportProgress& operator=(const ImportProgress&) = delete;

    void stage(const QString& text, int count)
    {
        // The upper end passed is count - 1: 3 sheets give 2, and an empty list gives -1.
        m_feedback.ProgressStart(kBar, count - 1, text);
    }
    void step() { m_feedback.ProgressStep(kBar); }
    void close()
    {
        // m_open lets the explicit close before the info and check cells and the destructor's
        // close end the bar only once between them.
        if (m_open)
            m_feedback.ProgressDone(kBar);
        m_open = false;
    }

private:
    inline static const QString kBar = QStringLiteral("Обработка");
    TRunFeedback& m_feedback;
    bool m_open = true;
};

const char* const kInsertDataCell =
    "INSERT INTO DATA_CELLS (CELL_SHIF, CELL_NAME, CELL_DESC, CELL_ADDRESS, VID_ID, COLUMN_ID, SHEET_ID) "
    "VALUES (:CELL_SHIF, :CELL_NAME, :CELL_DESC, :CELL_ADDRESS, :VID_ID, :COLUMN_ID,:SHEET_ID)";
const char* const kInsertInfoCell =
    "INSERT INTO INF_CELLS VALUES(NULL, :CELL_SHIF, :CELL_NAME, :CELL_DESC, :CELL_ADDRESS, :VID_ID,:COL_ID,:SHEET_ID)";
const char* const kInsertCheckCell =
    "INSERT INTO CHECK_CELLS VALUES(NULL, :CELL_SHIF, :CELL_NAME, :CELL_DESC, :CELL_ADDRESS, :VID_ID,:COL_ID,:SHEET_ID)";

// Writes the info and check cells, which skip the look-up that data cells go through. An empty
// list prepares no statement.
template <class List>
void insertCells(db::Transaction& transaction, const char* sql, const List& cells)
{
    if (cells.isEmpty())
        return;
    // One statement is prepared for the list and executed again with new parameters for each cell.
    db::Query insert(transaction);
    insert.prepare(QString::fromLatin1(sql));
    for (const TCell* cell : cells) {
        insert.setParam(QStringLiteral("CELL_SHIF"), text(cell->code));
        insert.setParam(QStringLiteral("CELL_NAME"), text(cell->name));
        insert.setParam(QStringLiteral("CELL_DESC"), text(cell->description));
        insert.setParam(QStringLiteral("CELL_ADDRESS"), text(cell->address));
        insert.setParam(QStringLiteral("VID_ID"), idOf(cell->vid));
        // The parameter is named COL_ID to match the info and check statements; the data-cell
        // statement names it COLUMN_ID, which is one reason it is run separately.
        insert.setParam(QStringLiteral("COL_ID"), idOf(cell->column));
        insert.setParam(QStringLiteral("SHEET_ID"), idOf(cell->sheet));
        insert.execute();
    }
}

} // namespace

// Checks in a fixed order and reports only the first lack: row kind, then column, then sheet. Only
// the row-kind message names the sheet and the address.
QString TXmlToDBStruct::MissingAssociation(const TDataCell& cell)
{
    if (!cell.vid)
        return QStringLiteral("За Sheet: ") + (cell.sheet ? cell.sheet->name : QString()) + QStringLiteral("\r\n")
            + cell.code + cell.name + QStringLiteral(" Липсва асоцииран Вид клетка:") + cell.address;
    if (!cell.column)
        return cell.code + cell.name + QStringLiteral(" Липсва асоциирана Колона");
    if (!cell.sheet)
        return cell.code + cell.name + QStringLiteral(" Липсва асоцииран Sheet");
    return {};
}

QStringList TXmlToDBStruct::OversizedValues(db::Transaction& transaction, const QString& reportName) const
{
    // Character lengths of the columns the import writes, as this database
    // declares them (an upgraded database may allow more than a new one).
    QHash<QString, int> lengths;
    db::Query q(transaction);
    q.execute(QStringLiteral("select trim(rf.RDB$RELATION_NAME) || '.' || trim(rf.RDB$FIELD_NAME), "
                             "f.RDB$CHARACTER_LENGTH from RDB$RELATION_FIELDS rf "
                             "join RDB$FIELDS f on f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
                             "where rf.RDB$RELATION_NAME in ('REPORT', 'SHEETS', 'VID', 'COLUMNS', "
                             "'DATA_CELLS', 'INF_CELLS', 'CHECK_CELLS') and f.RDB$CHARACTER_LENGTH is not null"));
    // Keys look like "DATA_CELLS.CELL_NAME". The trim in the query strips the blank padding of
    // system-table names, so the keys match the literals passed to check.
    while (q.next())
        lengths.insert(q.value(0).toString(), q.value(1).toInt());

    QStringList messages;
    const auto check = [&](const char* column, const QString& what, const QString& value) {
        // A column the query did not return gets -1 and is never checked. After 20 messages,
        // further ones are dropped but checking goes on. For example, a 60-character sheet name
        // against a length of 50 adds "- Името на листа "…" е по-дълъг от 50 знака.".
        const int length = lengths.value(QString::fromLatin1(column), -1);
        if (length >= 0 && value.size() > length && messages.size() < 20)
            messages << QStringLiteral("- %1 \"%2\" е по-дълъг от %3 знака.").arg(what, value).arg(length);
    };
    for (const TReport* r : m_reports) {
        // When a replacing report name is given, that name is checked instead of the document's,
        // because it is the one ImportStructure writes.
        check("REPORT.REPORT_NAME", QStringLiteral("Името на отчета"), reportName.isEmpty() ? r->name : reportName);
        check("REPORT.REPORT_DESC", QStringLiteral("Описанието на отчета"), r->description);
    }
    for (const TSheet* sh : m_sheets) {
        check("SHEETS.SHEET_NAME", QStringLiteral("Името на листа"), sh->name);
        check("SHEETS.SHEET_XLS_NAME", QStringLiteral("Името на листа в книгата"), sh->xlsName);
        check("SHEETS.SHEET_DESC", QStringLiteral("Описанието на листа"), sh->description);
        check("SHEETS.SHEET_SHIF", QStringLiteral("Шифърът на листа"), sh->code);
        // DinKey is checked trimmed, the same form in which ImportStructure writes it.
        check("SHEETS.DIN_KEY", QStringLiteral("Ключът на динамичната област"), sh->dinKey.trimmed());
    }
    for (const TVid* v : m_vids) {
        check("VID.VID_SHIF", QStringLiteral("Шифърът на вида"), v->code);
        check("VID.VID_NAME", QStringLiteral("Името на вида"), v->name);
        check("VID.VID_DESC", QStringLiteral("Описанието на вида"), v->description);
        check("VID.DIN_ADDRESS", QStringLiteral("Адресът на ключа на вида"), v->dinAddress);
    }
    for (const TColumn* c : m_columns) {
        check("COLUMNS.COLUMN_SHIF", QStringLiteral("Шифърът на колоната"), c->code);
        check("COLUMNS.COLUMN_NAME", QStringLiteral("Името на колоната"), c->name);
        check("COLUMNS.COLUMN_DESC", QStringLiteral("Описанието на колоната"), c->description);
    }
    // Serves the three cell lists, which share field names and differ only in table.
    const auto checkCells = [&](const auto& cells, const char* table) {
        for (const TCell* cell : cells) {
            // Each key is the table plus the field, e.g. "INF_CELLS.CELL_ADDRESS"; the temporary
            // byte array lives until the check call returns.
            const QByteArray t(table);
            check((t + ".CELL_SHIF").constData(), QStringLiteral("Шифърът на клетката"), cell->code);
            check((t + ".CELL_NAME").constData(), QStringLiteral("Името на клетката"), cell->name);
            check((t + ".CELL_DESC").constData(), QStringLiteral("Описанието на клетката"), cell->description);
            check((t + ".CELL_ADDRESS").constData(), QStringLiteral("Адресът на клетката"), cell->address);
        }
    };
    checkCells(m_dataCells, "DATA_CELLS");
    checkCells(m_infoCells, "INF_CELLS");
    checkCells(m_checkCells, "CHECK_CELLS");
    return messages;
}

bool TXmlToDBStruct::ImportStructure(db::Transaction& transaction, int newReport, const QString& reportName,
                                     TRunFeedback& feedback)
{
    // Unlike the checks below, which return false, an empty report list throws.
    if (m_reports.isEmpty())
        throw TReportDefError(QStringLiteral("XML документът не съдържа отчет (елемент report в reports)."));

    // A data cell without its row kind, column or sheet stops the import.
    // All are checked before anything is written, so a stopped import never
    // leaves part of a report stored.
    for (const TDataCell* cell : m_dataCells) {
        const QString missing = MissingAssociation(*cell);
        if (!missing.isEmpty()) {
            feedback.Warning(missing);
            return false;
        }
    }

    // The length check reads the system tables, so the transaction must be running first; a
    // transaction the caller already started is reused.
    if (!transaction.isActive())
        transaction.start();
    // Every text is checked against its column before anything is written:
    // a value the database would refuse half-way must stop the import here.
    const QStringList tooLong = OversizedValues(transaction, reportName);
    if (!tooLong.isEmpty()) {
        feedback.Warning(tooLong.join(QStringLiteral("\n\r")));
        return false;
    }
    // Created only after both checks pass, so a stopped import never opens the progress window.
    // Its destructor closes the bar if any insert below throws.
    ImportProgress progress(feedback);

    {
        // The REPORT_ID each call returns is stored on the report, so that idOf can pass it to the
        // report's sheets. No progress stage is shown for reports.
        db::StoredProc proc(transaction, QStringLiteral("PROC_REPORT"));
        for (TReport* report : m_reports) {
            proc.setParam(QStringLiteral("REPORT_NAME"), text(reportName.isEmpty() ? report->name : reportName));
            proc.setParam(QStringLiteral("REPORT_DESC"), text(report->description));
            proc.execute();
            report->id = proc.value(QStringLiteral("REPORT_ID")).toLongLong();
        }
    }

    progress.stage(QStringLiteral("Добавяне на Sheet-ове"), m_sheets.count());
    if (!m_sheets.isEmpty()) {
        db::StoredProc proc(transaction, QStringLiteral("PROC_SHEET"));
        for (TSheet* sheet : m_sheets) {
            // newReport goes through unchanged as NEW_SHEET (1 or 0), and the procedure decides
            // whether an existing sheet is reused.
            proc.setParam(QStringLiteral("NEW_SHEET"), newReport);
            proc.setParam(QStringLiteral("SHEET_NAME"), text(sheet->name));
            proc.setParam(QStringLiteral("SHEET_XLS_NAME"), text(sheet->xlsName));
            proc.setParam(QStringLiteral("SHEET_DESC"), text(sheet->description));
            proc.setParam(QStringLiteral("SHEET_SHIF"), text(sheet->code));
            // DinFrom and DinTo are optional numbers, and blank ones give NULL. DINSTEP and
            // DINCOLUMN are always passed as NULL, whatever the document held.
            proc.setParam(QStringLiteral("DINFROM"), integerOrNull(sheet->dinFrom));
            proc.setParam(QStringLiteral("DINTO"), integerOrNull(sheet->dinTo));
            proc.setParam(QStringLiteral("DINKEY"), textOrNull(sheet->dinKey.trimmed()));
            proc.setParam(QStringLiteral("DINSTEP"), QVariant());
            proc.setParam(QStringLiteral("DINCOLUMN"), QVariant());
            proc.setParam(QStringLiteral("REPORT_ID"), idOf(sheet->report));
            proc.execute();
            sheet->id = proc.value(QStringLiteral("SHEET_ID")).toLongLong();
            progress.step();
        }
    }

    // Row kinds and columns declared at report level belong to no sheet:
    // the tables have no place for them and no cell ever finds them, so they
    // are not written.
    progress.stage(QStringLiteral("Добавяне на Видове"), m_vids.count());
    if (!m_vids.isEmpty()) {
        db::StoredProc proc(transaction, QStringLiteral("PROC_VID"));
        // One prepared update serves every row kind that has a parent, since PROC_VID itself takes
        // no parent.
        db::Query setParent(transaction);
        setParent.prepare(QStringLiteral("UPDATE VID SET PARENT_ID=:PARENT_ID WHERE VID_ID = :VID_ID"));
        for (TVid* vid : m_vids) {
            if (vid->sheet) {
                proc.setParam(QStringLiteral("VID_SHIF"), text(vid->code));
                proc.setParam(QStringLiteral("VID_NAME"), text(vid->name));
                proc.setParam(QStringLiteral("VID_DESC"), text(vid->description));
                proc.setParam(QStringLiteral("DIN_ADDRESS"), textOrNull(vid->dinAddress));
                proc.setParam(QStringLiteral("DIN_KEY"), QVariant());
                proc.setParam(QStringLiteral("SHEET_ID"), idOf(vid->sheet));
                proc.execute();
                vid->id = proc.value(QStringLiteral("VID_ID")).toLongLong();
                // The parser adds a parent to the list before its children, so the parent's id is
                // already set when a child is written. A report-level parent has report-level
                // children, which are skipped along with it.
                if (vid->parent) {
                    setParent.setParam(QStringLiteral("PARENT_ID"), idOf(vid->parent));
                    setParent.setParam(QStringLiteral("VID_ID"), idOf(vid));
                    setParent.execute();
                }
            }
            // The bar also steps for the skipped report-level row kinds, so it still reaches the
            // stage's full count.
            progress.step();
        }
    }

    progress.stage(QStringLiteral("Добавяне на Колони"), m_columns.count());
    if (!m_columns.isEmpty()) {
        db::StoredProc proc(transaction, QStringLiteral("PROC_COLUMNS"));
        for (TColumn* column : m_columns) {
            if (column->sheet) {
                proc.setParam(QStringLiteral("COLUMN_SHIF"), text(column->code));
                proc.setParam(QStringLiteral("COLUMN_NAME"), text(column->name));
                proc.setParam(QStringLiteral("COLUMN_DESC"), text(column->description));
                proc.setParam(QStringLiteral("SHEET_ID"), idOf(column->sheet));
                proc.execute();
                column->id = proc.value(QStringLiteral("COLUMN_ID")).toLongLong();
            }
            // As with row kinds, report-level columns are skipped but still counted.
            progress.step();
        }
    }

    progress.stage(QStringLiteral("Добавяне на адреси ..."), m_dataCells.count());
    if (!m_dataCells.isEmpty()) {
        // The check procedure looks for an existing cell by code, name, address, row kind, column
        // and sheet. The description is not part of this match.
        db::StoredProc check(transaction, QStringLiteral("PROC_DATA_CELLS_CHECK"));
        db::Query insert(transaction);
        insert.prepare(QString::fromLatin1(kInsertDataCell));
        // Counts data cells so that at every DataCellBatch-th one (5000, 10000, and so on) the
        // window gets to process events.
        int done = 0;
        for (TDataCell* cell : m_dataCells) {
            check.setParam(QStringLiteral("CELL_SHIF"), text(cell->code));
            check.setParam(QStringLiteral("CELL_NAME"), text(cell->name));
            check.setParam(QStringLiteral("CELL_ADDRESS"), text(cell->address));
            check.setParam(QStringLiteral("VID_ID"), idOf(cell->vid));
            check.setParam(QStringLiteral("COLUMN_ID"), idOf(cell->column));
            check.setParam(QStringLiteral("SHEET_ID"), idOf(cell->sheet));
            check.execute();
            const QVariant existing = check.value(QStringLiteral("CELL_ID"));
            // A NULL CELL_ID means no matching cell exists, and only then is a row inserted.
            if (existing.isNull()) {
                insert.setParam(QStringLiteral("CELL_SHIF"), text(cell->code));
                insert.setParam(QStringLiteral("CELL_NAME"), text(cell->name));
                insert.setParam(QStringLiteral("CELL_DESC"), text(cell->description));
                insert.setParam(QStringLiteral("CELL_ADDRESS"), text(cell->address));
                insert.setParam(QStringLiteral("VID_ID"), idOf(cell->vid));
                insert.setParam(QStringLiteral("COLUMN_ID"), idOf(cell->column));
                insert.setParam(QStringLiteral("SHEET_ID"), idOf(cell->sheet));
                insert.execute();
            } else {
                // A found cell takes the existing row's id. A newly inserted cell gets no id here,
                // because the insert returns none.
                cell->id = existing.toLongLong();
            }
            // The whole definition goes in one transaction, so a failure
            // leaves nothing of the report behind.
            if (++done % DataCellBatch == 0)
                feedback.ProcessEvents();
            progress.step();
        }
    }
    // The bar closes before the info and check cells, which are written without progress steps.
    progress.close();

    // Info and check cells are inserted directly, without the look-up that data cells go through.
    insertCells(transaction, kInsertInfoCell, m_infoCells);
    insertCells(transaction, kInsertCheckCell, m_checkCells);

    db::Query summary(transaction);
    // Only the sheets whose report_id is the first report's id are marked, whatever other reports
    // the document held.
    summary.prepare(QStringLiteral("update sheets  set   SUMMARY_REPORT = 1 where report_id = :report_id"));
    summary.setParam(QStringLiteral("report_id"), idOf(m_reports[0]));
    summary.execute();
    // Only this path commits. The false returns above leave the transaction running and
    // uncommitted, for the caller to handle.
    transaction.commit();
    return true;
}

} // namespace nolt
