// Filter-row conditions: user text only ever travels as a parameter.
#include "ui/filterclause.h"

#include <QDate>

#include <gtest/gtest.h>

using namespace nolt;

namespace {
const QString kSelect = QStringLiteral("select town_id,town_name\nfrom town\nwhere\n/*Filter*/ 1=1\norder by town_name");
}

// Each text holds characters that mean something in SQL: a quote, a percent sign, a statement
// break with a line comment, an underscore, a colon and a comment end. Each must reach the
// database only as the value of filter_0.
TEST(FilterClause, HostileTextStaysAParameter)
{
    for (const QString& text : {QStringLiteral("O'Brien"), QStringLiteral("100%"),
                                QStringLiteral("'; DROP TABLE TOWN; --"), QStringLiteral("a_b :x */")}) {
        const TFilterClause c = BuildFilterClause({{QStringLiteral("TOWN_NAME"), FilterKind::Text, text, {}}});
        // A Text filter becomes a "containing" condition, and its parameter is named filter_
        // followed by the condition's index.
        EXPECT_EQ(c.sql, QStringLiteral("(TOWN_NAME containing :filter_0)"));
        EXPECT_EQ(c.params.value(QStringLiteral("filter_0")).toString(), text);
        const QString sql = ApplyFilterClause(kSelect, c);
        // The raw text must not appear anywhere in the finished statement.
        EXPECT_FALSE(sql.contains(text));
        EXPECT_TRUE(sql.contains(QStringLiteral("/*Filter*/ (TOWN_NAME containing :filter_0)\norder by")));
    }
}

TEST(FilterClause, OperatorsKeysAndEmptyFilters)
{
    // The blank text (two spaces) and the Key with a null QVariant emit no condition. The four
    // that remain are numbered from 0 in order, so TRANSP_SPR_POS, the second entry, gets
    // filter_0.
    const TFilterClause c = BuildFilterClause({
        {QStringLiteral("DIV_SHIF"), FilterKind::Text, QStringLiteral("  "), {}},
        {QStringLiteral("TRANSP_SPR_POS"), FilterKind::Number, QStringLiteral(">= 3"), {}},
        {QStringLiteral("TOWN_ID"), FilterKind::Key, {}, QVariant(qlonglong(7))},
        {QStringLiteral("REGION_ID"), FilterKind::Key, {}, QVariant()},
        {QStringLiteral("PERIOD_BEGIN"), FilterKind::Date, QStringLiteral("01.02.2005"), {}},
        {QStringLiteral("AMOUNT"), FilterKind::Number, QStringLiteral("1,25"), {}},
    });
    // The Number text ">= 3" gives its own operator, while a plain value gets "=". The conditions
    // are joined with " and ".
    EXPECT_EQ(c.sql, QStringLiteral("(TRANSP_SPR_POS >= :filter_0) and (TOWN_ID = :filter_1) and "
                                    "(PERIOD_BEGIN = :filter_2) and (AMOUNT = :filter_3)"));
    EXPECT_EQ(c.params.value(QStringLiteral("filter_0")).toLongLong(), 3);
    EXPECT_EQ(c.params.value(QStringLiteral("filter_1")).toLongLong(), 7);
    // A date is read day first: "01.02.2005" becomes 1 February 2005.
    EXPECT_EQ(c.params.value(QStringLiteral("filter_2")).toDate(), QDate(2005, 2, 1));
    // A decimal comma is accepted: "1,25" becomes 1.25.
    EXPECT_DOUBLE_EQ(c.params.value(QStringLiteral("filter_3")).toDouble(), 1.25);

    // An empty filter list gives an empty clause, and applying an empty clause returns the
    // statement unchanged.
    EXPECT_TRUE(BuildFilterClause({}).isEmpty());
    EXPECT_EQ(ApplyFilterClause(kSelect, {}), kSelect);
}

// Each of these throws FilterError: a number with trailing text, a date written as a word, a
// column name holding an expression, and a name ending in a line break.
TEST(FilterClause, UnreadableTextsAndBadNamesAreErrors)
{
    EXPECT_THROW(BuildFilterClause({{QStringLiteral("N"), FilterKind::Number, QStringLiteral("1; drop"), {}}}),
                 FilterError);
    EXPECT_THROW(BuildFilterClause({{QStringLiteral("D"), FilterKind::Date, QStringLiteral("вчера"), {}}}),
                 FilterError);
    EXPECT_THROW(BuildFilterClause({{QStringLiteral("A=1 or B"), FilterKind::Text, QStringLiteral("x"), {}}}),
                 FilterError);
    // Found by fuzzing: a trailing line break passed the name check.
    EXPECT_THROW(BuildFilterClause({{QStringLiteral("AMOUNT\n"), FilterKind::Number, QStringLiteral("1"), {}}}),
                 FilterError);
    // The check looks only for the marker; this statement has none.
    EXPECT_FALSE(HasFilterMarker(QStringLiteral("select * from PERIODS order by period_name")));
    EXPECT_TRUE(HasFilterMarker(kSelect));
}
