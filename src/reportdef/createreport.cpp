#include "reportdef/createreport.h"

#include "appcore/runfeedback.h"
#include "db/scalar.h"
#include "db/transaction.h"
#include "reportdef/reportdeferror.h"
#include "reportdef/templatetoxml.h"
#include "reportdef/xmlcopy.h"
#include "reportdef/xmltextcodec.h"
#include "reportdef/xmltodbstruct.h"

#include <QFileInfo>

namespace nolt {

QStringList TCreateReport::Validate(const Request& request)
{
    QStringList messages;
    const QFileInfo file(request.fileName);
    if (request.fileName.isEmpty() || !file.exists() || !file.isFile())
        messages << QStringLiteral("- Не е избран валиден файл !");
    if (request.reportName.isEmpty())
        messages << QStringLiteral("- Не е въведено име на отчета !");
    return messages;
}

QStringList TCreateReport::DocumentLines(const Request& request, TSpreadsheet* reader,
                                         TRunFeedback& feedback)
{
    if (!request.fromTemplate)
        return ReadXmlDocumentLines(request.fileName);
    if (!reader)
        throw TReportDefError(QStringLiteral("Няма избран начин на четене на MS Excel файлове."));
    TTemplateToXml scan(*reader, feedback);
    const QStringList lines = scan.Generate(request.fileName, request.reportName, request.description);
    if (request.saveXmlCopy)
        WriteXmlDocumentLines(XmlCopyPath(request.xmlCopyFolder, request.reportName), lines);
    return lines;
}

bool TCreateReport::ReportNameTaken(db::Transaction& transaction, const QString& name)
{
    return db::Scalar::integer(transaction, QStringLiteral("select count(*) from REPORT where REPORT_NAME = :name"),
                               {{QStringLiteral("name"), name}})
        > 0;
}

bool TCreateReport::Run(const Request& request, db::Transaction& transaction, TSpreadsheet* reader,
                        TRunFeedback& feedback)
{
    const QStringList lines = DocumentLines(request, reader, feedback);

    TXmlToDBStruct importer;
    feedback.Caption(QStringLiteral("Прочитане на XML ..."));
    importer.LoadXml(lines);
    importer.ParseXml();

    // A new report under the name of an existing one would add a second
    // copy of every sheet to it: that happens only when the user agrees to
    // add to the existing report.
    bool newReport = request.newReport;
    const QString name = request.fromTemplate
        ? request.reportName
        : (importer.Reports().isEmpty() ? QString() : importer.Reports()[0]->name);
    if (newReport && ReportNameTaken(transaction, name)) {
        if (feedback.Ask(QStringLiteral("Вече има отчет с име \"%1\".\nДа се добави ли информацията към него?")
                             .arg(name))
            != TRunFeedback::TAnswer::Yes) {
            feedback.Warning(QStringLiteral("Отчетът не е създаден: вече има отчет с име \"%1\".").arg(name));
            if (transaction.isActive())
                transaction.rollback();
            return false;
        }
        newReport = false;
    }

    feedback.Caption(QStringLiteral("Създава на структурата на отчета"));
    bool committed = false;
    try {
        // From a template the report takes the name typed in the window; a
        // ready document keeps its own.
        committed = importer.ImportStructure(transaction, newReport ? 1 : 0,
                                             request.fromTemplate ? request.reportName : QString(), feedback);
    } catch (...) {
        if (transaction.isActive())
            transaction.rollback();
        throw;
    }
    // A stopped import wrote nothing; end the transaction all the same, so
    // nothing of this run can ride along with a later commit.
    if (!committed && transaction.isActive())
        transaction.rollback();
    if (!request.fromTemplate)
        feedback.Caption(QStringLiteral("Отчетът е създаден !"));
    feedback.Caption(QStringLiteral("Създаване на отчет"));
    return committed;
}

} // namespace nolt
