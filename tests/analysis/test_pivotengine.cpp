// The pivot engine on rows held in memory: grouping, totals, measures,
// filters, sorting, collapsing, the layout document and number texts.
#include "analysis/pivotengine.h"
#include "analysis/pivotsheet.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace nolt;

namespace {

// Region, town, kind, amount: two regions, three towns, two kinds.
TPivotData SampleData()
{
    // Each field is given as key, caption and kind. Layouts and paths name fields by key, while
    // captions such as "Сума" are what the result and sheet texts show.
    TPivotData data({{"REGION", "Област", TPivotFieldKind::Text},
                     {"TOWN", "Град", TPivotFieldKind::Text},
                     {"KIND", "Вид", TPivotFieldKind::Text},
                     {"AMOUNT", "Сума", TPivotFieldKind::Number}});
    // Of the seven rows, the last has an empty amount. So there are six values: all 27.75, Юг 10.5
    // + 4 + 3 = 17.5, Север 7.25 + 1 + 2 = 10.25.
    const QList<QVariantList> rows{
        {"Юг", "Пловдив", "А", 10.5}, {"Юг", "Пловдив", "Б", 4.0},  {"Юг", "Хасково", "А", 3.0},
        {"Север", "Русе", "А", 7.25}, {"Север", "Русе", "Б", 1.0},  {"Север", "Русе", "Б", 2.0},
        {"Юг", "Хасково", "Б", QVariant()},
    };
    // The rows go in unsorted; the tests below still expect items in label order, with Север
    // before Юг.
    for (const QVariantList& row : rows)
        data.AppendRow(row);
    return data;
}

// This is a linear search for the first row header with this path and kind, returning -1 when
// there is none. The kind must match too, since a subtotal is looked up by the path of the item it
// totals and the grand total by an empty path.
int RowIndex(const TPivotResult& result, const QStringList& path, TPivotHeader::Kind kind = TPivotHeader::Kind::Item)
{
    for (int i = 0; i < result.rows.size(); ++i) {
        if (result.rows[i].path == path && result.rows[i].kind == kind)
            return i;
    }
    return -1;
}

// This is the column counterpart of RowIndex, with the same path-and-kind match and -1 when
// absent.
int ColumnIndex(const TPivotResult& result, const QStringList& path,
                TPivotHeader::Kind kind = TPivotHeader::Kind::Item)
{
    for (int i = 0; i < result.columns.size(); ++i) {
        if (result.columns[i].path == path && result.columns[i].kind == kind)
            return i;
    }
    return -1;
}

// Each row's header levels are joined by '/'. A two-level item reads "Юг/Пловдив", its region's
// subtotal "Общо Юг/" with an empty second level, and the grand total "Общо/".
QStringList RowLabels(const TPivotResult& result)
{
    QStringList labels;
    for (int i = 0; i < result.rows.size(); ++i)
        labels.append(result.HeaderTexts(true, i, false).join('/'));
    return labels;
}

} // namespace

