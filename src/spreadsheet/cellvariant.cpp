#include "spreadsheet/cellvariant.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace nolt {

namespace {
const QDate kSerialBase(1899, 12, 30);
const qint64 kSerialBaseJulianDay = kSerialBase.toJulianDay();
// Serials of 0001-01-01 and of the day after 9999-12-31.
constexpr double kFirstSerial = -693593;
constexpr double kEndSerial = 2958466;

// The day and the milliseconds into it of a calendar serial.
void splitSerial(double serial, qint64* days, qint64* ms)
{
    const double whole = std::floor(serial);
    *days = static_cast<qint64>(whole);
    *ms = std::min<qint64>(std::llround((serial - whole) * 86400000.0), 86399999);
}

char* putDigits(char* out, int value, int width)
{
    for (int i = width - 1; i >= 0; --i) {
        out[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
    return out + width;
}

// Shortest round-trip digits when they already are the value rounded to 15
// significant digits, laid out as formatNumber does; false when the slow
// path must decide (more than 15 digits, subnormal numbers).
bool formatShortNumber(double v, char* out, size_t size, size_t* length)
{
    if (!std::isnormal(v))
        return false;
    char* const begin = out;
    char* const end = out + size;
    // Whole numbers below 1e15 are their own digits.
    if (std::fabs(v) < 1e15 && v == std::trunc(v)) {
        const auto r = std::to_chars(out, end, static_cast<long long>(v));
        *length = static_cast<size_t>(r.ptr - begin);
        return true;
    }
    // Shortest scientific form: "-d.ddde-07". Any digit string of at most 15
    // digits that reads back as v is v rounded to 15 significant digits: a
    // normal double lies much closer to it than half a step of that grid.
    char sci[40] = {};
    const auto r = std::to_chars(sci, sci + sizeof sci, v, std::chars_format::scientific);
    if (r.ec != std::errc())
        return false;
    const char* p = sci;
    const bool negative = *p == '-';
    if (negative)
        ++p;
    char digits[16] = {};
    int count = 0;
    for (; p < r.ptr && *p != 'e'; ++p) {
        if (*p == '.')
            continue;
        if (count == 15)
            return false;
        digits[count++] = *p;
    }
    if (count == 0 || p == r.ptr)
        return false;
    // The exponent: 'e', a sign, two or three digits.
    int exponent = 0;
    const bool negativeExponent = p + 1 < r.ptr && p[1] == '-';
    for (const char* q = p + 2; q < r.ptr; ++q)
        exponent = exponent * 10 + (*q - '0');
    if (negativeExponent)
        exponent = -exponent;
    if (negative)
        *out++ = '-';
    if (exponent < -5 || exponent >= 15) {
        *out++ = digits[0];
        if (count > 1) {
            *out++ = '.';
            for (int i = 1; i < count; ++i)
                *out++ = digits[i];
        }
        *out++ = 'E';
        out = std::to_chars(out, end, exponent).ptr;
    } else if (exponent < 0) {
        *out++ = '0';
        *out++ = '.';
        for (int i = -1; i > exponent; --i)
            *out++ = '0';
        for (int i = 0; i < count; ++i)
            *out++ = digits[i];
    } else {
        for (int i = 0; i <= exponent; ++i)
            *out++ = i < count ? digits[i] : '0';
        if (count > exponent + 1) {
            *out++ = '.';
            for (int i = exponent + 1; i < count; ++i)
                *out++ = digits[i];
        }
    }
    *length = static_cast<size_t>(out - begin);
    return true;
}
} // namespace

CellVariant CellVariant::number(double v)
{
    CellVariant c;
    c.m_kind = Kind::Number;
    c.m_number = v;
    return c;
}

CellVariant CellVariant::text(const QString& s)
{
    CellVariant c;
    c.m_kind = Kind::Text;
    c.m_text = s;
    return c;
}

CellVariant CellVariant::dateSerial(double serial)
{
    CellVariant c;
    c.m_kind = Kind::Date;
    c.m_number = serial;
    return c;
}

CellVariant CellVariant::date(const QDate& d)
{
    return dateSerial(static_cast<double>(kSerialBase.daysTo(d)));
}

bool CellVariant::isCalendarSerial(double serial)
{
    return serial >= kFirstSerial && serial < kEndSerial;
}

QDateTime CellVariant::dateTimeValue() const
{
    if (!isCalendarSerial(m_number))
        return QDateTime();
    qint64 days = 0, ms = 0;
    splitSerial(m_number, &days, &ms);
    return QDateTime(kSerialBase.addDays(days), QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms)));
}

QString CellVariant::formatNumber(double v)
{
    if (std::isnan(v))
        return QStringLiteral("NAN");
    if (std::isinf(v))
        return v > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    if (v == 0)
        return QStringLiteral("0");
    char quick[48];
    size_t length = 0;
    if (formatShortNumber(v, quick, sizeof quick, &length))
        return QString::fromLatin1(quick, static_cast<qsizetype>(length));
    // Round to 15 significant digits first, then pick fixed or exponent form.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14e", v);
    const char* e = std::strchr(buf, 'e');
    const int exponent = e ? std::atoi(e + 1) : 0;
    if (exponent < -5 || exponent >= 15) {
        // Mantissa without trailing zeros, exponent without "+" and padding.
        std::string mant(static_cast<const char*>(buf), e);
        if (mant.find('.') != std::string::npos) {
            while (!mant.empty() && mant.back() == '0')
                mant.pop_back();
            if (!mant.empty() && mant.back() == '.')
                mant.pop_back();
        }
        return QString::fromLatin1(mant.c_str()) + QLatin1Char('E') + QString::number(exponent);
    }
    const int decimals = std::max(0, 14 - exponent);
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    std::string s(buf);
    if (s.find('.') != std::string::npos) {
        while (!s.empty() && s.back() == '0')
            s.pop_back();
        if (!s.empty() && s.back() == '.')
            s.pop_back();
    }
    if (s == "-0")
        s = "0";
    return QString::fromLatin1(s.c_str());
}

QString CellVariant::toText() const
{
    switch (m_kind) {
    case Kind::Empty:
        return QString();
    case Kind::Number:
        return formatNumber(m_number);
    case Kind::Text:
        return m_text;
    case Kind::Date: {
        if (!isCalendarSerial(m_number))
            return formatNumber(m_number);
        // dd.MM.yyyy, and " hh:mm:ss" unless the time is midnight exactly.
        qint64 days = 0, ms = 0;
        splitSerial(m_number, &days, &ms);
        int year = 0, month = 0, day = 0;
        QDate::fromJulianDay(kSerialBaseJulianDay + days).getDate(&year, &month, &day);
        char buf[24];
        char* p = putDigits(buf, day, 2);
        *p++ = '.';
        p = putDigits(p, month, 2);
        *p++ = '.';
        p = putDigits(p, year, 4);
        if (ms != 0) {
            const int seconds = static_cast<int>(ms / 1000);
            *p++ = ' ';
            p = putDigits(p, seconds / 3600, 2);
            *p++ = ':';
            p = putDigits(p, seconds / 60 % 60, 2);
            *p++ = ':';
            p = putDigits(p, seconds % 60, 2);
        }
        return QString::fromLatin1(buf, static_cast<qsizetype>(p - buf));
    }
    }
    return QString();
}

bool CellVariant::operator==(const CellVariant& o) const
{
    if (m_kind != o.m_kind)
        return false;
    switch (m_kind) {
    case Kind::Empty:
        return true;
    case Kind::Text:
        return m_text == o.m_text;
    default:
        return m_number == o.m_number;
    }
}

} // namespace nolt
