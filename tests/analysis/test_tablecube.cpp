// The inquiry over a user-defined table on a real database: captions that
// would break a statement, a table without columns, the tables offered,
// rows of other reports and periods left out, inquiries kept per table.
#include "analysisfixture.h"

#include "analysis/pivotengine.h"
#include "analysis/tablecube.h"
#include "db/query.h"

#include <gtest/gtest.h>

using namespace nolt;

namespace {

// A created user table TBL_<n> of the fixture's report with the given
// columns (sheet column, type, caption); returns n.
qint64 AddTable(AnalysisFixture& f, const QString& name, const QList<std::tuple<int, QString, QString>>& columns,
                int generated = 1, int active = 1, qint64 reportId = 0)
{
    // A TABLES row comes first, then one TBL_STRUCT row per column, building a CREATE TABLE with a
    // TBL_<cell> column each. VARCHAR becomes VARCHAR(100), NUMERIC becomes NUMERIC(15,2), other
    // types stay as given, and a reportId of 0 means the fixture's report.
    const qint64 id = f.next("GEN_TABLE_ID");
    f.exec("insert into TABLES (TBL_ID, TBL_NAME, SHEET_NAME, REPORT_ID, GENERATED, TBL_ACTIVE) "
           "values (:id, :name, 'Лист1', :report, :generated, :active)",
           {{"id", id}, {"name", name}, {"report", reportId ? reportId : f.reportId}, {"generated", generated},
            {"active", active}});
    // Every table has TBL_ID and FILE_ID. The rows below tie FILE_ID to FILES, which carry the
    // division, report and period.
    QString ddl = QString("CREATE TABLE TBL_%1 (TBL_ID BIGINT NOT NULL PRIMARY KEY, FILE_ID BIGINT").arg(id);
    for (const auto& [cell, type, caption] : columns) {
        f.exec("insert into TBL_STRUCT (TS_ID, TBL_ID, TS_CELL, TS_TYPE, TS_NAME) values (:id, :t, :c, :type, :name)",
               {{"id", f.next("GEN_TBL_STRUCT_ID")}, {"t", id}, {"c", cell}, {"type", type}, {"name", caption}});
        ddl += QString(", TBL_%1 %2").arg(cell).arg(type == "VARCHAR" ? "VARCHAR(100)" : type == "NUMERIC" ? "NUMERIC(15,2)" : type);
    }
    // The table itself is created only when generated is 1, so a table marked as not created has
    // its description but no table. The commit lets the inserts that follow use it while the
    // transaction stays open.
    if (generated == 1) {
        f.exec(ddl + ")");
        f.transaction.commitRetaining();
    }
    return id;
}

} // namespace

TEST(TableCube, CaptionsWithQuotesOrOfAnyLengthDoNotEnterTheStatement)
{
    AnalysisFixture f;
    const QString quoted = "Марка \"Шкода\"";
    // The column with an empty caption is expected to show its column name, TBL_7.
    const QString longCaption = "Регистрационен номер на автомобила";  // far beyond 31 bytes
    const qint64 table = AddTable(f, "Автомобили", {{3, "VARCHAR", quoted}, {5, "NUMERIC", longCaption}, {7, "DATE", ""}});
    // Two rows of this report and period, one of another report, one of
    // another period.
    qint64 otherPeriodFile = f.next("GEN_FILES_ID");
    f.exec("insert into FILES (FILE_ID, DIV_ID, REPORT_ID, PERIOD_ID) values (:id, :d, :r, :p)",
           {{"id", otherPeriodFile}, {"d", f.divisionIds[0]}, {"r", f.reportId}, {"p", f.emptyPeriodId}});
    qint64 otherReportFile = f.next("GEN_FILES_ID");
    f.exec("insert into FILES (FILE_ID, DIV_ID, REPORT_ID, PERIOD_ID) values (:id, :d, :r, :p)",
           {{"id", otherReportFile}, {"d", f.divisionIds[0]}, {"r", f.otherReportId}, {"p", f.periodId}});
    const QString insert = QString("insert into TBL_%1 (TBL_ID, FILE_ID, TBL_3, TBL_5, TBL_7) values (:id, :f, :a, :b, :d)").arg(table);
    f.exec(insert, {{"id", 1}, {"f", f.fileIds[0]}, {"a", "A 1234 BC"}, {"b", 10.5}, {"d", QDate(2024, 12, 1)}});
    f.exec(insert, {{"id", 2}, {"f", f.fileIds[1]}, {"a", "B 5678 CA"}, {"b", 4.25}, {"d", QVariant()}});
    f.exec(insert, {{"id", 3}, {"f", otherPeriodFile}, {"a", "X"}, {"b", 100.0}, {"d", QVariant()}});
    f.exec(insert, {{"id", 4}, {"f", otherReportFile}, {"a", "Y"}, {"b", 1000.0}, {"d", QVariant()}});

    // Only the two rows whose files belong to this report and period are loaded.
    const TPivotData data = LoadTableCube(f.transaction, table, f.reportId, f.periodId);
    ASSERT_EQ(data.RowCount(), 2);
    QStringList captions;
    for (const TPivotField& field : data.Fields())
        captions.append(field.caption);
    // Three fixed fields come first, then one per described column in order, with quote and length
    // kept as written.
    EXPECT_EQ(captions, QStringList({"Поделение", "Шифър поделение", "Отчет", quoted, longCaption, "TBL_7"}));
    // NUMERIC is read as Number and DATE as Date.
    EXPECT_EQ(data.Fields()[4].kind, TPivotFieldKind::Number);
    EXPECT_EQ(data.Fields()[5].kind, TPivotFieldKind::Date);
    // Code gives a row's item code for a field and Label turns it back into text.
    EXPECT_EQ(data.Label(0, data.Code(0, 0)), "София");
    EXPECT_EQ(data.Label(2, data.Code(2, 0)), "Отчет");

    TPivotLayout layout;
    // The layout names the column by its key, TBL_3, while the result shows its caption.
    layout.rows = {"TBL_3"};
    const TPivotResult result = ComputePivot(data, layout);
    // The two plates plus the grand total.
    ASSERT_EQ(result.rows.size(), 3);
    // The sum is 10.5 + 4.25 = 14.75; the 100.0 and 1000.0 rows of the other files are absent.
    EXPECT_DOUBLE_EQ(result.Value(2, 0, 0), 14.75);   // the first number column, other files left out
    EXPECT_EQ(result.rowFieldCaptions, QStringList{quoted});
}