TEST(PivotEngine, ItemsSubtotalsAndGrandTotalsInLabelOrder)
{
    TPivotLayout layout;
    layout.rows = {"REGION", "TOWN"};
    layout.columns = {"KIND"};
    const TPivotResult result = ComputePivot(SampleData(), layout);

    // Each region's towns come before its own "Общо" subtotal, and the grand total comes last.
    EXPECT_EQ(RowLabels(result), QStringList({"Север/Русе", "Общо Север/", "Юг/Пловдив", "Юг/Хасково",
                                              "Общо Юг/", "Общо/"}));
    // With a single column field there are no column subtotals: only А, Б and the grand total.
    ASSERT_EQ(result.columns.size(), 3);
    EXPECT_EQ(result.columns[0].path, QStringList{"А"});
    EXPECT_EQ(result.columns[2].kind, TPivotHeader::Kind::GrandTotal);
    // The layout names no measure, yet the result holds one, whose totals below are sums of
    // AMOUNT.
    EXPECT_EQ(result.measureCaptions, QStringList{"Сума - Сума"});
    // sourceRows counts every appended row, the one with an empty amount included.
    EXPECT_EQ(result.sourceRows, 7);

    const int south = RowIndex(result, {"Юг"}, TPivotHeader::Kind::Subtotal);
    const int all = RowIndex(result, {}, TPivotHeader::Kind::GrandTotal);
    const int a = ColumnIndex(result, {"А"});
    const int b = ColumnIndex(result, {"Б"});
    const int total = ColumnIndex(result, {}, TPivotHeader::Kind::GrandTotal);
    // Юг under А is Пловдив 10.5 plus Хасково 3.0.
    EXPECT_DOUBLE_EQ(result.Value(south, a, 0), 13.5);
    EXPECT_DOUBLE_EQ(result.Value(south, b, 0), 4.0);   // Хасково's empty value adds nothing
    // 10.5 + 4 + 3 + 7.25 + 1 + 2 = 27.75.
    EXPECT_DOUBLE_EQ(result.Value(all, total, 0), 27.75);
    // Русе has two Б rows, 1.0 + 2.0.
    EXPECT_DOUBLE_EQ(result.Value(RowIndex(result, {"Север", "Русе"}), b, 0), 3.0);
}

TEST(PivotEngine, MeasuresOverTheSameCells)
{
    struct Case {
        TPivotAggregate aggregate;
        double southTotal;     // Юг, all kinds
        double grandTotal;
    };
    // Min and Max skip the empty amount: Юг's smallest is 3.0, the overall smallest 1.0 from Русе.
    // Average divides by non-empty values only, so Юг is 17.5 / 3 and not 17.5 / 4.
    const Case cases[] = {
        {TPivotAggregate::Sum, 17.5, 27.75},
        {TPivotAggregate::Count, 3, 6},      // values that are not empty
        {TPivotAggregate::Min, 3.0, 1.0},
        {TPivotAggregate::Max, 10.5, 10.5},
        {TPivotAggregate::Average, 17.5 / 3, 27.75 / 6},
    };
    for (const Case& c : cases) {
        TPivotLayout layout;
        layout.rows = {"REGION"};
        layout.measures = {{"AMOUNT", c.aggregate}};
        const TPivotResult result = ComputePivot(SampleData(), layout);
        // This tags any failure with the aggregate's key, so the failing case is named.
        SCOPED_TRACE(PivotAggregateKey(c.aggregate).toStdString());
        // With no column field, column 0 is the only column, the grand total.
        EXPECT_DOUBLE_EQ(result.Value(RowIndex(result, {"Юг"}), 0, 0), c.southTotal);
        EXPECT_DOUBLE_EQ(result.Value(RowIndex(result, {}, TPivotHeader::Kind::GrandTotal), 0, 0), c.grandTotal);
    }
    // A measure without a field counts rows, the empty value's row too.
    TPivotLayout layout;
    layout.rows = {"REGION"};
    // Measure indexes follow this list: 0 is the sum and 1 the row count.
    layout.measures = {{"AMOUNT", TPivotAggregate::Sum}, {QString(), TPivotAggregate::Count}};
    const TPivotResult result = ComputePivot(SampleData(), layout);
    // Юг has four rows, three with amounts and Хасково Б without, so the fieldless count is 4
    // where the AMOUNT count was 3.
    EXPECT_DOUBLE_EQ(result.Value(RowIndex(result, {"Юг"}), 0, 1), 4);
    EXPECT_DOUBLE_EQ(result.Value(RowIndex(result, {"Юг"}), 0, 0), 17.5);
}

TEST(PivotEngine, EmptyCrossingsHaveNoValue)
{
    TPivotLayout layout;
    layout.rows = {"TOWN"};
    layout.columns = {"KIND"};
    const TPivotResult result = ComputePivot(SampleData(), layout);
    // Хасково has a "Б" row whose amount is empty: no sum there.
    EXPECT_TRUE(std::isnan(result.Value(RowIndex(result, {"Хасково"}), ColumnIndex(result, {"Б"}), 0)));
    // Хасково under А has one row of 3.0.
    EXPECT_DOUBLE_EQ(result.Value(RowIndex(result, {"Хасково"}), ColumnIndex(result, {"А"}), 0), 3.0);
}

