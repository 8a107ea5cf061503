/*
 * Turns filter-row entries into one parameterised SQL condition and splices it into a select at
 * its marker. Each field name must be a plain identifier, and each value is bound as a named
 * parameter whose number is the count of parameters already added. Skipped empty filters therefore
 * leave no gaps in the numbering. Number and Date texts may start with a comparison operator; Text
 * uses CONTAINING and Key uses equality.
 */
#include "ui/filterclause.h"

#include <QDate>
#include <QRegularExpression>

namespace nolt {

namespace {

const QRegularExpression& markerExpression()
{
    static const QRegularExpression re(QStringLiteral(R"(/\*\s*Filter\s*\*/\s*1\s*=\s*1)"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

bool isIdentifier(const QString& name)
{
    // \A and \z: "$" alone would also accept a name ending in a line break.
    static const QRegularExpression re(QStringLiteral("\\A[A-Za-z][A-Za-z0-9_$]*\\z"));
    return re.match(name).hasMatch();
}

// Splits a leading comparison operator off the text; "=" when there is none.
QString takeOperator(QString& text)
{
    // Two-character operators come before their one-character prefixes, so "<=5" yields "<=" and
    // not "<" followed by "=5".
    static const char* const ops[] = {"<>", "<=", ">=", "=", "<", ">"};
    text = text.trimmed();
    for (const char* op : ops) {
        const QString o = QString::fromLatin1(op);
        if (text.startsWith(o)) {
            text = text.mid(o.size()).trimmed();
            return o;
        }
    }
    return QStringLiteral("=");
}

QVariant parseNumber(const QString& text)
{
    QString t = text;
    // A decimal comma is accepted: "3,5" becomes the double 3.5. Integers are tried first, so "12"
    // stays the qlonglong 12. Text that is neither returns an invalid QVariant.
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const qlonglong whole = t.toLongLong(&ok);
    if (ok)
        return whole;
    const double d = t.toDouble(&ok);
    if (ok)
        return d;
    return {};
}

QVariant parseDate(const QString& text)
{
    // The formats are tried in order and the first valid date wins. If none is valid, an invalid
    // QVariant is returned, which the caller rejects.
    for (const char* format : {"dd.MM.yyyy", "d.M.yyyy", "yyyy-MM-dd"}) {
        const QDate d = QDate::fromString(text, QString::fromLatin1(format));
        if (d.isValid())
            return d;
    }
    return {};
}

} // namespace

TFilterClause BuildFilterClause(const QVector<TColumnFilter>& filters)
{
    TFilterClause clause;
    QStringList conditions;
    for (const TColumnFilter& f : filters) {
        // Key filters are empty when they have no value. Other filters are empty when their text
        // is blank after trimming. Empty filters add no condition and no parameter.
        const bool empty = f.kind == FilterKind::Key ? !f.value.isValid() || f.value.isNull()
                                                     : f.text.trimmed().isEmpty();
        if (empty)
            continue;
        if (!isIdentifier(f.field))
            throw FilterError(QStringLiteral("Невалидно име на колона във филтъра: ") + f.field);
        // With two parameters already bound, this gives "filter_2".
        const QString param = QStringLiteral("filter_%1").arg(clause.params.size());
        QString op = QStringLiteral("=");
        QVariant value;
        switch (f.kind) {
        case FilterKind::Text:
            // The raw text is bound as-is, and continue skips the value check and the shared
            // append below.
            conditions << f.field + QStringLiteral(" containing :") + param;
            clause.params.insert(param, f.text);
            continue;
        case FilterKind::Key:
            value = f.value;
            break;
        case FilterKind::Number: {
            QString t = f.text;
            op = takeOperator(t);
            value = parseNumber(t);
            break;
        }
        case FilterKind::Date: {
            QString t = f.text;
            op = takeOperator(t);
            value = parseDate(t);
            break;
        }
        }
        // An unreadable Number or Date text gives an invalid value. The exception aborts the whole
        // build, so no partial clause is returned.
        if (!value.isValid())
            throw FilterError(QStringLiteral("Невалидна стойност във филтъра: ") + f.text);
        conditions << f.field + QLatin1Char(' ') + op + QStringLiteral(" :") + param;
        clause.params.insert(param, value);
    }
    if (!conditions.isEmpty())
        clause.sql = QLatin1Char('(') + conditions.join(QStringLiteral(") and (")) + QLatin1Char(')');
    return clause;
}

bool HasFilterMarker(const QString& select)
{
    return markerExpression().match(select).hasMatch();
}

QString ApplyFilterClause(const QString& select, const TFilterClause& clause)
{
    // An empty clause, or a statement with no marker, is returned unchanged.
    if (clause.isEmpty())
        return select;
    QString result = select;
    const QRegularExpressionMatch m = markerExpression().match(result);
    if (!m.hasMatch())
        return result;
    result.replace(m.capturedStart(), m.capturedLength(),
                   QStringLiteral("/*Filter*/ ") + clause.sql);
    return result;
}

} // namespace nolt
