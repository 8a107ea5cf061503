/*
 * Turns a template workbook into report-definition XML lines. Generate writes the document head,
 * starts the spreadsheet reader, opens the template and selects its "Sheets" worksheet.
 * ReadDescriptors then collects one descriptor per marked cell, and for each descriptor the named
 * sheet is selected and ScanSheet appends its sheet line, its resolved element lines and
 * "</sheet>". Progress goes through TRunFeedback under the report's name, held in m_progressBar,
 * and ProgressGuard closes it. The reader is stopped on success and on failure, and the tail is
 * added only on success.
 */
#include "reportdef/templatetoxml.h"

#include "appcore/runfeedback.h"
#include "reportdef/markupresolver.h"
#include "reportdef/reportdeferror.h"
#include "spreadsheet/spreadsheet.h"

namespace nolt {

namespace {

// The progress window of the scan, titled with the report's name and
// closed however the scan ends.
class ProgressGuard {
public:
    // Opens the bar with a range of 0. Each sheet later restarts it with its own row count.
    ProgressGuard(TRunFeedback& feedback, const QString& bar) : m_feedback(feedback), m_bar(bar)
    {
        m_feedback.ProgressStart(m_bar, 0);
    }
    // Runs on normal exit and while an exception unwinds, so the progress window never stays open.
    ~ProgressGuard() { m_feedback.ProgressDone(m_bar); }
    ProgressGuard(const ProgressGuard&) = delete;
    ProgressGuard& operator=(const ProgressGuard&) = delete;

private:
    TRunFeedback& m_feedback;
    QString m_bar;
};

} // namespace

QStringList TTemplateToXml::DocumentHead(const QString& reportName, const QString& description)
{
    return {QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1251\"?>"),
            QStringLiteral("<reports>"),
            QStringLiteral("<report type=\"Excel\" name=\"") + reportName + QStringLiteral("\" description=\"")
                + description + QStringLiteral("\" shif=\"KO\"> "),
            QStringLiteral("<sheets>")};
}

QString TTemplateToXml::SheetLine(const TSheetDescriptor& s)
{
    // The descriptor's name fills name, xlsname, description and shif alike, and MaxRow and
    // MaxColumn are not written. For example, name "A" with DinFrom 3 gives name="A" xlsname="A"
    // description="A" shif="A" DinFrom="3" and so on.
    return QStringLiteral("<sheet name=\"") + s.name + QStringLiteral("\" xlsname=\"") + s.name
        + QStringLiteral("\" description=\"") + s.name + QStringLiteral("\" shif=\"") + s.name
        + QStringLiteral("\" DinFrom=\"") + QString::number(s.dinFrom) + QStringLiteral("\" DinTo=\"")
        + QString::number(s.dinTo) + QStringLiteral("\" DinStep=\"") + QString::number(s.dinStep)
        + QStringLiteral("\" DinColumn=\"") + QString::number(s.dinColumn) + QStringLiteral("\" >");
}

QStringList TTemplateToXml::DocumentTail()
{
    return {QStringLiteral("</sheets>"), QStringLiteral("</report>"), QStringLiteral("</reports>")};
}

QString TTemplateToXml::cellText(int row, int column)
{
    // Only SpreadsheetError is turned into an empty cell; any other exception passes to the
    // caller.
    try {
        return m_reader.CellValue(row, column).toText();
    } catch (const SpreadsheetError&) {
        return {};  // a cell that cannot be read counts as empty
    }
}

QList<TSheetDescriptor> TTemplateToXml::ReadDescriptors()
{
    QList<TSheetDescriptor> descriptors;
    // Covers only the used area, row by row and left to right, which gives the order of the
    // descriptors.
    const CellArea area = m_reader.UsedArea();
    for (int row = area.firstRow; row <= area.lastRow; ++row)
        for (int column = area.firstColumn; column <= area.lastColumn; ++column) {
            // Untrimmed: a blank after ">" hides a descriptor.
            const QString text = cellText(row, column);
            if (TSheetDescriptor::IsDescriptor(text))
                descriptors.append(TSheetDescriptor::Parse(text));
        }
    return descriptors;
}

void TTemplateToXml::ScanSheet(const TSheetDescriptor& sheet, QStringList& lines)
{
    lines.append(SheetLine(sheet));
    TMarkupResolver resolver(m_reader, m_feedback);
    // Rows and columns start at 1. A descriptor with MaxRow or MaxColumn 0 scans nothing and
    // yields only its sheet line and "</sheet>".
    for (int row = 1; row <= sheet.maxRow; ++row) {
        for (int column = 1; column <= sheet.maxColumn; ++column) {
            // Unlike the descriptor scan, the text is trimmed here, so blanks around an element do
            // not hide it.
            const QString text = cellText(row, column).trimmed();
            if (!text.startsWith(QLatin1Char('<')) || !text.endsWith(QLatin1Char('>')))
                continue;
            // A cell the resolver returns nothing for adds no line.
            if (const std::optional<QString> element = resolver.Resolve(text, row, column))
                lines.append(*element);
        }
        // The position is reported once per row, against the sheet's maxRow range.
        m_feedback.ProgressPosition(m_progressBar, row);
    }
    lines.append(QStringLiteral("</sheet>"));
}

QStringList TTemplateToXml::Generate(const QString& templatePath, const QString& reportName,
                                     const QString& description)
{
    QStringList lines = DocumentHead(reportName, description);
    m_feedback.Caption(QStringLiteral("Стартиране на MS Excel ..."));
    m_reader.StartReader();
    try {
        m_reader.OpenWorkbook(templatePath);
        try {
            // Only a missing "Sheets" worksheet is mapped to TReportDefError. Errors from opening
            // the workbook pass unchanged.
            m_reader.SelectSheet(QStringLiteral("Sheets"));
        } catch (const SpreadsheetError&) {
            throw TReportDefError(QStringLiteral("Не съществува sheet -\"sheets\" !!!"));
        }
        const QList<TSheetDescriptor> descriptors = ReadDescriptors();
        {
            // Set before the guard, because the guard and ScanSheet both report under this name.
            m_progressBar = reportName;
            ProgressGuard progress(m_feedback, m_progressBar);
            for (const TSheetDescriptor& d : descriptors) {
                m_feedback.ProgressStart(m_progressBar, d.maxRow,
                                         QStringLiteral("Sheet: %1 Редове: %2 Колони: %3")
                                             .arg(d.name)
                                             .arg(d.maxRow)
                                             .arg(d.maxColumn));
                // A descriptor naming a sheet that does not exist throws the reader's error, which
                // the outer handler passes on after stopping the reader.
                m_reader.SelectSheet(d.name);
                ScanSheet(d, lines);
            }
        }
    } catch (...) {
        // An error from StopReader is dropped so that the rethrow carries the scan's own error.
        try {
            m_reader.StopReader();
        } catch (...) {
            // the first error is the one worth showing
        }
        throw;
    }
    m_reader.StopReader();
    // Appended only after the reader has stopped; a failure returns no lines at all.
    lines += DocumentTail();
    m_feedback.Caption(QStringLiteral("XML е създаден"));
    return lines;
}

} // namespace nolt