TEST(PivotEngine, FilterSortCollapseAndTotalsOff)
{
    TPivotLayout layout;
    layout.rows = {"REGION", "TOWN"};
    // excluded maps a field key to item labels that are dropped before grouping. Without Б, three
    // А rows remain: 10.5 + 3.0 + 7.25 = 20.75.
    layout.excluded["KIND"] = {"Б"};
    TPivotResult result = ComputePivot(SampleData(), layout);
    // sourceRows counts only the rows that pass the filter.
    EXPECT_EQ(result.sourceRows, 3);
    EXPECT_DOUBLE_EQ(result.Value(RowIndex(result, {}, TPivotHeader::Kind::GrandTotal), 0, 0), 20.75);

    // The filter is cleared so the sorted sums below cover both kinds again.
    layout.excluded.clear();
    // With the flag true the order is descending, so by value Юг (17.5) comes before Север
    // (10.25).
    layout.rowSort = {TPivotAxisSort::By::Value, true, 0};
    // Folding path {"Юг"} replaces its towns and separate subtotal with the single line "Юг/".
    layout.SetCollapsed(TPivotLayout::Axis::Rows, {"Юг"}, true);
    result = ComputePivot(SampleData(), layout);
    // Юг (17.5) before Север (10.25), folded to one line with its total.
    EXPECT_EQ(RowLabels(result), QStringList({"Юг/", "Север/Русе", "Общо Север/", "Общо/"}));
    EXPECT_TRUE(result.rows[0].collapsed);
    EXPECT_DOUBLE_EQ(result.Value(0, 0, 0), 17.5);

    // With row totals off, both subtotals and the grand total go. The descending label sort
    // reverses both levels: Юг before Север and Хасково before Пловдив.
    layout.rowTotals = false;
    layout.rowSort = {TPivotAxisSort::By::Label, true, 0};
    // With the fold removed, Юг's towns show again.
    layout.collapsedRows.clear();
    result = ComputePivot(SampleData(), layout);
    EXPECT_EQ(RowLabels(result), QStringList({"Юг/Хасково", "Юг/Пловдив", "Север/Русе"}));
}

TEST(PivotEngine, LabelsSortNaturallyWithTheEmptyValueFirst)
{
    TPivotData data({{"CODE", "Код", TPivotFieldKind::Text}, {"V", "V", TPivotFieldKind::Number}});
    // Every row carries 1.0, so the order can come from labels alone.
    for (const QVariant& code : {QVariant("10"), QVariant("2"), QVariant(), QVariant("a2"), QVariant("A10")})
        data.AppendRow({code, 1.0});
    TPivotLayout layout;
    layout.rows = {"CODE"};
    const TPivotResult result = ComputePivot(data, layout);
    // The empty value, shown as "(празно)", leads. Digits compare as numbers, so "2" precedes "10"
    // and "a2" precedes "A10", letters regardless of case.
    EXPECT_EQ(RowLabels(result), QStringList({"(празно)", "2", "10", "a2", "A10", "Общо"}));
}

TEST(PivotEngine, NoFieldsGiveOneTotalAndUnknownFieldsAreIgnored)
{
    TPivotLayout layout;
    layout.rows = {"NO_SUCH_FIELD"};
    layout.excluded["NO_SUCH_FIELD"] = {"x"};
    // An unknown key on an axis or in excluded is ignored, leaving a single grand total cell.
    const TPivotResult result = ComputePivot(SampleData(), layout);
    ASSERT_EQ(result.rows.size(), 1);
    ASSERT_EQ(result.columns.size(), 1);
    // The exclusion on an unknown field drops nothing, so the full 27.75 remains.
    EXPECT_DOUBLE_EQ(result.Value(0, 0, 0), 27.75);

    TPivotLayout byRegion;
    byRegion.rows = {"REGION"};
    // The same fields with no rows still give one grand total row, whose value is NaN.
    const TPivotResult empty = ComputePivot(TPivotData(SampleData().Fields()), byRegion);
    ASSERT_EQ(empty.rows.size(), 1);
    EXPECT_TRUE(std::isnan(empty.Value(0, 0, 0)));
}

