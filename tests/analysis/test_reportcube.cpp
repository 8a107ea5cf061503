// The inquiry over stored report values on a real database: pivot totals
// against the database's own sums, the saved inquiries of a sheet, refresh
// and opening rules.
#include "analysisfixture.h"

#include "analysis/cubesession.h"
#include "analysis/pivotengine.h"
#include "analysis/pivotsheet.h"
#include "analysis/reportcube.h"
#include "db/query.h"

#include <QHash>
#include <cmath>
#include <gtest/gtest.h>

using namespace nolt;

namespace {

// Aggregates of the cube's rows grouped by `fields`, straight from the
// database: key = labels joined by '\x1f'.
QHash<QString, double> DatabaseAggregates(AnalysisFixture& f, const QStringList& fields, const QString& aggregate)
{
    // For fields A, B and "sum" this builds "select A, B, sum(CELL_VALUE) from (<cube query>) t
    // group by A, B". With no fields it builds one ungrouped row.
    const QString list = fields.join(", ");
    QString sql = "select " + (fields.isEmpty() ? QString() : list + ", ") + aggregate + "(CELL_VALUE) from ("
        + ReportCubeSql() + ") t";
    if (!fields.isEmpty())
        sql += " group by " + list;
    db::Query q(f.transaction);
    // The three named parameters bind the cube query to the fixture's report, period and sheet.
    q.execute(sql, {{"report_id", f.reportId}, {"period_id", f.periodId}, {"sheet_id", f.sheetId}});
    QHash<QString, double> result;
    while (q.next()) {
        QStringList key;
        for (int i = 0; i < fields.size(); ++i)
            key.append(PivotValueLabel(q.value(i)));
        // Keys use PivotValueLabel, so database values get the pivot's own header texts. The
        // '\x1f' separator keeps labels that contain commas or slashes from running together.
        result.insert(key.join('\x1f'), q.value(fields.size()).toDouble());
    }
    return result;
}

} // namespace

TEST(ReportCube, PivotTotalsEqualTheDatabaseSums)
{
    AnalysisFixture f;
    const TPivotData data = LoadReportCube(f.transaction, {f.reportId, f.periodId, f.sheetId});
    // The cube has one row per value stored for the sheet.
    ASSERT_EQ(data.RowCount(), f.sheetValues);
    EXPECT_EQ(data.Fields()[data.FieldIndex("VID_SHIF_NAME")].caption, "Вид");
    EXPECT_EQ(data.Fields()[data.FieldIndex("CELL_VALUE")].kind, TPivotFieldKind::Number);

    struct Grouping {
        QStringList rows;
        QStringList columns;
        TPivotAggregate aggregate;
        const char* sql;
    };
    // The groupings cover text and code fields, an empty row axis and an empty column axis, each
    // aggregate with its SQL name.
    const Grouping groupings[] = {
        {{"DIV_SHIF_NAME", "VID_SHIF_NAME"}, {"COL_SHIF_NAME"}, TPivotAggregate::Sum, "sum"},
        {{"VID_SHIF", "DIV_SHIF"}, {}, TPivotAggregate::Sum, "sum"},
        {{"CELL_ADDRESS"}, {"DIV_LONG_NAME", "COLUMN_SHIF"}, TPivotAggregate::Count, "count"},
        {{"FILE_NAME"}, {"VID_NAME"}, TPivotAggregate::Min, "min"},
        {{}, {"CELL_SHIF_NAME"}, TPivotAggregate::Max, "max"},
        {{"COLUMN_NAME"}, {"DIV_SHIF"}, TPivotAggregate::Average, "avg"},
    };
    for (const Grouping& g : groupings) {
        SCOPED_TRACE((g.rows.join(',') + " x " + g.columns.join(',') + " " + g.sql).toStdString());
        TPivotLayout layout;
        layout.rows = g.rows;
        layout.columns = g.columns;
        layout.measures = {{"CELL_VALUE", g.aggregate}};
        const TPivotResult result = ComputePivot(data, layout);
        // Every item and total of the pivot against the database's value
        // for the same grouping.
        QHash<QString, QHash<QString, double>> expected;
        int compared = 0;
        for (int r = 0; r < result.rows.size(); ++r) {
            for (int c = 0; c < result.columns.size(); ++c) {
                const QStringList& rowPath = result.rows[r].path;
                const QStringList& columnPath = result.columns[c].path;
                // A cell's grouping is the row fields as deep as its row path plus the column
                // fields as deep as its column path. For example, a first-level row subtotal
                // meeting the grand-total column groups by the first row field alone.
                const QStringList fields = g.rows.mid(0, rowPath.size()) + g.columns.mid(0, columnPath.size());
                const QString group = fields.join(',');
                // Each distinct field list is queried once and reused for every cell at that
                // level.
                if (!expected.contains(group))
                    expected.insert(group, DatabaseAggregates(f, fields, g.sql));
                const QString key = (rowPath + columnPath).join('\x1f');
                const double value = result.Value(r, c, 0);
                // A crossing the database does not return has no value, and the pivot must give
                // NaN there.
                if (!expected[group].contains(key)) {
                    EXPECT_TRUE(std::isnan(value)) << key.toStdString();
                    continue;
                }
                // The database averages NUMERIC(18,2) at two decimals, cutting the rest.
                const double tolerance = g.aggregate == TPivotAggregate::Average ? 0.01 : 0.005;
                EXPECT_NEAR(value, expected[group].value(key), tolerance) << key.toStdString();
                ++compared;
            }
        }
        // Every row has at least one crossing that is compared, its grand-total column among them.
        EXPECT_GE(compared, result.rows.size());
    }

    // Independent of the query: the grand total is what the fixture stored
    // for this sheet, report and period, other sheets and reports left out.
    const TPivotResult all = ComputePivot(data, TPivotLayout());
    EXPECT_NEAR(all.Value(0, 0, 0), f.sheetTotal, 0.005);
}

