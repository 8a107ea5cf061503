/*
 * Reads the report catalogue tables (reports, periods, sheets, user tables, divisions) through
 * db::Query inside the caller's transaction and turns each row into the matching info struct.
 * Every load goes through ReadAll, which runs one SQL text with named parameters and hands each
 * row to a reader that takes columns by position. The by-name and by-id look-ups reuse the same
 * column lists and readers with a narrower where clause. The PickItems overloads then map loaded
 * lists to key and text pairs, keeping their order.
 */
#include "appcore/lookups.h"

#include "appcore/lookuperror.h"
#include "db/query.h"

namespace nolt {

namespace {

// Shared by the full loads and the single look-ups; the readers below take columns by index, so
// reordering a list here means changing its reader too.
const QString kReportColumns = QStringLiteral(
    "select REPORT_ID, REPORT_NAME, REPORT_DESC, DAFAULT_FILE_PATH, DIV_NAME_SHEET, DIV_NAME_ADDRESS from REPORT");
const QString kPeriodColumns = QStringLiteral(
    "select PERIOD_ID, PERIOD_NAME, PERIOD_DESC, PERIOD_BEGIN, PERIOD_END from PERIODS");
const QString kSheetColumns = QStringLiteral(
    "select SHEET_ID, REPORT_ID, SHEET_NAME, SHEET_XLS_NAME, SHEET_DESC, SHEET_SHIF, DIN_KEY, SUMMARY_REPORT "
    "from SHEETS");

TReportInfo ReadReport(db::Query& q)
{
    TReportInfo r;
    r.id = q.value(0).toLongLong();
    r.name = q.value(1).toString();
    r.description = q.value(2).toString();
    r.templatePath = q.value(3).toString();
    r.divNameSheet = q.value(4).toString();
    r.divNameAddress = q.value(5).toString();
    return r;
}

TPeriodInfo ReadPeriod(db::Query& q)
{
    TPeriodInfo p;
    p.id = q.value(0).toLongLong();
    p.name = q.value(1).toString();
    p.description = q.value(2).toString();
    p.begin = q.value(3).toDate();
    p.end = q.value(4).toDate();
    return p;
}

TSheetInfo ReadSheet(db::Query& q)
{
    TSheetInfo s;
    s.id = q.value(0).toLongLong();
    s.reportId = q.value(1).toLongLong();
    s.name = q.value(2).toString();
    s.xlsName = q.value(3).toString();
    s.description = q.value(4).toString();
    s.code = q.value(5).toString();
    s.dinKey = q.value(6).toString();
    const QVariant summary = q.value(7);
    // An invalid QVariant counts as true; a valid one is true when nonzero, so 0 gives false and 2
    // gives true.
    s.summaryReport = summary.isValid() ? summary.toInt() != 0 : true;
    return s;
}

// Rows come back in the cursor's order, so the SQL's order by decides the vector's order; no
// matching row gives an empty vector, not an error.
template <typename T, typename Read>
QVector<T> ReadAll(db::Transaction& transaction, const QString& sql, const QVariantMap& params, Read read)
{
    db::Query q(transaction);
    q.execute(sql, params);
    QVector<T> out;
    while (q.next())
        out.append(read(q));
    return out;
}

QString DateText(const QDate& date)
{
    // An invalid date gives an empty string but Caption still adds both blanks, so name "Q1" with
    // no dates reads "Q1" followed by two spaces.
    return date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

} // namespace

QString TPeriodInfo::Caption() const
{
    // The joined text is cut to its first 82 characters; anything shorter is kept whole.
    return (name + QLatin1Char(' ') + DateText(begin) + QLatin1Char(' ') + DateText(end)).left(82);
}

QString TDivisionInfo::Caption() const
{
    // With code "07" and long name "Sofia" the caption is "07 Sofia"; with no code it is just
    // "Sofia". Either way it is cut to 61 characters.
    return (code.isEmpty() ? longName : code + QLatin1Char(' ') + longName).left(61);
}

QVector<TReportInfo> LoadReports(db::Transaction& transaction)
{
    return ReadAll<TReportInfo>(transaction, kReportColumns + QStringLiteral(" order by REPORT_ID"), {}, ReadReport);
}

QVector<TPeriodInfo> LoadPeriods(db::Transaction& transaction)
{
    return ReadAll<TPeriodInfo>(transaction, kPeriodColumns + QStringLiteral("\norder by period_name"), {}, ReadPeriod);
}

QVector<TSheetInfo> LoadSheets(db::Transaction& transaction, qint64 reportId)
{
    return ReadAll<TSheetInfo>(transaction, kSheetColumns + QStringLiteral(" where REPORT_ID = :report_id order by SHEET_ID"),
                               {{QStringLiteral("report_id"), reportId}}, ReadSheet);
}

QVector<TTableInfo> LoadTables(db::Transaction& transaction, qint64 reportId)
{
    return ReadAll<TTableInfo>(
        transaction,
        QStringLiteral("select TBL_ID, REPORT_ID, TBL_NAME, SHEET_NAME, GENERATED, TBL_ACTIVE from TABLES "
                       "where REPORT_ID = :report_id order by TBL_ID"),
        {{QStringLiteral("report_id"), reportId}}, [](db::Query& q) {
            TTableInfo t;
            t.id = q.value(0).toLongLong();
            t.reportId = q.value(1).toLongLong();
            t.name = q.value(2).toString();
            t.sheetName = q.value(3).toString();
            // Only the value 1 counts as set, so 2 reads as false here, unlike SUMMARY_REPORT,
            // where any nonzero value is true.
            t.generated = q.value(4).toInt() == 1;
            t.active = q.value(5).toInt() == 1;
            return t;
        });
}

QVector<TDivisionInfo> LoadDivisions(db::Transaction& transaction, bool withIntakeCreated)
{
    // The clause is chosen only by the bool, so no caller text reaches the SQL; ties on DIV_SHIF
    // fall back to key order.
    QString sql = QStringLiteral("select DIV_ID, DIV_SHIF, DIV_NAME, DIV_LONG_NAME, FROM_INPUT_VALUES from DIVISIONS");
    if (!withIntakeCreated)
        sql += QStringLiteral(" where FROM_INPUT_VALUES is null");
    sql += QStringLiteral(" order by DIV_SHIF, DIV_ID");
    return ReadAll<TDivisionInfo>(transaction, sql, {}, [](db::Query& q) {
        TDivisionInfo d;
        d.id = q.value(0).toLongLong();
        d.code = q.value(1).toString();
        d.name = q.value(2).toString();
        d.longName = q.value(3).toString();
        // Set whenever the column holds a valid value, whatever that value is.
        d.fromIntake = q.value(4).isValid();
        return d;
    });
}

QVector<TPickItem> PickItems(const QVector<TReportInfo>& reports)
{
    QVector<TPickItem> out;
    for (const auto& r : reports)
        out.append({r.id, r.name});
    return out;
}

QVector<TPickItem> PickItems(const QVector<TPeriodInfo>& periods)
{
    QVector<TPickItem> out;
    for (const auto& p : periods)
        out.append({p.id, p.Caption()});
    return out;
}

QVector<TPickItem> PickItems(const QVector<TSheetInfo>& sheets)
{
    QVector<TPickItem> out;
    for (const auto& s : sheets)
        out.append({s.id, s.xlsName});
    return out;
}

QVector<TPickItem> PickItems(const QVector<TTableInfo>& tables)
{
    QVector<TPickItem> out;
    for (const auto& t : tables)
        out.append({t.id, t.name});
    return out;
}

QVector<TPickItem> PickItems(const QVector<TDivisionInfo>& divisions)
{
    QVector<TPickItem> out;
    for (const auto& d : divisions)
        out.append({d.id, d.Caption()});
    return out;
}

// "rows 1" with order by REPORT_ID makes duplicate names resolve to the lowest key. The name is
// compared with plain equality, so case follows the database's rules.
TReportInfo ReportByName(db::Transaction& transaction, const QString& name)
{
    const auto found = ReadAll<TReportInfo>(
        transaction, kReportColumns + QStringLiteral(" where REPORT_NAME = :name order by REPORT_ID rows 1"),
        {{QStringLiteral("name"), name}}, ReadReport);
    if (found.isEmpty())
        throw TLookupError(QStringLiteral("Няма отчет с име \"%1\".").arg(name).toStdString());
    return found.first();
}

TPeriodInfo PeriodByName(db::Transaction& transaction, const QString& name)
{
    const auto found = ReadAll<TPeriodInfo>(
        transaction, kPeriodColumns + QStringLiteral(" where PERIOD_NAME = :name order by PERIOD_ID rows 1"),
        {{QStringLiteral("name"), name}}, ReadPeriod);
    if (found.isEmpty())
        throw TLookupError(QStringLiteral("Няма период с име \"%1\".").arg(name).toStdString());
    return found.first();
}

TSheetInfo SheetByName(db::Transaction& transaction, qint64 reportId, const QString& xlsName)
{
    // Both sides go through upper(), so the worksheet name is matched without regard to case,
    // unlike the report and period names.
    const auto found = ReadAll<TSheetInfo>(
        transaction,
        kSheetColumns + QStringLiteral(" where REPORT_ID = :report_id and upper(SHEET_XLS_NAME) = upper(:name) "
                                       "order by SHEET_ID rows 1"),
        {{QStringLiteral("report_id"), reportId}, {QStringLiteral("name"), xlsName}}, ReadSheet);
    if (found.isEmpty())
        throw TLookupError(QStringLiteral("Няма лист с име \"%1\".").arg(xlsName).toStdString());
    return found.first();
}

// No match gives a default-constructed TReportInfo with id 0 rather than a TLookupError, so
// callers test the id.
TReportInfo ReportById(db::Transaction& transaction, qint64 id)
{
    const auto found = ReadAll<TReportInfo>(transaction, kReportColumns + QStringLiteral(" where REPORT_ID = :id"),
                                            {{QStringLiteral("id"), id}}, ReadReport);
    return found.isEmpty() ? TReportInfo{} : found.first();
}

TPeriodInfo PeriodById(db::Transaction& transaction, qint64 id)
{
    const auto found = ReadAll<TPeriodInfo>(transaction, kPeriodColumns + QStringLiteral(" where PERIOD_ID = :id"),
                                            {{QStringLiteral("id"), id}}, ReadPeriod);
    return found.isEmpty() ? TPeriodInfo{} : found.first();
}

} // namespace nolt