TEST(PivotEngine, ManyCrossingsAreStoredSparsely)
{
    // 3,000 x 1,000 items: far beyond the flat array, same sums.
    TPivotData data({{"R", "R", TPivotFieldKind::Number}, {"C", "C", TPivotFieldKind::Number},
                     {"V", "V", TPivotFieldKind::Number}});
    // The expected total is 0.5 × (0 + … + 2999) = 0.5 × 4,498,500 = 2,249,250.
    double expected = 0;
    for (int i = 0; i < 3000; ++i) {
        // Each row item meets exactly one column item, (7·i) mod 1000. Since 7 and 1000 share no
        // factor, every column item is hit three times, filling 3,000 of 3,000,000 crossings.
        data.AppendRow({i, (i * 7) % 1000, 0.5 * i});
        expected += 0.5 * i;
    }
    TPivotLayout layout;
    layout.rows = {"R"};
    layout.columns = {"C"};
    layout.measures = {{"V", TPivotAggregate::Sum}};
    const TPivotResult result = ComputePivot(data, layout);
    // 3,000 row items and 1,000 column items, each plus a grand total.
    ASSERT_EQ(result.rows.size(), 3001);
    ASSERT_EQ(result.columns.size(), 1001);
    // The grand totals sit at the last indexes, 3000 and 1000.
    EXPECT_DOUBLE_EQ(result.Value(3000, 1000, 0), expected);
    // Row index 7 is i = 7, whose column is 49 and whose value is 0.5 × 7.
    EXPECT_DOUBLE_EQ(result.Value(7, 49, 0), 3.5);
    // Column 50 holds a value only from i = 150 (1050 mod 1000), so row 7 has none there.
    EXPECT_TRUE(std::isnan(result.Value(7, 50, 0)));
}

TEST(PivotLayout, SavedAndReadBackGivesTheSamePivot)
{
    TPivotLayout layout;
    layout.rows = {"REGION", "TOWN"};
    layout.columns = {"KIND"};
    layout.filters = {"AMOUNT"};
    layout.measures = {{"AMOUNT", TPivotAggregate::Average}, {"AMOUNT", TPivotAggregate::Max}};
    layout.excluded["TOWN"] = {"Русе"};
    // The sort flag and index are given non-default values, so a round trip that lost them would
    // show.
    layout.rowSort = {TPivotAxisSort::By::Value, true, 1};
    layout.columnSort = {TPivotAxisSort::By::Label, true, 0};
    layout.collapsedRows = {{"Юг"}};
    layout.columnTotals = false;

    // ToBytes then FromBytes must give a layout equal member for member.
    const TPivotLayout back = TPivotLayout::FromBytes(layout.ToBytes());
    EXPECT_EQ(back, layout);
    // Besides equality, the two layouts must produce identical sheet texts cell by cell.
    const TPivotSheet before = PivotToSheet(ComputePivot(SampleData(), layout));
    const TPivotSheet after = PivotToSheet(ComputePivot(SampleData(), back));
    ASSERT_EQ(before.RowCount(), after.RowCount());
    for (int r = 0; r < before.RowCount(); ++r) {
        for (int c = 0; c < before.ColumnCount(); ++c)
            EXPECT_EQ(before.Text(r, c), after.Text(r, c));
    }
}

