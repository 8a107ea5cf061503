/*
 * Turns a script into a list of statements and runs them against a connection. split() walks the
 * text once: it skips blanks and comments between statements, then scans up to the current
 * terminator while stepping over quoted text and comments. SET TERM statements only change the
 * terminator. run() drops isql tool commands, then prepares, executes and commits each remaining
 * statement in a fresh transaction. runFile() only reads the file and calls run().
 */
#include "db/scriptrunner.h"

#include "db/connection.h"
#include "db/dberror.h"
#include "db/query.h"
#include "db/transaction.h"

#include <QFile>
#include <QRegularExpression>

namespace nolt::db {

namespace {

// Skips blanks and comments from `i`; counts the lines passed.
qsizetype skipBlanksAndComments(const QString &s, qsizetype i, int &line)
{
    const qsizetype n = s.size();
    while (i < n) {
        const QChar c = s[i];
        if (c == QLatin1Char('\n')) {
            ++line;
            ++i;
        } else if (c.isSpace()) {
            ++i;
        } else if (c == QLatin1Char('/') && i + 1 < n && s[i + 1] == QLatin1Char('*')) {
            const qsizetype end = s.indexOf(QLatin1String("*/"), i + 2);
            const qsizetype stop = end < 0 ? n : end + 2;
            line += static_cast<int>(QStringView(s).mid(i, stop - i).count(QLatin1Char('\n')));
            i = stop;
        } else if (c == QLatin1Char('-') && i + 1 < n && s[i + 1] == QLatin1Char('-')) {
            const qsizetype end = s.indexOf(QLatin1Char('\n'), i);
            i = end < 0 ? n : end;
        } else {
            break;
        }
    }
    return i;
}

// isql commands that only set up the interactive tool and have no meaning
// for a statement-by-statement run.
bool isToolCommand(const QString &sql)
{
    // Matches only at the start: SET with one of the listed words, or COMMIT or COMMIT WORK as the
    // whole statement. Anything else, such as SET GENERATOR, is run.
    static const QRegularExpression re(
        QStringLiteral(R"(^(SET\s+(SQL\s+DIALECT|NAMES|AUTODDL|ECHO|BAIL|LIST|WARNINGS|WNG|HEADING|COUNT|STATS|PLAN|PLANONLY|TIME|BLOB|BLOBDISPLAY|ROWCOUNT|WIDTH)\b|COMMIT(\s+WORK)?\s*$))"),
        QRegularExpression::CaseInsensitiveOption);
    return re.match(sql).hasMatch();
}

} // namespace

QList<ScriptRunner::Statement> ScriptRunner::split(const QString &script)
{
    static const QRegularExpression setTerm(QStringLiteral(R"(^SET\s+TERM\s+(\S+)\s*$)"),
                                            QRegularExpression::CaseInsensitiveOption);
    QList<Statement> out;
    // Compared case-sensitively as plain text; "SET TERM ^ ;" makes "^" end statements until "SET
    // TERM ; ^" restores ";". These statements are consumed below and never returned.
    QString terminator = QStringLiteral(";");
    const qsizetype n = script.size();
    int line = 1;
    qsizetype i = 0;
    while (true) {
        i = skipBlanksAndComments(script, i, line);
        if (i >= n)
            break;
        const qsizetype start = i;
        const int startLine = line;
        // Scan to the terminator outside literals, quoted names and comments.
        qsizetype end = n;
        while (i < n) {
            const QChar c = script[i];
            // Tested first at each position, but quotes and comments are skipped whole below, so a
            // terminator inside them is never seen.
            if (QStringView(script).mid(i, terminator.size()) == terminator) {
                end = i;
                break;
            }
            if (c == QLatin1Char('\n')) {
                ++line;
                ++i;
            } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
                // A doubled quote is an escaped quote, as in 'it''s'; an unclosed literal runs to
                // the end of the script.
                qsizetype j = i + 1;
                while (j < n) {
                    if (script[j] == c) {
                        if (j + 1 < n && script[j + 1] == c) {
                            j += 2;
                            continue;
                        }
                        break;
                    }
                    if (script[j] == QLatin1Char('\n'))
                        ++line;
                    ++j;
                }
                i = qMin(n, j + 1);
            } else if (c == QLatin1Char('/') && i + 1 < n && script[i + 1] == QLatin1Char('*')) {
                const qsizetype e = script.indexOf(QLatin1String("*/"), i + 2);
                const qsizetype stop = e < 0 ? n : e + 2;
                line += static_cast<int>(QStringView(script).mid(i, stop - i).count(QLatin1Char('\n')));
                i = stop;
            } else if (c == QLatin1Char('-') && i + 1 < n && script[i + 1] == QLatin1Char('-')) {
                const qsizetype e = script.indexOf(QLatin1Char('\n'), i);
                i = e < 0 ? n : e;
            } else {
                ++i;
            }
        }
        // With no terminator found, end stays n, so a last statement without a terminator is still
        // returned.
        const QString sql = script.mid(start, end - start).trimmed();
        i = end < n ? end + terminator.size() : n;
        const auto m = setTerm.match(sql);
        if (m.hasMatch()) {
            terminator = m.captured(1);
            continue;
        }
        if (!sql.isEmpty())
            out.append(Statement{sql, startLine});
    }
    return out;
}

void ScriptRunner::run(Connection &connection, const QString &script)
{
    const QList<Statement> statements = split(script);
    int number = 0;
    for (const Statement &s : statements) {
        // Skipped tool commands still count, so the error message gives the statement's position
        // in the whole script.
        ++number;
        if (isToolCommand(s.sql))
            continue;
        // Each statement commits on its own, so the objects a DDL statement
        // makes are there for the statements after it.
        Transaction tr(connection, TransactionKind::Snapshot, DefaultAction::Rollback);
        try {
            Query q(tr);
            q.setParamCheck(false);
            q.prepare(s.sql);
            q.execute();
            q.close();
            tr.commit();
        } catch (const DbError &e) {
            // Statements before the failing one stay committed. The new error keeps the database's
            // code and carries the number, start line, database text and statement.
            throw DbError(QStringLiteral("Грешка в оператор %1 (ред %2): %3\n%4").arg(number).arg(s.line).arg(e.text(), s.sql),
                          e.code());
        }
    }
}

void ScriptRunner::runFile(Connection &connection, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw DbError(QStringLiteral("Файлът %1 не може да се отвори: %2").arg(path, file.errorString()));
    // The whole file is read at once and decoded as UTF-8.
    run(connection, QString::fromUtf8(file.readAll()));
}

} // namespace nolt::db
