#include "intake/intakelookups.h"

#include "db/query.h"

#include <QDate>
#include <QLocale>

namespace nolt {

namespace {

QString ShortDate(const QVariant& value)
{
    return value.isNull() ? QString() : QLocale().toString(value.toDate(), QLocale::ShortFormat);
}

} // namespace

QVector<TPickItem> LoadReports(db::Transaction& transaction)
{
    db::Query query(transaction);
    query.execute(QStringLiteral("select * from REPORT"));
    QVector<TPickItem> items;
    while (query.next())
        items.append({query.value(QStringLiteral("REPORT_ID")).toLongLong(),
                      query.value(QStringLiteral("REPORT_NAME")).toString()});
    return items;
}

QVector<TPickItem> LoadPeriods(db::Transaction& transaction)
{
    db::Query query(transaction);
    query.execute(QStringLiteral("select * from PERIODS\norder by period_name"));
    QVector<TPickItem> items;
    while (query.next()) {
        const QString text = query.value(QStringLiteral("PERIOD_NAME")).toString() + QLatin1Char(' ')
                             + ShortDate(query.value(QStringLiteral("PERIOD_BEGIN"))) + QLatin1Char(' ')
                             + ShortDate(query.value(QStringLiteral("PERIOD_END")));
        items.append({query.value(QStringLiteral("PERIOD_ID")).toLongLong(), text.left(82)});
    }
    return items;
}

QVector<TPickItem> LoadDivisionPicker(db::Transaction& transaction)
{
    db::Query query(transaction);
    query.execute(QStringLiteral("select DIV_ID, DIV_SHIF, DIV_LONG_NAME from DIVISIONS "
                                 "where FROM_INPUT_VALUES is null"));
    QVector<TPickItem> items;
    while (query.next()) {
        const QVariant shif = query.value(1);
        const QString longName = query.value(2).toString();
        const QString text = shif.isNull() ? longName : shif.toString() + QLatin1Char(' ') + longName;
        items.append({query.value(0).toLongLong(), text.left(61)});
    }
    return items;
}

qint64 AddTypedPeriod(db::Transaction& transaction, const QString& typedText)
{
    db::Query query(transaction);
    query.execute(QStringLiteral("select PID from proc_add_period(:period_name)"),
                  {{QStringLiteral("period_name"), typedText.trimmed()}});
    query.next();
    return query.value(QStringLiteral("PID")).toLongLong();
}

QString DivisionLongNameByCode(db::Transaction& transaction, const QString& code)
{
    db::Query query(transaction);
    query.execute(QStringLiteral("select div_long_name from divisions where div_shif=:div_shif"),
                  {{QStringLiteral("div_shif"), code}});
    return query.next() ? query.value(0).toString() : QString();
}

TDivisionNameCell LoadDivisionNameCell(db::Transaction& transaction, qint64 reportId)
{
    db::Query query(transaction);
    query.execute(QStringLiteral("select DIV_NAME_SHEET, DIV_NAME_ADDRESS from REPORT where REPORT_ID=:report_id"),
                  {{QStringLiteral("report_id"), reportId}});
    TDivisionNameCell cell;
    if (query.next()) {
        cell.sheet = query.value(0).toString();
        cell.address = query.value(1).toString();
    }
    return cell;
}

} // namespace nolt
