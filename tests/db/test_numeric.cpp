/*
 * Checks the fixed-point Numeric type: doubles rounded to a scale, text parsed exactly and printed
 * with every scale digit, rescaling, and conversion back to double, with DbError thrown for bad
 * text, overflow and infinity.
 */
#include "db/dberror.h"
#include "db/numeric.h"

#include <gtest/gtest.h>

using nolt::db::DbError;
using nolt::db::Numeric;

namespace {

TEST(Numeric, DoublesRoundAsTheirDecimalTextHalfAwayFromZero)
{
    const struct {
        double value;
        qint64 units;
    } cases[] = {
        {0.1 + 0.2, 30}, {1.005, 101}, {2.675, 268}, {-2.675, -268}, {0.125, 13}, {-0.125, -13},
        {1e-9, 0}, {123456789012.34, 12345678901234}, {-0.004, 0}, {99.995, 10000},
    };
    // Each double is rounded as its decimal text, half away from zero. So 1.005 gives 101 units at
    // scale 2 and -2.675 gives -268, even though their binary values lie just below the halfway
    // point.
    for (const auto &c : cases)
        EXPECT_EQ(Numeric::fromDouble(c.value, 2).units(), c.units) << c.value;
}

TEST(Numeric, TextParsesExactlyAndPrintsAllScaleDigits)
{
    const struct {
        const char *text;
        int scale;
        const char *printed;
    } cases[] = {
        {"12.3", 2, "12.30"}, {"-0.005", 2, "-0.01"}, {"+7", 2, "7.00"}, {" 0.0449 ", 2, "0.04"},
        {"5.", 1, "5.0"}, {".5", 1, "0.5"}, {"-12", 0, "-12"}, {"0.999", 2, "1.00"},
        {"92233720368547758.07", 2, "92233720368547758.07"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Numeric::fromString(QString::fromLatin1(c.text), c.scale).toString(), QLatin1String(c.printed))
            << c.text;
    // 92233720368547758.07 at scale 2 is the qint64 maximum counted in hundredths, so one
    // hundredth more overflows and is refused. Commas, exponents, a sign with no digits and
    // non-ASCII digits are refused as well.
    for (const char *bad : {"", "-", "1,5", "1.2.3", "1e5", "abc", "92233720368547758.08", "١٢"})
        EXPECT_THROW(Numeric::fromString(QString::fromUtf8(bad), 2), DbError) << bad;
}

TEST(Numeric, RescaleAndDouble)
{
    // Rescaling down rounds half away from zero: 12.345 becomes 12.35 and -12.345 becomes -12.35.
    EXPECT_EQ(Numeric(12345, 3).rescaled(2), Numeric(1235, 2));
    EXPECT_EQ(Numeric(-12345, 3).rescaled(2), Numeric(-1235, 2));
    EXPECT_EQ(Numeric(7, 0).rescaled(2), Numeric(700, 2));
    EXPECT_EQ(Numeric(30, 2).toDouble(), 0.3);
    EXPECT_THROW(Numeric(std::numeric_limits<qint64>::max(), 0).rescaled(2), DbError);
    EXPECT_THROW(Numeric::fromDouble(std::numeric_limits<double>::infinity(), 2), DbError);
}

} // namespace