TEST(TableCube, ATableWithoutColumnsCarriesTheDivisionAndReportFields)
{
    AnalysisFixture f;
    const qint64 table = AddTable(f, "Празна", {});
    f.exec(QString("insert into TBL_%1 (TBL_ID, FILE_ID) values (1, :f)").arg(table), {{"f", f.fileIds[2]}});
    const TPivotData data = LoadTableCube(f.transaction, table, f.reportId, f.periodId);
    // With no described columns, only the three fixed fields remain.
    ASSERT_EQ(data.FieldCount(), 3);
    ASSERT_EQ(data.RowCount(), 1);
    // The third file's division code reads "03".
    EXPECT_EQ(data.Label(1, data.Code(1, 0)), "03");
    // Without a number field the pivot counts rows.
    const TPivotResult result = ComputePivot(data, TPivotLayout());
    // There is one row and nothing to sum, so the count is 1.
    EXPECT_DOUBLE_EQ(result.Value(0, 0, 0), 1);
}

TEST(TableCube, OnlyCreatedActiveTablesOfTheReportAreOffered)
{
    AnalysisFixture f;
    // The tables go in with Б before А, yet the list is expected sorted by name.
    AddTable(f, "Б активна", {});
    AddTable(f, "А активна", {});
    // These three are left out: inactive, not created, and belonging to another report.
    AddTable(f, "Неактивна", {}, 1, 0);
    AddTable(f, "Несъздадена", {}, 0, 1);
    AddTable(f, "На друг отчет", {}, 1, 1, f.otherReportId);
    QStringList names;
    for (const TCubeTable& table : CubeTables(f.transaction, f.reportId))
        names.append(table.name);
    EXPECT_EQ(names, QStringList({"А активна", "Б активна"}));
}

TEST(TableCube, InquiriesAreKeptPerTable)
{
    AnalysisFixture f;
    // An INTEGER column counts as a number field, so it is the one summed below.
    const qint64 first = AddTable(f, "Първа", {{3, "INTEGER", "Брой"}});
    const qint64 second = AddTable(f, "Втора", {});
    f.exec(QString("insert into TBL_%1 (TBL_ID, FILE_ID, TBL_3) values (1, :f, 7)").arg(first), {{"f", f.fileIds[0]}});
    TTableCubeSession session(f.transaction);
    session.SetReport(f.reportId);
    session.SetPeriod(f.periodId);
    // The owner here is a table id, so inquiries are kept per table.
    session.SetOwner(first);
    ASSERT_TRUE(session.Refresh());
    session.Layout().rows = {"Поделение"};
    session.AddInquiry("По поделения");
    session.SetOwner(second);
    EXPECT_TRUE(session.Inquiries().isEmpty());
    session.SetOwner(first);
    ASSERT_EQ(session.Inquiries().size(), 1);
    // The layout is reset so that only OpenInquiry can bring the rows back.
    session.Layout() = TPivotLayout();
    ASSERT_TRUE(session.OpenInquiry(session.Inquiries().first()));
    EXPECT_EQ(session.Layout().rows, QStringList{"Поделение"});
    // The single row's TBL_3 is 7.
    EXPECT_DOUBLE_EQ(session.Compute().Value(0, 0, 0), 7);
}
