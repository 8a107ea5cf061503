/*
 * Scans the statement once, left to right, copying quoted and commented regions whole and
 * replacing each :name outside them with ?. Each step copies one token and advances i, so no
 * character is scanned twice.
 */
#include "db/namedparams.h"

namespace nolt::db {

namespace {

// ASCII letters and underscore only; a ':' followed by anything else, such as '::' or ': x', is
// copied as text.
bool isNameStart(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u == '_';
}

bool isNameChar(QChar c)
{
    const char16_t u = c.unicode();
    return isNameStart(c) || (u >= '0' && u <= '9') || u == '$';
}

// Bracket openers close with their partner; any other delimiter closes itself, as in q'!...!'.
QChar closingQuote(QChar open)
{
    switch (open.unicode()) {
    case '(': return QLatin1Char(')');
    case '[': return QLatin1Char(']');
    case '{': return QLatin1Char('}');
    case '<': return QLatin1Char('>');
    default: return open;
    }
}

} // namespace

NamedParams NamedParams::translate(const QString &sql)
{
    NamedParams out;
    out.sql.reserve(sql.size());
    const qsizetype n = sql.size();
    qsizetype i = 0;
    // Copies sql[i, end) unchanged and moves on.
    auto copyTo = [&](qsizetype end) {
        out.sql += QStringView(sql).mid(i, end - i);
        i = end;
    };
    while (i < n) {
        const QChar c = sql[i];
        const QChar next = i + 1 < n ? sql[i + 1] : QChar();
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // A doubled quote inside stays part of the literal/identifier.
            qsizetype j = i + 1;
            // An unterminated literal runs to the end of the text.
            while (j < n) {
                if (sql[j] == c) {
                    if (j + 1 < n && sql[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    ++j;
                    break;
                }
                ++j;
            }
            copyTo(j);
        } else if ((c == QLatin1Char('q') || c == QLatin1Char('Q')) && next == QLatin1Char('\'') && i + 2 < n
                   && (i == 0 || !isNameChar(sql[i - 1]))) {
            // q'{...}': the literal ends at the closing delimiter followed by '.
            const QChar close = closingQuote(sql[i + 2]);
            qsizetype j = i + 3;
            // Example: q'{it's}' ends only at "}'", so the inner quote stays in the literal.
            while (j < n && !(sql[j] == close && j + 1 < n && sql[j + 1] == QLatin1Char('\'')))
                ++j;
            // qMin keeps an unterminated literal from reaching past the end.
            copyTo(qMin(n, j + 2));
        } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            const qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
            copyTo(end < 0 ? n : end + 2);
        } else if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
            const qsizetype end = sql.indexOf(QLatin1Char('\n'), i + 2);
            // The newline itself is copied by the next step.
            copyTo(end < 0 ? n : end);
        } else if (c == QLatin1Char(':') && !next.isNull() && isNameStart(next)) {
            qsizetype j = i + 1;
            while (j < n && isNameChar(sql[j]))
                ++j;
            // Example: "where id = :Id and x = 'a:b'" becomes "where id = ? and x = 'a:b'" with
            // names [ID].
            out.names.append(sql.mid(i + 1, j - i - 1).toUpper());
            out.sql += QLatin1Char('?');
            i = j;
        } else if (c == QLatin1Char('?')) {
            // A bare ? keeps an empty name so that names stays one entry per ?.
            out.names.append(QString());
            out.sql += c;
            ++i;
        } else {
            // Identifiers are copied whole so that a ':' right after a name
            // is still seen, and a 'q' inside a name never starts a literal.
            qsizetype j = i + 1;
            if (isNameChar(c)) {
                while (j < n && isNameChar(sql[j]))
                    ++j;
            }
            copyTo(j);
        }
    }
    return out;
}

} // namespace nolt::db
