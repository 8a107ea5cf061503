/*
 * Runs the report's checks over each active file of the list through one reader session, started
 * once and stopped on every way out. An archive is unpacked into a temporary folder of its own and
 * the workbook found there is checked instead. Only files with failures add a header and formatted
 * lines to the result.
 */
#include "intake/checksrun.h"

#include "intake/archiveextractor.h"
#include "intake/intakemessages.h"
#include "reportdef/checks/checkevaluator.h"
#include "spreadsheet/spreadsheet.h"

#include <QDir>
#include <QTemporaryDir>

namespace nolt {

TChecksResult RunChecksOverFiles(TSpreadsheet& reader, const QVector<TReportCheck>& checks,
                                 const QVector<TFileRow>& files, const QString& folder,
                                 const TArchiveExtractor& extractor)
{
    TChecksResult result;
    // With no files the reader is never started and hadChecks stays false.
    if (files.isEmpty())
        return result;

    reader.StartReader();
    try {
        result.hadChecks = !checks.isEmpty();
        if (result.hadChecks) {
            const QDir dir(folder);
            for (const TFileRow& row : files) {
                if (!row.active)
                    continue;
                QString path = dir.filePath(row.fileName);
                // Made for each row, so each archive's copy is deleted as the loop moves on.
                QTemporaryDir unpacked;   // an archive's workbook, gone after the check
                if (row.fileType == TFileType::Zip) {
                    const QStringList workbooks = ExpectedWorkbookNames(row.fileName);
                    // The archive is skipped when its first expected workbook name is the
                    // archive's own name or the temporary folder could not be made.
                    if (workbooks.first() == row.fileName || !unpacked.isValid())
                        continue;
                    const QString workbook = extractor.ExtractWorkbook(path, unpacked.path(), workbooks);
                    if (workbook.isEmpty())
                        continue;   // no workbook to check in this archive
                    path = QDir(unpacked.path()).filePath(workbook);
                }
                reader.OpenWorkbook(path);
                const QVector<TCheckFailure> failures = EvaluateReportChecks(reader, checks);
                reader.CloseWorkbook();
                if (failures.isEmpty())
                    continue;
                TFileFindings findings;
                findings.header = IntakeMessages::ChecksFileHeader(row.divName, row.fileName);
                for (const TCheckFailure& failure : failures)
                    findings.lines.append(FormatCheckFailure(failure));
                result.files.append(findings);
            }
        }
    } catch (...) {
        // A failure while stopping is swallowed, so the original exception is the one rethrown.
        try {
            reader.StopReader();
        } catch (const std::exception&) {
        }
        throw;
    }
    reader.StopReader();
    return result;
}

} // namespace nolt
