/*
 * Checks the text form of CellVariant. Numbers print the same under any default locale, with at
 * most 15 significant digits, and turn to an "E" exponent form at large and small magnitudes.
 * Texts pass through unchanged. Dates print as DD.MM.YYYY, with a time added when the serial has a
 * fraction. A second test checks that isCalendarSerial alone decides whether dateSerial yields a
 * valid date-time, and that serials outside it print as plain numbers.
 */
#include "spreadsheet/cellvariant.h"

#include <QLocale>

#include <limits>

#include <gtest/gtest.h>

using namespace nolt;

TEST(CellVariant, TextFormIsLocaleIndependent)
{
    // A locale with "," as decimal separator must not leak into the text.
    QLocale::setDefault(QLocale(QLocale::Bulgarian, QLocale::Bulgaria));
    // Each case pairs a value with its expected UTF-8 text, which is also streamed as the failure
    // message so the failing row can be found.
    const struct {
        CellVariant value;
        const char* text;
    } cases[] = {
        {CellVariant(), ""},
        {CellVariant::number(0), "0"},
        {CellVariant::number(42), "42"},
        {CellVariant::number(-7), "-7"},
        {CellVariant::number(1234.5), "1234.5"},
        {CellVariant::number(-0.25), "-0.25"},
        {CellVariant::number(0.1 + 0.2), "0.3"},
        {CellVariant::number(123456789012.34), "123456789012.34"},
        {CellVariant::number(1e20), "1E20"},
        {CellVariant::number(1.5e-7), "1.5E-7"},
        // Where fixed and exponent form meet, and 15 significant digits.
        {CellVariant::number(123456789012345), "123456789012345"},
        {CellVariant::number(-1e15), "-1E15"},
        {CellVariant::number(1.5e15), "1.5E15"},
        {CellVariant::number(999999999999999.9), "1E15"},
        {CellVariant::number(0.00001), "0.00001"},
        {CellVariant::number(-1.25e-6), "-1.25E-6"},
        {CellVariant::number(100), "100"},
        {CellVariant::number(1234567.89), "1234567.89"},
        {CellVariant::number(2.0 / 3), "0.666666666666667"},
        {CellVariant::number(5e-324), "4.94065645841247E-324"},
        {CellVariant::text(QStringLiteral("Общо")), "Общо"},
        {CellVariant::text(QString()), ""},
        {CellVariant::date(QDate(2005, 3, 31)), "31.03.2005"},
        {CellVariant::dateSerial(38442.5), "31.03.2005 12:00:00"},
        {CellVariant::dateSerial(61), "01.03.1900"},
        {CellVariant::dateSerial(-693593), "01.01.0001"},
        {CellVariant::dateSerial(2958465.75), "31.12.9999 18:00:00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.value.toText(), QString::fromUtf8(c.text)) << c.text;
    // EXPECT_EQ does not return early, so this reset runs even when cases fail, and later tests in
    // the process do not inherit the Bulgarian default.
    QLocale::setDefault(QLocale::c());
}

// A serial no calendar can show never reaches a date computation: no
// overflow, an invalid date-time, and the number's text.
TEST(CellVariant, SerialsBeyondTheCalendarAreNoDates)
{
    // The cases bracket both calendar limits: -693593 still shows 01.01.0001 while -693593.5 does
    // not, and 2958465.999 still shows 31.12.9999 while 2958466 does not.
    const struct {
        double serial;
        bool calendar;
        const char* text;
    } cases[] = {
        {-693593, true, "01.01.0001"},
        {-693593.5, false, "-693593.5"},
        {2958465.999, true, "31.12.9999 23:58:33"},
        {2958466, false, "2958466"},
        {1e300, false, "1E300"},
        {-1e300, false, "-1E300"},
        {std::numeric_limits<double>::infinity(), false, "INF"},
        {std::numeric_limits<double>::quiet_NaN(), false, "NAN"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CellVariant::isCalendarSerial(c.serial), c.calendar) << c.text;
        const CellVariant v = CellVariant::dateSerial(c.serial);
        // A serial outside the calendar must yield an invalid date-time rather than an overflowed
        // one.
        EXPECT_EQ(v.dateTimeValue().isValid(), c.calendar) << c.text;
        EXPECT_EQ(v.toText().toStdString(), c.text);
    }
}
