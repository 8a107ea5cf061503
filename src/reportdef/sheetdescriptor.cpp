#include "reportdef/sheetdescriptor.h"

#include "reportdef/reportdeferror.h"

#include <QRegularExpression>

namespace nolt {

namespace {

int toInteger(const QString& text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok)
        throw TReportDefError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return value;
}

} // namespace

bool TSheetDescriptor::IsDescriptor(const QString& cellText)
{
    return cellText.startsWith(QLatin1Char('<')) && cellText.endsWith(QLatin1Char('>'));
}

QString TSheetDescriptor::AttributeValue(const QString& cellText, const QString& attribute)
{
    const QRegularExpression attributeRe(QRegularExpression::escape(attribute)
                                             + QStringLiteral("\\x20*=\\x20*\".+?\""),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = attributeRe.match(cellText);
    if (!m.hasMatch())
        return QStringLiteral("0");
    static const QRegularExpression quotedRe(QStringLiteral("\".+?\""));
    const QString quoted = quotedRe.match(m.captured(0)).captured(0);
    return quoted.mid(1, quoted.size() - 2);
}

TSheetDescriptor TSheetDescriptor::Parse(const QString& cellText)
{
    TSheetDescriptor d;
    d.name = AttributeValue(cellText, QStringLiteral("name"));
    d.maxRow = toInteger(AttributeValue(cellText, QStringLiteral("MaxRow")));
    d.maxColumn = toInteger(AttributeValue(cellText, QStringLiteral("MaxColumn")));
    d.dinFrom = toInteger(AttributeValue(cellText, QStringLiteral("DinFrom")));
    d.dinTo = toInteger(AttributeValue(cellText, QStringLiteral("DinTo")));
    d.dinStep = toInteger(AttributeValue(cellText, QStringLiteral("DinStep")));
    d.dinColumn = toInteger(AttributeValue(cellText, QStringLiteral("DinColumn")));
    return d;
}

} // namespace nolt
