#include "spreadsheet/cellvariant.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace nolt {

namespace {
const QDate kSerialBase(1899, 12, 30);
}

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

QDateTime CellVariant::dateTimeValue() const
{
    const double days = std::floor(m_number);
    const double frac = m_number - days;
    const QDate d = kSerialBase.addDays(static_cast<qint64>(days));
    const qint64 ms = std::llround(frac * 86400000.0);
    return QDateTime(d, QTime(0, 0).addMSecs(static_cast<int>(std::min<qint64>(ms, 86399999))));
}

QString CellVariant::formatNumber(double v)
{
    if (std::isnan(v))
        return QStringLiteral("NAN");
    if (std::isinf(v))
        return v > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    if (v == 0)
        return QStringLiteral("0");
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
        const QDateTime dt = dateTimeValue();
        QString s = dt.date().toString(QStringLiteral("dd.MM.yyyy"));
        if (dt.time() != QTime(0, 0))
            s += dt.time().toString(QStringLiteral(" hh:mm:ss"));
        return s;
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
