#include "spreadsheet/cellvariant.h"

#include <QLocale>

#include <gtest/gtest.h>

using namespace nolt;

TEST(CellVariant, TextFormIsLocaleIndependent)
{
    // A locale with "," as decimal separator must not leak into the text.
    QLocale::setDefault(QLocale(QLocale::Bulgarian, QLocale::Bulgaria));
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
        {CellVariant::text(QStringLiteral("Общо")), "Общо"},
        {CellVariant::text(QString()), ""},
        {CellVariant::date(QDate(2005, 3, 31)), "31.03.2005"},
        {CellVariant::dateSerial(38442.5), "31.03.2005 12:00:00"},
        {CellVariant::dateSerial(61), "01.03.1900"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.value.toText(), QString::fromUtf8(c.text)) << c.text;
    QLocale::setDefault(QLocale::c());
}
