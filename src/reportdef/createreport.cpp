#include "reportdef/createreport.h"

#include "appcore/runfeedback.h"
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

bool TCreateReport::Run(const Request& request, db::Transaction& transaction, TSpreadsheet* reader,
                        TRunFeedback& feedback)
{
    const QStringList lines = DocumentLines(request, reader, feedback);

    TXmlToDBStruct importer;
    feedback.Caption(QStringLiteral("Прочитане на XML ..."));
    importer.LoadXml(lines);
    importer.ParseXml();

    feedback.Caption(QStringLiteral("Създава на структурата на отчета"));
    bool committed = false;
    try {
        // From a template the report takes the name typed in the window; a
        // ready document keeps its own.
        committed = importer.ImportStructure(transaction, request.newReport ? 1 : 0,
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
