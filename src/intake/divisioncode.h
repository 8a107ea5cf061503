// DivisionCodeFromFileName: the division code a file name carries, by the
// recognition mode of the intake settings — the first match of the regular
// expression, or the run of decimal digits starting at the set position.
#pragma once

#include <QString>

namespace nolt {

class TIntakeSettings;

// Regular-expression mode: FirstMatch(fileName, expression). Any other mode:
// the digits from the 1-based position on (the extension is part of the
// name: 01234.xls from position 2 gives 1234); empty when the character
// there is not a digit or the name is shorter.
QString DivisionCodeFromFileName(const QString& fileName, const TIntakeSettings& settings);

} // namespace nolt
