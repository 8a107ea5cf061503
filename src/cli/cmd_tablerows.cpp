// table-rows: a created user table's rows for a report and a period, the
// division's code and name first, then the table's columns by their
// captions; tab-separated on standard output, or CSV into a file, each with
// a header line.
#include "appcore/lookups.h"
#include "cli/cliargs.h"
#include "cli/clilookup.h"
#include "cli/clioutput.h"
#include "db/connection.h"
#include "db/transaction.h"
#include "usertables/tablerowslisting.h"
#include "usertables/usertables.h"

#include <QFile>

#include <stdexcept>

namespace nolt {

namespace {

// Quotes a field only when it holds a comma, quote, CR or LF, and doubles any inner quotes: a"b,c
// becomes "a""b,c", while plain text passes unchanged.
QString CsvField(const QString& text)
{
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n'))
        && !text.contains(QLatin1Char('\r')))
        return text;
    return QLatin1Char('"') + QString(text).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + QLatin1Char('"');
}

QString CsvLine(const QStringList& fields)
{
    QStringList quoted;
    for (const QString& f : fields)
        quoted << CsvField(f);
    // Every line ends with CRLF, the last one included.
    return quoted.join(QLatin1Char(',')) + QStringLiteral("\r\n");
}

// Tabs and line breaks inside a value would break the line's columns.
QString TabLine(const QStringList& fields)
{
    QStringList clean;
    // Tab and LF become spaces and CR is dropped, so "a\r\nb" prints as "a b".
    for (QString f : fields)
        clean << f.replace(QLatin1Char('\t'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' ')).remove(QLatin1Char('\r'));
    return clean.join(QLatin1Char('\t'));
}

} // namespace

// A table name the report lacks, or a table not marked generated, stops the command before any
// listing. --division is passed on as given, and is empty when not set. Without --csv the output
// goes as tab lines to standard output; with it, one UTF-8 file is written.
int runTableRows(CliArgs& args)
{
    const db::ConnectionParams params = cliConnectionParams(args);
    const QString reportName = args.required(QStringLiteral("report"));
    const QString periodName = args.required(QStringLiteral("period"));
    const QString tableName = args.required(QStringLiteral("table"));
    const QString division = args.value(QStringLiteral("division"));
    const QString csv = args.value(QStringLiteral("csv"));
    args.finish();

    db::Connection connection;
    connection.open(params);
    db::Transaction transaction(connection, db::TransactionKind::Snapshot, db::DefaultAction::Rollback);
    const qint64 reportId = ReportByName(transaction, reportName).id;
    const qint64 periodId = PeriodByName(transaction, periodName).id;
    const std::optional<TTableDefinition> table = TUserTables(transaction).TableByName(reportId, tableName);
    if (!table)
        throw std::runtime_error(QStringLiteral("Няма таблица с име \"%1\" в отчета.").arg(tableName).toStdString());
    if (!table->generated)
        throw std::runtime_error(QStringLiteral("Таблицата \"%1\" не е създадена.").arg(tableName).toStdString());

    const TTableRowsListing listing = ListTableRows(transaction, *table, periodId, division);
    if (csv.isEmpty()) {
        cliOut(TabLine(listing.header));
        for (const QStringList& row : listing.rows)
            cliOut(TabLine(row));
        return 0;
    }
    QString text = CsvLine(listing.header);
    for (const QStringList& row : listing.rows)
        text += CsvLine(row);
    QFile file(csv);
    const QByteArray bytes = text.toUtf8();
    // The file is truncated and written in one call. A failed open and a short write both throw,
    // the latter possibly after the file was already emptied.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        throw std::runtime_error(QStringLiteral("Не може да се запише файл: %1").arg(csv).toStdString());
    // The row count leaves out the header line.
    cliOut(QStringLiteral("Редове: %1 -> %2").arg(listing.rows.size()).arg(csv));
    return 0;
}

} // namespace nolt
