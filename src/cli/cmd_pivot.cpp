// pivot: the OLAP inquiry over one sheet's stored values for a period (or,
// with --table, over a user-defined table's rows), written to .csv, .xlsx,
// .ods or .pdf; the layout comes from the options or from a saved inquiry
// of the sheet (or table), and can be saved as one.
#include "analysis/pivotengine.h"
#include "analysis/pivotexport.h"
#include "analysis/pivotpagepainter.h"
#include "analysis/pivotsheet.h"
#include "analysis/reportcube.h"
#include "analysis/savedinquiries.h"
#include "analysis/tablecube.h"
#include "appcore/lookups.h"
#include "cli/cliargs.h"
#include "cli/clierror.h"
#include "cli/clilookup.h"
#include "cli/clioutput.h"
#include "db/connection.h"
#include "db/query.h"
#include "db/transaction.h"
#include "spreadsheet/spreadsheet.h"

#include <QElapsedTimer>
#include <QFileInfo>

#include <stdexcept>

namespace nolt {

namespace {

// Resolves each comma-separated piece to a field's internal name, first through FieldIndex and
// then by exact caption. Pieces are trimmed and empty ones skipped, so "Region, ,Year" gives two
// lookups. The result keeps the option's order and any duplicates. An unmatched piece throws a
// usage error listing every field as "name (caption)".
QStringList FieldNames(const QString& option, const TPivotData& data)
{
    QStringList names;
    for (QString text : option.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        text = text.trimmed();
        int index = data.FieldIndex(text);
        // The loop condition stops at the first caption match, so the earlier field wins when
        // captions repeat.
        for (int i = 0; index < 0 && i < data.FieldCount(); ++i) {
            if (data.Fields()[i].caption == text)
                index = i;
        }
        if (index < 0) {
            QStringList known;
            for (const TPivotField& field : data.Fields())
                known.append(field.name + QStringLiteral(" (") + field.caption + QLatin1Char(')'));
            throw CliUsageError(QStringLiteral("unknown field \"%1\"; the fields are: %2")
                                    .arg(text, known.join(QStringLiteral(", ")))
                                    .toStdString());
        }
        names.append(data.Fields()[index].name);
    }
    return names;
}

// Holds either a report sheet or a user table; id 0 means nothing has been found yet.
struct Sheet {
    qint64 id = 0;
    QString name;
};

// The sheet of the report whose worksheet is named so, or the report's
// first sheet when no name is given.
Sheet FindSheet(db::Transaction& transaction, qint64 reportId, const QString& name)
{
    // With no name, :name is bound to a null QVariant, so the cast test is true and every sheet of
    // the report matches. With a name, only sheets with that exact worksheet name match. In both
    // cases, ordering by SHEET_ID makes the lowest id the row that is taken.
    db::Query query(transaction);
    query.execute(QStringLiteral("select SHEET_ID, SHEET_XLS_NAME from SHEETS where REPORT_ID = :report "
                                 "and (SHEET_XLS_NAME = :name or cast(:name as varchar(30)) is null) "
                                 "order by SHEET_ID"),
                  {{QStringLiteral("report"), reportId}, {QStringLiteral("name"), name.isEmpty() ? QVariant() : name}});
    if (!query.next()) {
        throw std::runtime_error((name.isEmpty() ? QStringLiteral("Отчетът няма листове.")
                                                 : QStringLiteral("Няма лист с име \"%1\".").arg(name))
                                     .toStdString());
    }
    return {query.value(0).toLongLong(), query.value(1).toString()};
}

} // namespace

// Checks the options, then reads in a snapshot transaction. The layout is taken from a saved
// inquiry and then the options, computed, and written by the output's suffix. The transaction is
// committed only when --save-as is given; otherwise it is left to its Rollback default action.
int runPivot(CliArgs& args)
{
    const db::ConnectionParams params = cliConnectionParams(args);
    const QString reportName = args.required(QStringLiteral("report"));
    const QString periodName = args.required(QStringLiteral("period"));
    const QString sheetName = args.value(QStringLiteral("sheet"));
    const QString tableName = args.value(QStringLiteral("table"));
    const QString rows = args.value(QStringLiteral("rows"));
    const QString columns = args.value(QStringLiteral("columns"));
    const QString measure = args.value(QStringLiteral("measure"));
    const QString saved = args.value(QStringLiteral("layout"));
    const QString saveAs = args.value(QStringLiteral("save-as"));
    const QString out = QFileInfo(args.required(QStringLiteral("out"))).absoluteFilePath();
    args.finish();
    // Lower-casing lets "Report.PDF" pass. Every suffix other than csv and pdf goes through the
    // spreadsheet writer.
    const QString suffix = QFileInfo(out).suffix().toLower();
    if (!QStringList{"csv", "xlsx", "ods", "xls", "pdf"}.contains(suffix))
        throw CliUsageError("--out must end in .csv, .xlsx, .ods, .xls or .pdf");
    if (!sheetName.isEmpty() && !tableName.isEmpty())
        throw CliUsageError("give --sheet or --table, not both");
    // Without --rows, a saved layout must supply the rows; --columns or --measure alone is not
    // enough.
    if (rows.isEmpty() && saved.isEmpty())
        throw CliUsageError("give --rows, or --layout with a saved inquiry");
    TPivotAggregate aggregate = TPivotAggregate::Sum;
    if (!measure.isEmpty() && !PivotAggregateFromKey(measure, &aggregate))
        throw CliUsageError("--measure is one of sum, count, min, max, avg");

    db::Connection connection;
    connection.open(params);
    db::Transaction transaction(connection, db::TransactionKind::Snapshot, db::DefaultAction::Rollback);
    const qint64 reportId = ReportByName(transaction, reportName).id;
    const qint64 periodId = PeriodByName(transaction, periodName).id;
    // The sheet, or the user table, the inquiry reads and keeps its layouts for.
    Sheet sheet;
    if (tableName.isEmpty()) {
        sheet = FindSheet(transaction, reportId, sheetName);
    } else {
        // The sheet.id == 0 test keeps the first table with the given name. When none matches, id
        // stays 0 and the command stops.
        for (const TCubeTable& table : CubeTables(transaction, reportId)) {
            if (table.name == tableName && sheet.id == 0)
                sheet = {table.id, table.name};
        }
        if (sheet.id == 0)
            throw std::runtime_error(
                QStringLiteral("Няма създадена и активна таблица с име \"%1\".").arg(tableName).toStdString());
    }

    QElapsedTimer timer;
    timer.start();
    // The two loaders take their arguments in different orders; the table cube gets the table id
    // first.
    const TPivotData data = tableName.isEmpty() ? LoadReportCube(transaction, {reportId, periodId, sheet.id})
                                                : LoadTableCube(transaction, sheet.id, reportId, periodId);
    // restart returns the milliseconds since the last start and resets the timer. readMs therefore
    // covers only loading, and pivotMs only computing and converting.
    const qint64 readMs = timer.restart();

    TSavedInquiries inquiries(transaction, tableName.isEmpty() ? TSavedInquiries::Kind::ReportSheet
                                                               : TSavedInquiries::Kind::UserTable);
    TPivotLayout layout;
    // The layout is built in layers: the saved inquiry first, then --rows, --columns and --measure
    // each replace only their own part. For example, --layout X --columns Year keeps X's rows and
    // measures.
    if (!saved.isEmpty()) {
        const TSavedInquiry inquiry = inquiries.ByName(sheet.id, saved);
        if (inquiry.id == 0)
            throw std::runtime_error(
                QStringLiteral("\"%1\" няма справка с име \"%2\".").arg(sheet.name, saved).toStdString());
        layout = TPivotLayout::FromBytes(inquiry.layout);
    }
    if (!rows.isEmpty())
        layout.rows = FieldNames(rows, data);
    if (!columns.isEmpty())
        layout.columns = FieldNames(columns, data);
    // The aggregate is applied to the field of the first default measure only; value(0) gives a
    // default-constructed entry when there is none.
    if (!measure.isEmpty())
        layout.measures = {{DefaultPivotMeasures(data).value(0).field, aggregate}};

    const TPivotResult result = ComputePivot(data, layout);
    const TPivotSheet table = PivotToSheet(result);
    const qint64 pivotMs = timer.restart();

    const QString title = QStringLiteral("%1 - %2 - %3").arg(reportName, periodName, sheet.name);
    if (suffix == QLatin1String("csv")) {
        WritePivotCsv(table, out);
    } else if (suffix == QLatin1String("pdf")) {
        WritePivotPdf(table, out, title);
    } else {
        // The headless writer is stopped both on success and when writing throws, and the
        // exception is then rethrown.
        std::unique_ptr<TSpreadsheet> writer = CreateWriter(WriterDisplay::Headless);
        writer->StartReader();
        try {
            WritePivotWorkbook(*writer, table, out);
        } catch (...) {
            writer->StopReader();
            throw;
        }
        writer->StopReader();
    }
    // An inquiry with the same name gets the new layout; otherwise one is added. The saved layout
    // is the final merged one. Saving happens only after the file is written, so a failed write
    // saves nothing.
    if (!saveAs.isEmpty()) {
        const TSavedInquiry existing = inquiries.ByName(sheet.id, saveAs);
        if (existing.id != 0)
            inquiries.SetLayout(existing.id, layout.ToBytes());
        else
            inquiries.Add(sheet.id, saveAs, layout.ToBytes());
        transaction.commit();
        cliOut(QStringLiteral("Справката е запазена като \"%1\" за \"%2\".").arg(saveAs, sheet.name));
    }
    // The column count is column groups times measures: 4 column headers with 2 measures print as
    // 8.
    cliOut(QStringLiteral("Справката е записана: %1 (стойности: %2, редове: %3, колони: %4; четене %5 ms, "
                          "обобщаване %6 ms)")
               .arg(out)
               .arg(result.sourceRows)
               .arg(result.rows.size())
               .arg(result.columns.size() * result.MeasureCount())
               .arg(readMs)
               .arg(pivotMs));
    return 0;
}

} // namespace nolt
