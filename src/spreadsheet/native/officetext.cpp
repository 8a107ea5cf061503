/*
 * Converts the value texts found in workbook XML into numbers and serial days, and rewrites
 * _xHHHH_ escapes into the characters they stand for. parseNumber trims the text and hands it to
 * std::from_chars. parseIsoDateTime and parseDuration walk the text with a moving pointer, take
 * fixed-width fields through digits, and fail at the first unexpected character. The functions
 * share no state and may be called in any order.
 */
#include "spreadsheet/native/officetext.h"

#include <QDate>

#include <charconv>
#include <cmath>
#include <cstring>

namespace nolt::officetext {

namespace {

// Reads up to max digits as an unsigned number; advances p.
bool digits(const char*& p, int min, int max, long long* value)
{
    long long v = 0;
    int n = 0;
    while (n < max && *p >= '0' && *p <= '9') {
        v = v * 10 + (*p - '0');
        ++p;
        ++n;
    }
    *value = v;
    // Succeeds only with at least min digits, yet *value and p are updated even on failure. For
    // "20051-..." with min 4 and max 5, all five digits are taken, giving 20051.
    return n >= min;
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

bool parseNumber(const char* text, double* value)
{
    const char* begin = text;
    const char* end = text + std::strlen(text);
    while (begin < end && (*begin == ' ' || *begin == '\t' || *begin == '\n' || *begin == '\r'))
        ++begin;
    while (end > begin && (end[-1] == ' ' || end[-1] == '\t' || end[-1] == '\n' || end[-1] == '\r'))
        --end;
    // from_chars rejects a leading '+', so one is skipped here: "  +42\n" parses as 42.
    if (begin < end && *begin == '+')
        ++begin;
    const auto result = std::from_chars(begin, end, *value);
    // Requiring ptr == end rejects trailing text such as "1.5x"; isfinite rejects "inf" and "nan",
    // which from_chars accepts.
    return result.ec == std::errc() && result.ptr == end && std::isfinite(*value);
}

bool parseIsoDateTime(const char* text, double* serial)
{
    const char* p = text;
    long long year = 0, month = 0, day = 0;
    if (!digits(p, 4, 5, &year) || *p++ != '-' || !digits(p, 2, 2, &month) || *p++ != '-'
        || !digits(p, 2, 2, &day))
        return false;
    // QDate rejects impossible days such as 2005-02-30, so a text of the right shape can still
    // fail here.
    const QDate date{int(year), int(month), int(day)};
    if (!date.isValid())
        return false;
    double fraction = 0;
    if (*p == 'T') {
        ++p;
        long long h = 0, m = 0, s = 0;
        if (!digits(p, 2, 2, &h) || *p++ != ':' || !digits(p, 2, 2, &m))
            return false;
        double seconds = 0;
        if (*p == ':') {
            ++p;
            if (!digits(p, 2, 2, &s))
                return false;
            seconds = double(s);
            if (*p == '.' || *p == ',') {
                ++p;
                double scale = 0.1;
                while (*p >= '0' && *p <= '9') {
                    seconds += (*p - '0') * scale;
                    scale /= 10;
                    ++p;
                }
            }
        }
        if (h > 24 || m > 59 || seconds >= 61)
            return false;
        // For "1900-01-01T12:00" the fraction is 43200 / 86400 = 0.5, and the serial below becomes
        // 2 + 0.5 = 2.5, since 1899-12-30 is day 0.
        fraction = (double(h) * 3600 + double(m) * 60 + seconds) / 86400;
    }
    // A zone ("Z", "+02:00") may follow; the cell's local date stands.
    static const QDate kBase(1899, 12, 30);
    *serial = double(kBase.daysTo(date)) + fraction;
    return true;
}

bool parseDuration(const char* text, double* days)
{
    const char* p = text;
    const bool negative = *p == '-';
    if (negative)
        ++p;
    if (*p++ != 'P')
        return false;
    double total = 0; // seconds
    bool inTime = false, any = false;
    while (*p) {
        if (*p == 'T') {
            inTime = true;
            ++p;
            continue;
        }
        const char* start = p;
        while ((*p >= '0' && *p <= '9') || *p == '.')
            ++p;
        if (p == start)
            return false;
        double n = 0;
        if (std::from_chars(start, p, n).ec != std::errc())
            return false;
        switch (*p) {
        case 'Y': total += n * 365 * 86400; break;
        // 'M' before the 'T' counts months as 30 days and after it minutes; years count as 365
        // days. So "P1M" is 30 days and "PT1M" is 1/1440 of a day.
        case 'M': total += inTime ? n * 60 : n * 30 * 86400; break;
        case 'W': total += n * 7 * 86400; break;
        case 'D': total += n * 86400; break;
        case 'H': total += n * 3600; break;
        case 'S': total += n; break;
        default: return false;
        }
        ++p;
        any = true;
    }
    // Texts with no component, such as "P" or "PT", are rejected. For "P1DT2H" the total is 86400
    // + 7200 = 93600 seconds, returned as 1.0833 days.
    if (!any || !std::isfinite(total))
        return false;
    *days = (negative ? -total : total) / 86400;
    return true;
}

QString decodeXlsxEscapes(const std::string& utf8)
{
    if (utf8.find("_x") == std::string::npos)
        return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size(); ++i) {
        // An escape takes seven bytes ("_x", four hex digits, "_"), so i + 6 must still lie inside
        // the text. "_x000D_" becomes a carriage return. A run with a non-hex digit is copied as
        // written, one byte at a time.
        if (utf8[i] == '_' && i + 6 < utf8.size() && utf8[i + 1] == 'x' && utf8[i + 6] == '_') {
            int code = 0;
            bool hex = true;
            for (size_t k = i + 2; k < i + 6 && hex; ++k) {
                const int h = hexValue(utf8[k]);
                hex = h >= 0;
                code = code * 16 + h;
            }
            if (hex) {
                out += QString(QChar(char16_t(code))).toUtf8().toStdString();
                i += 6;
                continue;
            }
        }
        out += utf8[i];
    }
    return QString::fromUtf8(out.data(), qsizetype(out.size()));
}

} // namespace nolt::officetext
