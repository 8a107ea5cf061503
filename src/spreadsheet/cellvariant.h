// CellVariant: the value of one worksheet cell as it crosses the spreadsheet
// interface (empty, number, text or date), with the one text form every
// caller uses: "." as decimal separator whatever the locale, no trailing ".0"
// for whole numbers, dates as dd.MM.yyyy, an empty cell as the empty text.
//
// Every backend maps workbook values the same way (the shared fixture table
// tests/spreadsheet/fixturetable.h checks it): numbers whatever their display
// format; a cell with a date number format is a Date (a time of day alone
// stays a Number); booleans become the Numbers 1 and 0; error values become
// Texts with the error's name ("#DIV/0!", "#N/A", ...); an empty text reads as
// Empty; a formula cell reads as its calculated value.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

namespace nolt {

class CellVariant {
public:
    enum class Kind { Empty, Number, Text, Date };

    CellVariant() = default;
    static CellVariant number(double v);
    static CellVariant text(const QString& s);
    // A date (with an optional time of day) as a serial day number counted
    // from day 0 = 1899-12-30 (25569 = 1970-01-01), the count LibreOffice and
    // the .xls format agree on for every date from 1900-03-01 on.
    static CellVariant dateSerial(double serial);
    static CellVariant date(const QDate& d);
    // Whether the serial falls on a calendar day of the years 1 to 9999.
    // Backends keep a date-formatted number outside them as a Number.
    static bool isCalendarSerial(double serial);

    Kind kind() const { return m_kind; }
    bool isEmpty() const { return m_kind == Kind::Empty; }
    bool isNumber() const { return m_kind == Kind::Number; }
    bool isText() const { return m_kind == Kind::Text; }
    bool isDate() const { return m_kind == Kind::Date; }

    // Number or date serial; 0 for empty and text.
    double numberValue() const { return m_number; }
    const QString& textValue() const { return m_text; }
    // The date and time of a date serial; invalid when the serial is no
    // calendar day (see isCalendarSerial).
    QDateTime dateTimeValue() const;

    // The text form described above. A Date whose serial is no calendar day
    // gives the serial's number text.
    QString toText() const;

    bool operator==(const CellVariant& o) const;
    bool operator!=(const CellVariant& o) const { return !(*this == o); }

    // Number to text with 15 significant digits, "." separator, exponent
    // form only for very large or very small magnitudes ("1E20", "1E-5").
    static QString formatNumber(double v);

private:
    Kind m_kind = Kind::Empty;
    double m_number = 0;
    QString m_text;
};

} // namespace nolt
