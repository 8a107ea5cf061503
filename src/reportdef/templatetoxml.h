// TTemplateToXml: turns a marked-up template workbook into the lines of a
// report-definition XML document. The "Sheets" worksheet lists the data
// sheets; on each, every cell whose text is an element (<vid .../>,
// <datacell .../>, ...) becomes one line after its markup is substituted.
#pragma once

#include "reportdef/sheetdescriptor.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace nolt {

class TSpreadsheet;
class TRunFeedback;

class TTemplateToXml {
public:
    TTemplateToXml(TSpreadsheet& reader, TRunFeedback& feedback)
        : m_reader(reader), m_feedback(feedback) {}

    // Starts the reader, opens the template, reads the descriptors and scans
    // every data sheet, and stops the reader whatever happens. Reader errors
    // pass unchanged; a workbook without a "Sheets" sheet raises
    // TReportDefError("Не съществува sheet -"sheets" !!!").
    QStringList Generate(const QString& templatePath, const QString& reportName,
                         const QString& description);

    // The descriptors of the selected "Sheets" sheet, in scan order (row by
    // row, left to right over its used area).
    QList<TSheetDescriptor> ReadDescriptors();

    // The sheet line and the substituted element cells of one data sheet,
    // which must be selected.
    void ScanSheet(const TSheetDescriptor& sheet, QStringList& lines);

    static QStringList DocumentHead(const QString& reportName, const QString& description);
    static QString SheetLine(const TSheetDescriptor& sheet);
    static QStringList DocumentTail();

private:
    QString cellText(int row, int column);

    TSpreadsheet& m_reader;
    TRunFeedback& m_feedback;
    // The progress bar of the scan: the report's name, the title of its window.
    QString m_progressBar;
};

} // namespace nolt
