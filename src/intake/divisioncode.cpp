/*
 * Extracts a division code from a file name, by regular expression or by position.
 */
#include "intake/divisioncode.h"

#include "intake/intakesettings.h"
#include "intake/regexmatch.h"

namespace nolt {

QString DivisionCodeFromFileName(const QString& fileName, const TIntakeSettings& settings)
{
    if (settings.Recognition() == RecognitionMode::RegEx)
        return FirstMatch(fileName, settings.RegEx());

    QString code;
    // A position below 1 or past the end gives "". For example, "a17b.xls" from position 2 gives
    // "17".
    for (qsizetype i = settings.Position() - 1; i >= 0 && i < fileName.size(); ++i) {
        const QChar c = fileName.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            break;
        code += c;
    }
    return code;
}

} // namespace nolt
