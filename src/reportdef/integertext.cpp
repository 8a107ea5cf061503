/*
 * Parses the trimmed text as an int; on failure throws TReportDefError quoting the text as given,
 * untrimmed.
 */
#include "reportdef/integertext.h"

#include "reportdef/reportdeferror.h"

namespace nolt {

int IntegerFromText(const QString& text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok)
        throw TReportDefError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return value;
}

} // namespace nolt
