// CellTextToNumber: reads the text of a data cell as a decimal number the
// way the intake stores values: optional blanks and sign, digits with "." as
// the decimal separator, an optional exponent, and nothing else. "12,5", a
// date such as 01.02.2024 and any other text are no number.
#pragma once

#include <QString>

namespace nolt {

bool CellTextToNumber(const QString& text, double* value);

} // namespace nolt
