#include "spreadsheet/native/numberformattable.h"

namespace nolt {

bool TNumberFormatTable::isBuiltinDateFormat(int id)
{
    // 14-22 dates and times, 45-47 minutes and seconds; 27-36 and 50-58 the
    // dates of East Asian locales.
    return (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) || (id >= 50 && id <= 58);
}

bool TNumberFormatTable::isDateFormatCode(const QString& code)
{
    // The general format, also under the name some writers give it.
    if (code.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0
        || code.compare(QLatin1String("Standard"), Qt::CaseInsensitive) == 0)
        return false;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        switch (c.unicode()) {
        case '"': // literal text up to the closing quote
            i = code.indexOf(QLatin1Char('"'), i + 1);
            if (i < 0)
                return false;
            break;
        case '[': { // colour, condition or locale; elapsed time [h] [mm] [ss] is a time
            const qsizetype close = code.indexOf(QLatin1Char(']'), i + 1);
            if (close < 0)
                return false;
            const QString inner = code.mid(i + 1, close - i - 1).toLower();
            if (!inner.isEmpty() && (inner.count(inner[0]) == inner.size())
                && (inner[0] == QLatin1Char('h') || inner[0] == QLatin1Char('m') || inner[0] == QLatin1Char('s')))
                return true;
            i = close;
            break;
        }
        case '\\': // the next character is literal
        case '_':  // the next character only sets a width
        case '*':  // the next character fills the cell
            ++i;
            break;
        case 'd': case 'D': case 'm': case 'M': case 'y': case 'Y':
        case 'h': case 'H': case 's': case 'S':
            return true;
        default:
            break;
        }
    }
    return false;
}

bool TNumberFormatTable::isDateFormat(int id) const
{
    const auto it = m_codes.constFind(id);
    if (it != m_codes.constEnd())
        return isBuiltinDateFormat(id) || isDateFormatCode(it.value());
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
