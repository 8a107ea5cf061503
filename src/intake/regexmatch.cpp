#include "intake/regexmatch.h"

#include "intake/intakeerror.h"

#include <QRegularExpression>

namespace nolt {

namespace {

// The Cyrillic alphabet puts ё and Ё outside the ranges а-я and А-Я; the
// expressions users write for division codes expect them inside.
QString WithCyrillicRanges(QString expression)
{
    expression.replace(QStringLiteral("а-я"), QStringLiteral("а-яё"));
    expression.replace(QStringLiteral("А-Я"), QStringLiteral("А-ЯЁ"));
    return expression;
}

QRegularExpressionMatch Match(const QString& text, const QString& expression)
{
    const QRegularExpression re(WithCyrillicRanges(expression),
                                QRegularExpression::CaseInsensitiveOption
                                    | QRegularExpression::UseUnicodePropertiesOption);
    if (!re.isValid())
        throw TIntakeError(QStringLiteral("%1 (%2)").arg(re.errorString()).arg(re.patternErrorOffset()));
    return re.match(text);
}

} // namespace

QString FirstMatch(const QString& text, const QString& expression)
{
    const QRegularExpressionMatch m = Match(text, expression);
    return m.hasMatch() ? m.captured(0) : QString();
}

bool MatchesExpression(const QString& text, const QString& expression)
{
    return Match(text, expression).hasMatch();
}

} // namespace nolt
