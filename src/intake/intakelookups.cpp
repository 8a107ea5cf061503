#include "intake/intakelookups.h"

#include "db/query.h"

namespace nolt {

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
