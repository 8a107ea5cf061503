/*
 * Consolidates a report's stored data into a template workbook: sheet values summed over a period,
 * then the rows of the report's tables. LoadSheets and LoadTables give the lists the user ticks,
 * and Validate checks the inputs. Run opens the template, fills every ticked sheet from
 * TPeriodSums and every ticked table from its TBL_ table, and drives three progress bars.
 * Single-cell writes go through tryWrite, so one failing cell does not stop the run.
 * StoreTemplatePath saves the chosen template path on the report and commits it at once.
 */
#include "outputs/consolidation.h"

#include "appcore/runfeedback.h"
#include "db/query.h"
#include "db/transaction.h"
#include "outputs/periodsums.h"
#include "outputs/variantcell.h"
#include "spreadsheet/spreadsheet.h"

#include <QFileInfo>

#include <exception>
#include <optional>

namespace nolt {

namespace {

// Only sheets that own data cells are listed; distinct collapses the join to one row per sheet.
const QString kSheetsSql = QStringLiteral(
    "select distinct s.sheet_xls_name,s.sheet_id, s.SUMMARY_REPORT, s.DIN_KEY\n"
    "from sheets s, data_cells d\n"
    "where s.report_id=:report_id\n"
    "and\n"
    "s.sheet_id=d.sheet_id\n"
    "order by s.sheet_id");

const QString kStorePathSql = QStringLiteral(
    "update REPORT\n"
    "set DAFAULT_FILE_PATH = :DAFAULT_FILE_PATH\n"
    "where (REPORT_ID = :REPORT_ID)");

// Row kinds that have a key-cell address; fillSheet writes their code or name there.
const QString kLabelsSql = QStringLiteral(
    "select vid_shif,vid_name, din_address from vid where sheet_id=:sheet_id and din_address is not null");

// The table's sheet is looked up by name within the report.
const QString kFindSheetSql = QStringLiteral(
    "select sheet_id from sheets where sheet_xls_name=:sheet_name and report_id=:report_id");
const QString kReadSheetSql = QStringLiteral("select * from sheets where sheet_id=:sheet_id");

// Ids are the only values pasted into statements, as decimal text. A
// division's rows keep the order in which its workbook listed them.
QString tableRowsSql(qint64 tblId)
{
    return QStringLiteral("select t.* , f.div_shif,f.div_long_name from TBL_") + QString::number(tblId)
        + QStringLiteral(" t join (select ff.file_id,ff.report_id,ff.period_id,d.div_shif,d.div_long_name "
                         "from files ff join divisions d on ff.div_id=d.div_id) f on t.file_id=f.file_id "
                         "and f.report_id=:report_id and f.period_id=:period_id order by f.div_shif, t.tbl_id");
}

QString tableColumnsSql(qint64 tblId)
{
    // Ordered by column number, so each row's cells are written left to right.
    return QStringLiteral("select * from TBL_STRUCT where TBL_ID=") + QString::number(tblId)
        + QStringLiteral("  order by ts_cell");
}

// Runs one write; a protected cell or an unusable address must not stop
// the run, so its failure is dropped.
template <typename Write>
void tryWrite(Write&& write)
{
    // Only std::exception is caught; the failed write is skipped and the run goes on.
    try {
        write();
    } catch (const std::exception&) {
    }
}

// Advances a bar and lets the window repaint.
void Step(TRunFeedback& feedback, const QString& bar)
{
    feedback.ProgressStep(bar);
    feedback.ProcessEvents();
}

} // namespace

TConsolidation::TConsolidation(db::Transaction& transaction)
    : m_transaction(transaction)
{
}

QList<TSheetRow> TConsolidation::LoadSheets(qint64 reportId) const
{
    QList<TSheetRow> out;
    db::Query q(m_transaction, kSheetsSql);
    q.setParam(QStringLiteral("report_id"), reportId);
    q.execute();
    while (q.next()) {
        TSheetRow s;
        s.id = q.value(QStringLiteral("SHEET_ID")).toLongLong();
        const QVariant summary = q.value(QStringLiteral("SUMMARY_REPORT"));
        // Ticked when SUMMARY_REPORT is invalid or equals 1; any other value leaves the sheet
        // unticked.
        s.active = !summary.isValid() || summary.toInt() == 1;
        s.xlsName = q.value(QStringLiteral("SHEET_XLS_NAME")).toString();
        s.dinKey = q.value(QStringLiteral("DIN_KEY")).toString();
        out.append(s);
    }
    return out;
}

QList<TTableRow> TConsolidation::LoadTables(qint64 reportId) const
{
    QList<TTableRow> out;
    // The report id is pasted in as decimal text.
    db::Query q(m_transaction,
                QStringLiteral("select * from tables where report_id=") + QString::number(reportId)
                    + QStringLiteral(" order by tbl_id"));
    q.execute();
    while (q.next()) {
        TTableRow t;
        // Every table starts out ticked.
        t.active = true;
        t.tblId = q.value(QStringLiteral("TBL_ID")).toLongLong();
        t.tblName = q.value(QStringLiteral("TBL_NAME")).toString();
        t.sheetName = q.value(QStringLiteral("SHEET_NAME")).toString();
        // TBL_BEGIN becomes the first row when SHEET_SPR_BEGIN falls outside 1..65535.
        t.tblBegin = q.value(QStringLiteral("TBL_BEGIN")).toLongLong();
        t.tblEnd = q.value(QStringLiteral("TBL_END")).toLongLong();
        t.sheetSprName = q.value(QStringLiteral("SHEET_SPR_NAME")).toString();
        t.sheetSprBegin = q.value(QStringLiteral("SHEET_SPR_BEGIN")).toLongLong();
        t.divCol = q.value(QStringLiteral("DIV_INFO_COL")).toInt();
        out.append(t);
    }
    return out;
}

void TConsolidation::StoreTemplatePath(qint64 reportId, const QString& collapsedPath)
{
    db::Query q(m_transaction, kStorePathSql);
    q.setParam(QStringLiteral("DAFAULT_FILE_PATH"), collapsedPath);
    q.setParam(QStringLiteral("REPORT_ID"), reportId);
    q.execute();
    // Commits the update and keeps the transaction open for the reads that follow.
    m_transaction.commitRetaining();
}

QStringList TConsolidation::Validate(const QString& templatePath, qint64 reportId, qint64 periodId)
{
    QStringList failures;
    const QFileInfo file(templatePath);
    // An empty path, a missing path and a directory all give the same failure.
    if (templatePath.isEmpty() || !file.exists() || !file.isFile())
        failures << QStringLiteral("- Не е избран валиден файл !");
    if (reportId == 0)
        failures << QStringLiteral("- Не е избран отчет !");
    if (periodId == 0)
        failures << QStringLiteral("- Не е избран период !");
    // Every failed check is listed; an empty list means the run may start.
    return failures;
}

void TConsolidation::Run(TSpreadsheet& sheet, const Options& options, const QList<TSheetRow>& sheets,
                         const QList<TTableRow>& tables, TRunFeedback& feedback)
{
    // Both bars are sized up front, with one step per row whether the row is ticked or not.
    feedback.ProgressStart(ConsolidationBars::Sheets(), static_cast<int>(sheets.size()));
    feedback.ProgressStart(ConsolidationBars::Tables(), static_cast<int>(tables.size()));

    sheet.OpenWorkbook(options.templatePath);
    // With calculation set to manual, the workbook is not recalculated after each write.
    sheet.SetCalculationManual(true);
    // Calculation goes back to automatic, with one recalculation, also when
    // the run stops half-way: the user gets a consistent, partly filled book.
    struct RestoreCalculation {
        TSpreadsheet& sheet;
        // Runs on normal exit and also when an exception leaves Run; its own failures are dropped
        // inside the destructor.
        ~RestoreCalculation()
        {
            tryWrite([&] {
                sheet.SetCalculationManual(false);
                sheet.Recalculate();
            });
        }
    } restore{sheet};

    // The period's values are read once for all sheets, and only when a
    // sheet is ticked.
    std::optional<TPeriodSums> sums;
    for (const TSheetRow& row : sheets) {
        // TPeriodSums is built at the first ticked sheet and then reused. If no sheet is ticked it
        // is never built, and the unticked sheets get a null pointer they never read.
        if (row.active && !sums)
            sums.emplace(m_transaction, options.periodId);
        fillSheet(sheet, options, row, sums ? &*sums : nullptr, feedback);
    }

    for (const TTableRow& row : tables) {
        // The first table whose sheet cannot be found ends the table pass, and the later tables
        // are not filled.
        if (!fillTable(sheet, options, row, feedback))
            break;
    }
}

void TConsolidation::fillSheet(TSpreadsheet& sheet, const Options& options, const TSheetRow& row,
                               const TPeriodSums* sums, TRunFeedback& feedback)
{
    // An unticked sheet only advances the sheet bar.
    if (!row.active) {
        Step(feedback, ConsolidationBars::Sheets());
        return;
    }
    sheet.SelectSheet(row.xlsName);

    // Key cells of the dynamic area show which row kind each block is.
    db::Query labels(m_transaction, kLabelsSql);
    labels.setParam(QStringLiteral("sheet_id"), row.id);
    labels.execute();
    while (labels.next()) {
        const QString address = labels.value(QStringLiteral("DIN_ADDRESS")).toString();
        QString label;
        // DIN_KEY "Shif" writes the code and "Name" writes the name; any other key writes no
        // labels.
        if (row.dinKey == QLatin1String("Shif"))
            label = labels.value(QStringLiteral("VID_SHIF")).toString();
        else if (row.dinKey == QLatin1String("Name"))
            label = labels.value(QStringLiteral("VID_NAME")).toString();
        else
            continue;
        tryWrite([&] { sheet.SetValue(address, CellVariant::text(label)); });
    }

    // sums is non-null here, because Run built it before the first ticked sheet.
    const QList<TPeriodSums::Row> values = sums->SheetRows(row.id);
    // The cells bar is restarted for each ticked sheet.
    feedback.ProgressStart(ConsolidationBars::Cells(), static_cast<int>(values.size()));
    for (const TPeriodSums::Row& v : values) {
        const QString& address = v.address;
        const double value = v.value();
        tryWrite([&] {
            // A cell whose formula text starts with '=' keeps its formula unless overrideFormulas
            // is set.
            if (options.overrideFormulas || !sheet.Formula(address).startsWith(QLatin1Char('=')))
                sheet.SetValue(address, CellVariant::number(value));
        });
        Step(feedback, ConsolidationBars::Cells());
    }
    Step(feedback, ConsolidationBars::Sheets());
}

bool TConsolidation::fillTable(TSpreadsheet& sheet, const Options& options, const TTableRow& row,
                               TRunFeedback& feedback)
{
    if (!row.active) {
        Step(feedback, ConsolidationBars::Tables());
        return true;
    }
    db::Query find(m_transaction, kFindSheetSql);
    find.setParam(QStringLiteral("sheet_name"), row.sheetName);
    find.setParam(QStringLiteral("report_id"), options.reportId);
    find.execute();
    // The message is reported, and false stops Run's table pass.
    if (!find.next()) {
        feedback.Error(QStringLiteral("Лист: ") + row.sheetName + QStringLiteral("не е намерен."));
        return false;
    }
    const qint64 sheetId = find.value(0).toLongLong();
    find.close();

    db::Query read(m_transaction, kReadSheetSql);
    read.setParam(QStringLiteral("sheet_id"), sheetId);
    read.execute();
    // Empty when no row is read back; the target sheet then comes from SHEET_SPR_NAME.
    const QString xlsName = read.next() ? read.value(QStringLiteral("SHEET_XLS_NAME")).toString() : QString();
    read.close();

    sheet.SelectSheet(row.sheetSprName.isEmpty() ? xlsName : row.sheetSprName);
    // SHEET_SPR_BEGIN 0 with TBL_BEGIN 12 starts at row 12; a value in 1..65535 takes precedence
    // over TBL_BEGIN.
    qint64 r = (row.sheetSprBegin >= 1 && row.sheetSprBegin <= 65535) ? row.sheetSprBegin : row.tblBegin;

    db::Query columns(m_transaction, tableColumnsSql(row.tblId));
    columns.execute();
    QList<int> cells;
    // Each TS_CELL number serves as both the field suffix and the target column.
    while (columns.next())
        cells.append(columns.value(QStringLiteral("TS_CELL")).toInt());

    db::Query rows(m_transaction, tableRowsSql(row.tblId));
    rows.setParam(QStringLiteral("report_id"), options.reportId);
    rows.setParam(QStringLiteral("period_id"), options.periodId);
    rows.execute();
    while (rows.next()) {
        for (int cell : cells) {
            // TS_CELL 3 reads field TBL_3 and writes it to column 3 of the current row.
            const QVariant value = rows.value(QStringLiteral("TBL_") + QString::number(cell));
            tryWrite([&] { sheet.SetCellValue(static_cast<int>(r), cell, VariantToCell(value)); });
        }
        // The division label goes to DIV_INFO_COL only when that column lies in 1..255.
        if (row.divCol >= 1 && row.divCol <= 255) {
            const QString label = rows.value(QStringLiteral("DIV_SHIF")).toString() + QLatin1Char(' ')
                + rows.value(QStringLiteral("DIV_LONG_NAME")).toString();
            tryWrite([&] { sheet.SetCellValue(static_cast<int>(r), row.divCol, CellVariant::text(label)); });
        }
        // One workbook row per stored row, continuing downward with no gap between divisions.
        ++r;
    }
    Step(feedback, ConsolidationBars::Tables());
    return true;
}

} // namespace nolt
