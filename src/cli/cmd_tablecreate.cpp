// table-create: defines the user tables a JSON document describes in a
// report and creates their TBL_<n> tables, as "Създаване" in the tables
// window does; a table the report already has is reported and left alone.
#include "appcore/lookups.h"
#include "cli/cliargs.h"
#include "cli/clilookup.h"
#include "cli/clioutput.h"
#include "db/connection.h"
#include "db/transaction.h"
#include "usertables/tabledraft.h"
#include "usertables/usertableerror.h"

#include <QFile>

#include <stdexcept>

namespace nolt {

int runTableCreate(CliArgs& args)
{
    const db::ConnectionParams params = cliConnectionParams(args);
    const QString reportName = args.required(QStringLiteral("report"));
    const QString path = args.required(QStringLiteral("definition"));
    args.finish();

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("Не може да се прочете файл: %1").arg(path).toStdString());
    const QVector<TTableDraft> drafts = ReadTableDrafts(file.readAll());

    db::Connection connection;
    connection.open(params);
    db::Transaction transaction(connection, db::TransactionKind::ReadCommitted, db::DefaultAction::Rollback);
    const qint64 reportId = ReportByName(transaction, reportName).id;
    int failed = 0;
    for (const TTableDraft& draft : drafts) {
        try {
            const qint64 id = CreateFromDraft(transaction, reportId, draft);
            cliOut(QStringLiteral("Създадена таблица TBL_%1: %2 (колони: %3)")
                       .arg(id)
                       .arg(draft.table.name)
                       .arg(draft.columns.size()));
        } catch (const TUserTableError& e) {
            transaction.rollbackRetaining();
            cliErr(draft.table.name + QStringLiteral(": ") + e.text());
            ++failed;
        }
    }
    transaction.commit();
    return failed ? 1 : 0;
}

} // namespace nolt