TEST(PivotLayout, BytesThatAreNoLayoutAreRefused)
{
    // FromBytes must throw for each of these: empty bytes, text that is not JSON, a foreign format
    // name, an unknown version, and an unknown aggregate name inside an otherwise valid layout.
    for (const QByteArray& bytes : {QByteArray(), QByteArray("FastCube"), QByteArray("{\"format\":\"x\"}"),
                                    QByteArray("{\"format\":\"nolt-pivot\",\"version\":99}"),
                                    QByteArray("{\"format\":\"nolt-pivot\",\"version\":1,"
                                               "\"measures\":[{\"field\":\"A\",\"aggregate\":\"median\"}]}")})
        EXPECT_THROW(TPivotLayout::FromBytes(bytes), TPivotLayoutError) << bytes.constData();
}

TEST(PivotLayout, MovingAFieldTakesItOffItsAxis)
{
    TPivotLayout layout;
    layout.rows = {"A", "B"};
    layout.collapsedRows = {{"x"}};
    // B leaves the rows for the columns. With the row fields changed, the folded row paths no
    // longer fit and are cleared.
    layout.MoveField("B", TPivotLayout::Axis::Columns, 0);
    // C is on no axis yet, so it is simply inserted at position 0, ahead of A.
    layout.MoveField("C", TPivotLayout::Axis::Rows, 0);
    EXPECT_EQ(layout.rows, QStringList({"C", "A"}));
    EXPECT_EQ(layout.columns, QStringList{"B"});
    EXPECT_TRUE(layout.collapsedRows.isEmpty());
    // With Axis::None, A is taken off every axis and no index is needed.
    layout.MoveField("A", TPivotLayout::Axis::None);
    EXPECT_EQ(layout.AxisOf("A"), TPivotLayout::Axis::None);
}

TEST(PivotSheet, HeadersBlankRepeatsAndNumbersShowTwoDecimalsGrouped)
{
    TPivotLayout layout;
    layout.rows = {"REGION", "TOWN"};
    layout.columns = {"KIND"};
    const TPivotSheet sheet = PivotToSheet(ComputePivot(SampleData(), layout));
    // There are two header rows, the column items and then the measure captions, and two header
    // columns, one per row field.
    ASSERT_EQ(sheet.headerRows, 2);
    ASSERT_EQ(sheet.headerColumns, 2);
    EXPECT_EQ(sheet.Text(0, 1), "Вид");          // the column field's caption
    EXPECT_EQ(sheet.Text(1, 0), "Област");
    EXPECT_EQ(sheet.Text(0, 2), "А");
    EXPECT_EQ(sheet.Text(0, 4), "Общо");
    EXPECT_EQ(sheet.Text(1, 2), "Сума - Сума");
    // Data starts at sheet row 2, so row 4 is the third result row.
    EXPECT_EQ(sheet.Text(4, 0), "Юг");            // Юг/Пловдив
    EXPECT_EQ(sheet.Text(5, 0), "");              // Юг/Хасково: Юг not repeated
    EXPECT_EQ(sheet.Text(5, 1), "Хасково");
    // Sheet row 3 is Север's subtotal, and its cells carry the total flag.
    EXPECT_TRUE(sheet.cells[3][2].total);          // Общо Север
    // Row 7, column 4 is the grand total crossing: two decimals with no group to separate.
    EXPECT_EQ(sheet.Text(7, 4), "27.75");

    // Non-integral values get two decimals, with thousands grouped by a no-break space. -0.001
    // rounds to "0.00" without a minus, integral values drop the decimals, and NaN gives empty
    // text.
    const struct {
        double value;
        bool integral;
        const char* text;
    } numbers[] = {
        {1234567.8, false, "1\u00A0234\u00A0567.80"}, {-1234.5, false, "-1\u00A0234.50"},
        {-0.001, false, "0.00"}, {999, false, "999.00"}, {12000, true, "12\u00A0000"},
        {std::nan(""), false, ""},
    };
    for (const auto& n : numbers)
        EXPECT_EQ(FormatPivotNumber(n.value, n.integral), QString::fromUtf8(n.text)) << n.value;
}
