/*
 * Converts between Numeric and text or double and changes its scale, working only on the integer
 * units with explicit overflow checks; fromDouble goes through fromString, so both round the same
 * way. Errors throw DbError without a database code.
 */
#include "db/numeric.h"

#include "db/dberror.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace nolt::db {

namespace {

// Scale is limited to 0..18, the decimal digits a 64-bit integer holds in full.
constexpr int kMaxScale = 18;

void checkScale(int scale)
{
    if (scale < 0 || scale > kMaxScale)
        throw DbError(QStringLiteral("Invalid numeric scale %1").arg(scale));
}

[[noreturn]] void overflow(const QString &text)
{
    throw DbError(QStringLiteral("Числото %1 е извън допустимия обхват.").arg(text));
}

} // namespace

Numeric Numeric::fromString(const QString &input, int scale)
{
    checkScale(scale);
    // Surrounding blanks are ignored; inner ones fail as non-digits.
    const QString text = input.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    // Accumulate as unsigned so that the rounding digit can be looked at
    // before deciding; overflow is checked at every step.
    unsigned long long units = 0;
    int fractionDigits = 0;
    bool seenPoint = false;
    bool anyDigit = false;
    bool roundUp = false;
    bool decided = false;
    const unsigned long long limit = static_cast<unsigned long long>(std::numeric_limits<qint64>::max());
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('.') && !seenPoint) {
            seenPoint = true;
            continue;
        }
        // Only ASCII digits pass; a second '.', a comma, an exponent or a Unicode digit throws.
        if (!c.isDigit() || c.unicode() > '9')
            throw DbError(QStringLiteral("„%1“ не е число.").arg(input));
        anyDigit = true;
        const int digit = c.unicode() - '0';
        if (seenPoint) {
            // Example, scale 2: "1.005" gathers 100, the next fraction digit 5 sets roundUp, and
            // the result is 101 (1.01); "-0.125" gives -13.
            if (fractionDigits == scale) {
                // Only the first digit beyond the scale decides the rounding;
                // later ones are only validated.
                if (!decided) {
                    roundUp = digit >= 5;
                    decided = true;
                }
                continue;
            }
            ++fractionDigits;
        }
        // Checks that units*10+digit stays at or below the qint64 maximum without overflowing the
        // check itself.
        if (units > (limit - digit) / 10)
            overflow(input);
        units = units * 10 + digit;
    }
    // Text with no digit at all, such as "", "-" or ".", throws.
    if (!anyDigit)
        throw DbError(QStringLiteral("„%1“ не е число.").arg(input));
    // Missing fraction digits are appended: "7" at scale 2 becomes 700.
    for (; fractionDigits < scale; ++fractionDigits) {
        if (units > limit / 10)
            overflow(input);
        units *= 10;
    }
    if (roundUp) {
        if (units == limit)
            overflow(input);
        ++units;
    }
    const qint64 value = static_cast<qint64>(units);
    // Negation happens last, so rounding is half away from zero for both signs.
    return Numeric(negative ? -value : value, scale);
}

Numeric Numeric::fromDouble(double value, int scale)
{
    checkScale(scale);
    if (!std::isfinite(value))
        throw DbError(QStringLiteral("Стойността не е крайно число."));
    // The shortest text that reads back as the same double is the decimal
    // the caller meant (0.1 + 0.2 -> "0.30000000000000004", 1.005 -> "1.005").
    return fromString(QString::number(value, 'f', QLocale::FloatingPointShortest), scale);
}

// Up-scaling multiplies by 10 per step with overflow checks; down-scaling divides and rounds half
// away from zero.
Numeric Numeric::rescaled(int scale) const
{
    checkScale(scale);
    if (scale == m_scale)
        return *this;
    if (scale > m_scale) {
        qint64 units = m_units;
        for (int s = m_scale; s < scale; ++s) {
            if (units > std::numeric_limits<qint64>::max() / 10 || units < std::numeric_limits<qint64>::min() / 10)
                overflow(toString());
            units *= 10;
        }
        return Numeric(units, scale);
    }
    qint64 divisor = 1;
    for (int s = scale; s < m_scale; ++s)
        divisor *= 10;
    qint64 q = m_units / divisor;
    const qint64 r = m_units % divisor;
    // Example, scale 3 to 1: 12345 gives q 123 and r 45, and 90 < 100, so the result is 123
    // (12.3); 12350 gives 124; -12350 gives -124.
    if (r != 0 && (r < 0 ? -r : r) * 2 >= divisor)
        q += m_units < 0 ? -1 : 1;
    return Numeric(q, scale);
}

double Numeric::toDouble() const
{
    // One division of two exact values gives the nearest double to the decimal.
    double divisor = 1;
    for (int s = 0; s < m_scale; ++s)
        divisor *= 10;
    return static_cast<double>(m_units) / divisor;
}

QString Numeric::toString() const
{
    const bool negative = m_units < 0;
    // Negating through unsigned arithmetic also handles the smallest qint64.
    unsigned long long magnitude = negative ? 0ULL - static_cast<unsigned long long>(m_units)
                                            : static_cast<unsigned long long>(m_units);
    QString digits = QString::number(magnitude);
    if (m_scale > 0) {
        // Leading zeros make room for the point: 5 at scale 2 becomes "005", then "0.05".
        if (digits.size() <= m_scale)
            digits = QString(m_scale + 1 - digits.size(), QLatin1Char('0')) + digits;
        digits.insert(digits.size() - m_scale, QLatin1Char('.'));
    }
    return negative ? QLatin1Char('-') + digits : digits;
}

} // namespace nolt::db