TEST(ReportCube, InquiriesAreListedPerSheetAndReopenToTheSamePivot)
{
    AnalysisFixture f;
    TReportCubeSession session(f.transaction);
    session.SetReport(f.reportId);
    session.SetPeriod(f.periodId);
    session.SetOwner(f.sheetId);
    // Refresh loads the cube for the report, period and owner set above.
    ASSERT_TRUE(session.Refresh());
    session.Layout().rows = {"DIV_SHIF_NAME"};
    session.Layout().columns = {"COL_SHIF_NAME"};
    session.Layout().rowSort = {TPivotAxisSort::By::Value, true, 0};
    // Folded paths are labels, so "02 Варна" must match a DIV_SHIF_NAME item.
    session.Layout().collapsedRows = {{"02 Варна"}};
    const TPivotSheet before = PivotToSheet(session.Compute());
    // The inquiry is saved with the current layout under the current owner, the sheet.
    session.AddInquiry("По поделения");

    // Inquiries are listed per owner, so another sheet sees none.
    session.SetOwner(f.otherSheetId);
    EXPECT_TRUE(session.Inquiries().isEmpty());
    session.SetOwner(f.sheetId);
    ASSERT_EQ(session.Inquiries().size(), 1);
    EXPECT_EQ(session.Inquiries().first().name, "По поделения");

    // Another window on a fresh connection opens it.
    f.db.reopen();
    // Here the inquiry is read through a new connection and transaction, so it counts only if it
    // was stored where a new connection sees it.
    db::Transaction transaction(f.db.connection(), db::TransactionKind::ReadCommitted);
    TReportCubeSession other(transaction);
    other.SetReport(f.reportId);
    other.SetPeriod(f.periodId);
    other.SetOwner(f.sheetId);
    const QVector<TSavedInquiry> inquiries = other.Inquiries();
    ASSERT_EQ(inquiries.size(), 1);
    // Listing inquiries does not load the cube; OpenInquiry loads it and applies the saved layout.
    EXPECT_FALSE(other.IsLoaded());
    ASSERT_TRUE(other.OpenInquiry(inquiries.first()));
    const TPivotSheet after = PivotToSheet(other.Compute());
    ASSERT_EQ(after.RowCount(), before.RowCount());
    ASSERT_EQ(after.ColumnCount(), before.ColumnCount());
    for (int r = 0; r < before.RowCount(); ++r) {
        for (int c = 0; c < before.ColumnCount(); ++c)
            EXPECT_EQ(after.Text(r, c), before.Text(r, c)) << r << "," << c;
    }

    // An inquiry is deleted by the id it was listed with.
    other.DeleteInquiry(inquiries.first().id);
    EXPECT_TRUE(other.Inquiries().isEmpty());
}

TEST(ReportCube, EmptyPeriodReloadsTheEmptyCubeButKeepsTheLayout)
{
    AnalysisFixture f;
    TReportCubeSession session(f.transaction);
    session.SetReport(f.reportId);
    session.SetPeriod(f.periodId);
    session.SetOwner(f.sheetId);
    ASSERT_TRUE(session.Refresh());
    session.Layout().rows = {"VID_SHIF_NAME"};
    session.AddInquiry("Редове");
    const TSavedInquiry inquiry = session.Inquiries().first();

    // The period now holds no values.
    session.SetPeriod(f.emptyPeriodId);
    session.Layout().rows = {"FILE_NAME"};
    // Opening loads the empty cube yet returns false and leaves the current layout, FILE_NAME, in
    // place of the saved one.
    EXPECT_FALSE(session.OpenInquiry(inquiry));
    EXPECT_TRUE(session.IsLoaded());
    EXPECT_EQ(session.Data().RowCount(), 0);
    EXPECT_EQ(session.Layout().rows, QStringList{"FILE_NAME"});

    session.SetPeriod(f.periodId);
    // With values back, opening applies the saved rows.
    EXPECT_TRUE(session.OpenInquiry(inquiry));
    EXPECT_EQ(session.Layout().rows, QStringList{"VID_SHIF_NAME"});
}

TEST(ReportCube, RefreshWithoutAPeriodDoesNothing)
{
    AnalysisFixture f;
    TReportCubeSession session(f.transaction);
    session.SetReport(f.reportId);
    session.SetOwner(f.sheetId);
    // Without a period, Refresh returns false and loads nothing.
    EXPECT_FALSE(session.Refresh());
    EXPECT_FALSE(session.IsLoaded());
    session.SetPeriod(f.periodId);
    // A report id of 0 stops Refresh in the same way as a missing period.
    session.SetReport(0);
    EXPECT_FALSE(session.Refresh());
    EXPECT_EQ(session.Data().RowCount(), 0);
}
