// TCreateReport: the "Обработка" run of the new-report window without its
// widgets: checks the choices, turns a template workbook into a definition
// document (or reads a ready one), optionally keeps a copy of the generated
// document, and imports it as a new report or into an existing one.
#pragma once

#include "spreadsheet/spreadsheet.h"

#include <QString>
#include <QStringList>

namespace nolt {

namespace db {
class Transaction;
}
class TRunFeedback;

class TCreateReport {
public:
    struct Request {
        bool fromTemplate = true;  // rbXlsFile; false: rbXMLFile
        QString fileName;          // eFileName
        bool newReport = true;     // rbNewReport; false: rbOldReport
        QString reportName;        // eReportName
        QString description;       // eDiscription
        bool saveXmlCopy = false;  // cbXMLRecord (template path only)
        QString xmlCopyFolder;     // where the copy goes: the data folder
    };

    // The failed checks, each as "- " + text; empty when the run may start.
    static QStringList Validate(const Request& request);
    // The messages as shown together in one box.
    static QString JoinMessages(const QStringList& messages) { return messages.join(QStringLiteral("\n\r")); }

    // Runs the template path (with reader) or the XML path on transaction.
    // Returns true when the import ran to its commit, false when a missing
    // association stopped it (the warning has been shown and the
    // transaction rolled back). Errors are raised; the transaction is then
    // rolled back when still active.
    static bool Run(const Request& request, db::Transaction& transaction, TSpreadsheet* reader,
                    TRunFeedback& feedback);

    // The document lines the run imports: generated from the template, or
    // read from the XML file.
    // Whether a report of that name exists.
    static bool ReportNameTaken(db::Transaction& transaction, const QString& name);
    static QStringList DocumentLines(const Request& request, TSpreadsheet* reader, TRunFeedback& feedback);
};

} // namespace nolt
