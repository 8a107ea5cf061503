// import: imports a report definition, from a ready XML document or from a
// marked-up template workbook, as a new report or into an existing one.
// A data cell without its row kind or column is reported and the command
// ends with exit code 1, having stored nothing.
#include "cli/cliargs.h"
#include "cli/clierror.h"
#include "cli/clilookup.h"
#include "cli/clioutput.h"
#include "cli/consolefeedback.h"
#include "db/connection.h"
#include "db/transaction.h"
#include "reportdef/createreport.h"

#include <QFileInfo>

namespace nolt {

namespace {

ReaderKind readerKind(const QString& name)
{
    if (name == QLatin1String("native"))
        return ReaderKind::Native;
    if (name == QLatin1String("automation"))
        return ReaderKind::Automation;
    throw CliUsageError("--reader must be native or automation");
}

} // namespace

int runImport(CliArgs& args)
{
    const db::ConnectionParams params = cliConnectionParams(args);
    const QString xml = args.value(QStringLiteral("xml"));
    const QString templateFile = args.value(QStringLiteral("template"));
    TCreateReport::Request request;
    request.reportName = args.value(QStringLiteral("name"));
    request.description = args.value(QStringLiteral("description"));
    request.newReport = !args.flag(QStringLiteral("add-to-existing"));
    const ReaderKind reader = readerKind(args.value(QStringLiteral("reader"), QStringLiteral("native")));
    args.finish();

    if (xml.isEmpty() == templateFile.isEmpty())
        throw CliUsageError("give either --xml FILE or --template FILE");
    request.fromTemplate = !templateFile.isEmpty();
    request.fileName = request.fromTemplate ? QFileInfo(templateFile).absoluteFilePath() : xml;
    if (request.fromTemplate && request.reportName.isEmpty())
        throw CliUsageError("--template needs --name");
    if (!QFileInfo(request.fileName).isFile())
        throw std::runtime_error(QStringLiteral("Не е избран валиден файл !").toStdString() + " " +
                                 request.fileName.toStdString());

    db::Connection connection;
    connection.open(params);
    db::Transaction transaction(connection, db::TransactionKind::ReadCommitted, db::DefaultAction::Rollback);
    TConsoleFeedback feedback;
    std::unique_ptr<TSpreadsheet> spreadsheet = request.fromTemplate ? CreateSpreadsheet(reader) : nullptr;
    if (!TCreateReport::Run(request, transaction, spreadsheet.get(), feedback))
        return 1;
    cliOut(QStringLiteral("Отчетът беше успешно създаден !"));
    return 0;
}

} // namespace nolt
