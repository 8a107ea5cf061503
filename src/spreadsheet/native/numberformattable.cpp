#include "spreadsheet/native/numberformattable.h"

namespace nolt {

bool TNumberFormatTable::isBuiltinDateFormat(int id)
{
    // 14-17 dates, 22 date and time; 27-31, 36 and 50-58 the dates of East
    // Asian locales. 18-21, 32-35 and 45-47 show a time of day alone.
    return (id >= 14 && id <= 17) || id == 22 || (id >= 27 && id <= 31) || id == 36 || (id >= 50 && id <= 58);
}

bool TNumberFormatTable::isDateFormatCode(const QString& code)
{
    // The general format, also under the name some writers give it.
    if (code.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0
        || code.compare(QLatin1String("Standard"), Qt::CaseInsensitive) == 0)
        return false;
    // The date and time tokens in order, one letter per run: d, m, y, h, s,
    // and 'n' for minutes written as [mm].
    QString tokens;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const char16_t c = QChar::toLower(code[i].unicode());
        switch (c) {
        case '"': // literal text up to the closing quote
            i = code.indexOf(QLatin1Char('"'), i + 1);
            if (i < 0)
                i = code.size();
            break;
        case '[': { // colour, condition or locale, or elapsed time [h] [mm] [ss]
            qsizetype close = code.indexOf(QLatin1Char(']'), i + 1);
            if (close < 0)
                close = code.size();
            const QString inner = code.mid(i + 1, close - i - 1).toLower();
            if (!inner.isEmpty() && inner.count(inner[0]) == inner.size()) {
                if (inner[0] == QLatin1Char('h') || inner[0] == QLatin1Char('s'))
                    tokens += inner[0];
                else if (inner[0] == QLatin1Char('m'))
                    tokens += QLatin1Char('n');
            }
            i = close;
            break;
        }
        case '\\': // the next character is literal
        case '_':  // the next character only sets a width
        case '*':  // the next character fills the cell
            ++i;
            break;
        case 'a': // AM/PM and A/P belong to the hour, their M is no month
            if (code.mid(i, 5).compare(QLatin1String("am/pm"), Qt::CaseInsensitive) == 0)
                i += 4;
            else if (code.mid(i, 3).compare(QLatin1String("a/p"), Qt::CaseInsensitive) == 0)
                i += 2;
            break;
        case 'd': case 'm': case 'y': case 'h': case 's':
            if (i == 0 || QChar::toLower(code[i - 1].unicode()) != c)
                tokens += QChar(c);
            break;
        default:
            break;
        }
    }
    // A day or a year makes a date; so does an "m" that is a month, not the
    // minutes that follow an hour or precede seconds. A time of day alone
    // stays a number.
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const QChar t = tokens[i];
        if (t == QLatin1Char('d') || t == QLatin1Char('y'))
            return true;
        if (t == QLatin1Char('m')) {
            const bool afterHour = i > 0 && tokens[i - 1] == QLatin1Char('h');
            const bool beforeSeconds = i + 1 < tokens.size() && tokens[i + 1] == QLatin1Char('s');
            if (!afterHour && !beforeSeconds)
                return true;
        }
    }
    return false;
}

bool TNumberFormatTable::isDateFormat(int id) const
{
    // The workbook's own code for a format wins over the built-in meaning.
    const auto it = m_codes.constFind(id);
    if (it != m_codes.constEnd())
        return isDateFormatCode(it.value());
    return isBuiltinDateFormat(id);
}

void TNumberFormatTable::finish()
{
    QHash<int, bool> known;
    m_xfIsDate.assign(m_xfFormats.size(), false);
    for (size_t i = 0; i < m_xfFormats.size(); ++i) {
        const int id = m_xfFormats[i];
        auto it = known.find(id);
        if (it == known.end())
            it = known.insert(id, isDateFormat(id));
        m_xfIsDate[i] = it.value();
    }
}

} // namespace nolt
