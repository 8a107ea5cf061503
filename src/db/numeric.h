#pragma once
// Numeric: an exact fixed-point decimal (scaled 64-bit integer), the value of
// a NUMERIC/DECIMAL column such as CELL_DATA.CELL_VALUE NUMERIC(18,2).
// Doubles are converted through their shortest decimal text and rounded half
// away from zero, so 0.1 + 0.2 becomes 0.30 and 1.005 becomes 1.01, without
// binary rounding surprises.
#include <QMetaType>
#include <QString>
#include <QtGlobal>

namespace nolt::db {

class Numeric {
public:
    Numeric() = default;
    Numeric(qint64 units, int scale) : m_units(units), m_scale(scale) {}

    // Throws DbError when the value does not fit 18 digits at this scale.
    static Numeric fromDouble(double value, int scale);
    // Parses "-12.345" ("." as decimal separator, optional sign, no exponent)
    // rounding half away from zero to `scale` digits; throws DbError on bad text.
    static Numeric fromString(const QString &text, int scale);

    qint64 units() const { return m_units; }    // value * 10^scale
    int scale() const { return m_scale; }        // digits after the point
    // The same value at another scale (rounded half away from zero).
    Numeric rescaled(int scale) const;
    double toDouble() const;
    QString toString() const;                    // "-12.30": all scale digits, "." separator

    bool operator==(const Numeric &o) const = default;

private:
    qint64 m_units = 0;
    int m_scale = 0;
};

} // namespace nolt::db

Q_DECLARE_METATYPE(nolt::db::Numeric)
