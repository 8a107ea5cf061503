/*
 * Tells whether a "Sheets" cell holds a descriptor and reads its attributes one by one. Parse runs
 * AttributeValue once per field and turns the numeric ones into integers with IntegerFromText. A
 * missing attribute gives the text "0", which is then converted like any other value.
 */
#include "reportdef/sheetdescriptor.h"

#include "reportdef/integertext.h"

#include <QRegularExpression>

namespace nolt {


bool TSheetDescriptor::IsDescriptor(const QString& cellText)
{
    return cellText.startsWith(QLatin1Char('<')) && cellText.endsWith(QLatin1Char('>'));
}

QString TSheetDescriptor::AttributeValue(const QString& cellText, const QString& attribute)
{
    // The attribute name is escaped so it matches literally. Only plain spaces may stand around
    // "=". The lazy ".+?" ends the value at the next quote, and a value needs at least one
    // character, so name="" does not match. For example, MaxRow = "120" matches whole.
    const QRegularExpression attributeRe(QRegularExpression::escape(attribute)
                                             + QStringLiteral("\\x20*=\\x20*\".+?\""),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = attributeRe.match(cellText);
    if (!m.hasMatch())
        return QStringLiteral("0");
    // This takes the quoted part out of the whole match, and mid drops the two quotes: "120"
    // becomes 120.
    static const QRegularExpression quotedRe(QStringLiteral("\".+?\""));
    const QString quoted = quotedRe.match(m.captured(0)).captured(0);
    return quoted.mid(1, quoted.size() - 2);
}

TSheetDescriptor TSheetDescriptor::Parse(const QString& cellText)
{
    TSheetDescriptor d;
    d.name = AttributeValue(cellText, QStringLiteral("name"));
    d.maxRow = IntegerFromText(AttributeValue(cellText, QStringLiteral("MaxRow")));
    d.maxColumn = IntegerFromText(AttributeValue(cellText, QStringLiteral("MaxColumn")));
    d.dinFrom = IntegerFromText(AttributeValue(cellText, QStringLiteral("DinFrom")));
    d.dinTo = IntegerFromText(AttributeValue(cellText, QStringLiteral("DinTo")));
    d.dinStep = IntegerFromText(AttributeValue(cellText, QStringLiteral("DinStep")));
    d.dinColumn = IntegerFromText(AttributeValue(cellText, QStringLiteral("DinColumn")));
    return d;
}

} // namespace nolt
