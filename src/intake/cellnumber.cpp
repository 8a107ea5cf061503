/*
 * Accepts text only when the strict pattern matches and it parses to a finite double; *value is
 * set only then.
 */
#include "intake/cellnumber.h"

#include <QRegularExpression>

#include <cmath>

namespace nolt {

bool CellTextToNumber(const QString& text, double* value)
{
    static const QRegularExpression number(
        QStringLiteral("^ *[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)? *$"));
    if (!number.match(text).hasMatch())
        return false;
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);   // QString::toDouble uses the C locale
    // An overflowing exponent such as 1e999 matches the pattern but is refused here.
    if (!ok || !std::isfinite(v))
        return false;
    *value = v;
    return true;
}

} // namespace nolt
