#include "demo/demodatabase.h"

#include "db/connection.h"
#include "db/generator.h"
#include "db/query.h"
#include "db/transaction.h"
#include "schema/createdatabase.h"

namespace nolt::demo {

void CreateDemoDatabase(const QString& path, const DemoReport& report)
{
    CreateDatabase(path, kDemoUser, kDemoPassword);
    db::ConnectionParams params;
    params.database = path;
    params.user = kDemoUser;
    params.password = kDemoPassword;
    db::Connection connection;
    connection.open(params);
    db::Transaction transaction(connection, db::TransactionKind::Snapshot, db::DefaultAction::Rollback);

    db::Query division(transaction);
    division.prepare(QStringLiteral("insert into DIVISIONS (DIV_SHIF, DIV_NAME, DIV_LONG_NAME, DIV_DESC) "
                                    "values (:shif, :name, :long_name, :description)"));
    for (const DemoDivision& d : report.divisions) {
        division.setParam(QStringLiteral("shif"), d.code);
        division.setParam(QStringLiteral("name"), d.name);
        division.setParam(QStringLiteral("long_name"), d.longName);
        division.setParam(QStringLiteral("description"), QStringLiteral("Регионален търговски клон"));
        division.execute();
    }

    db::Query period(transaction);
    period.execute(QStringLiteral("insert into PERIODS (PERIOD_ID, PERIOD_NAME, PERIOD_DESC, PERIOD_BEGIN, PERIOD_END) "
                                  "values (:id, :name, :description, :begin_date, :end_date)"),
                   {{QStringLiteral("id"), db::Generator::next(transaction, QStringLiteral("GEN_PERIOD_ID"))},
                    {QStringLiteral("name"), report.periodName},
                    {QStringLiteral("description"), report.periodDescription},
                    {QStringLiteral("begin_date"), report.periodBegin},
                    {QStringLiteral("end_date"), report.periodEnd}});
    transaction.commit();
}

} // namespace nolt::demo
