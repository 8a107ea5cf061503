/*
 * Runs the intake over the ticked rows of the folder's file list, or over one chosen workbook.
 * Each public entry first takes a RunGuard, validates the selections and starts the three progress
 * bars. It then hands the reader-bound work to RunWithReader, which calls EndRun on every outcome.
 * ProcessFolderFiles walks the file list in order: it unpacks archives, hands each present
 * workbook to one shared TFileProcessor, deletes the unpacked copy and moves the original into
 * Ready. A cancel travels as TIntakeCancelled and is recorded in m_cancelled instead of being
 * rethrown.
 */
#include "intake/intakerun.h"

#include <functional>

#include "appcore/runfeedback.h"
#include "db/query.h"
#include "db/transaction.h"
#include "intake/archiveextractor.h"
#include "intake/fileprocessor.h"
#include "intake/intakeerror.h"
#include "intake/intakemessages.h"
#include "spreadsheet/spreadsheet.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>

#include <cstdio>

namespace nolt {

namespace {

// Moves folder/name into folder/Ready, replacing a file of that name there.
// A missing "Ready" folder leaves the file where it is (nothing creates it),
// so it is listed again next time.
void MoveToReady(const QString& folder, const QString& name)
{
    const QDir dir(folder);
    const QString ready = dir.filePath(QStringLiteral("Ready"));
    // Without a Ready folder nothing is moved, and no error is reported.
    if (!QFileInfo(ready).isDir())
        return;
    const QString from = dir.filePath(name);
    const QString to = QDir(ready).filePath(name);
    std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData());
}

} // namespace

// Marks the run as going on for its whole length, also when it throws.
class TIntakeRun::RunGuard {
public:
    // The check comes before any state is touched, and a throwing constructor never runs the
    // destructor. So a refused second start leaves the first run's flags as they are.
    explicit RunGuard(TIntakeRun& run) : m_run(run)
    {
        if (m_run.m_running)
            throw TIntakeError(QStringLiteral("Обработката вече е започнала."));
        m_run.m_running = true;
        // Cancelled and the read count are reset per run, so WasCancelled and FilesRead describe
        // only the latest run.
        m_run.m_cancelled = false;
        m_run.m_filesRead = 0;
    }
    // Clears the flag on every exit: a normal return, a refused selection, or an exception.
    ~RunGuard() { m_run.m_running = false; }

private:
    TIntakeRun& m_run;
};

TIntakeRun::TIntakeRun(db::Transaction& transaction, TSpreadsheet& reader, TRunFeedback& feedback,
                       const TIntakeSettings& settings, TIntakeLists& lists)
    : m_transaction(transaction), m_reader(reader), m_feedback(feedback), m_settings(settings), m_lists(lists)
{
}

bool TIntakeRun::ProcessFolder(qint64 reportId, qint64 periodId, const QString& folder, bool overwritePeriod)
{
    RunGuard guard(*this);
    TIntakeSelection selection;
    selection.reportId = reportId;
    selection.periodId = periodId;
    // fileCount counts every row, ticked or not, but only ticked rows lack a division. Example:
    // three rows, one ticked with divId 0, gives fileCount 3 and one name listed.
    selection.fileCount = static_cast<int>(m_lists.files.size());
    for (const TFileRow& row : m_lists.files) {
        if (row.active && row.divId == 0)
            selection.filesWithoutDivision << row.fileName;
    }
    // A refusal returns before anything is deleted or the reader is started.
    if (!ValidateSelections(selection, m_feedback))
        return false;

    if (overwritePeriod) {
        db::Query query(m_transaction);
        query.execute(QStringLiteral("delete from files where report_id=:report_id and period_id=:period_id"),
                      {{QStringLiteral("report_id"), reportId}, {QStringLiteral("period_id"), periodId}});
        // The delete is committed at once, so it stays even if a later file fails.
        m_transaction.commitRetaining();
    }

    // The files bar's maximum is the whole list, because its position advances once per row,
    // ticked or not.
    m_feedback.ProgressStart(IntakeMessages::BarFiles(), static_cast<int>(m_lists.files.size()));
    m_feedback.ProgressStart(IntakeMessages::BarSheets(), static_cast<int>(m_lists.sheets.size()));
    m_feedback.ProgressStart(IntakeMessages::BarTables(), static_cast<int>(m_lists.tables.size()));

    RunWithReader([&] {
        m_feedback.Caption(IntakeMessages::CaptionStarting());
        m_reader.StartReader();
        m_feedback.Caption(IntakeMessages::CaptionProcessing());
        ProcessFolderFiles(reportId, periodId, folder);
    });
    return true;
}

void TIntakeRun::RunWithReader(const std::function<void()>& work)
{
    // A cancel ends the run quietly with its information line; any other
    // failure propagates. Either way the reader is stopped.
    try {
        work();
    } catch (const TIntakeCancelled&) {
        m_cancelled = true;
        m_feedback.InfoLine(IntakeMessages::CancelledLine());
    } catch (...) {
        // The reader is stopped and the bars reset before the caller sees the error.
        EndRun();
        throw;
    }
    EndRun();
}

void TIntakeRun::ProcessFolderFiles(qint64 reportId, qint64 periodId, const QString& folder)
{
    const TArchiveExtractor defaultExtractor;
    // The default extractor lives for this call only, which is as long as the reference is used.
    const TArchiveExtractor& extractor = m_extractor ? *m_extractor : defaultExtractor;
    TFileProcessor processor(m_transaction, m_reader, m_feedback, m_settings, m_lists, reportId, periodId);
    processor.SetTableRowsLoader(m_tableRows ? m_tableRows : &m_defaultTableRows);
    processor.SetRowChanged(m_rowChanged);
    const QDir dir(folder);

    for (int i = 0; i < m_lists.files.size(); ++i) {
        // Checked before every row; the throw unwinds to RunWithReader, which logs the cancel
        // line.
        if (m_feedback.StopRequested())
            throw TIntakeCancelled();
        TFileRow& row = m_lists.files[i];
        if (row.active) {
            const bool isArchive = row.fileType == TFileType::Zip;
            QString path;
            bool present = false;
            // Where an archive's workbook is unpacked: beside the archive,
            // unless the folder already holds a file of that name — the
            // user's own workbook, which the copy must neither replace nor
            // take with it when it is deleted after reading.
            std::unique_ptr<QTemporaryDir> unpackFolder;
            if (isArchive) {
                m_feedback.Caption(IntakeMessages::CaptionUnpacking());
                const QStringList workbooks = ExpectedWorkbookNames(row.fileName);
                try {
                    // An archive whose name holds no "zip" would have to hold
                    // itself; it is refused rather than read and then deleted.
                    if (workbooks.first() == row.fileName)
                        throw TArchiveError(QStringLiteral("архивът трябва да съдържа файл ") + workbooks.first());
                    // The workbook may be any of the formats the reader takes.
                    QString target = folder;
                    // The first expected name already present beside the archive switches the
                    // target to a fresh temporary folder. Otherwise the workbook is unpacked into
                    // the folder itself.
                    for (const QString& name : workbooks) {
                        if (QFileInfo::exists(dir.filePath(name))) {
                            unpackFolder = std::make_unique<QTemporaryDir>();
                            if (!unpackFolder->isValid())
                                throw TArchiveError(QStringLiteral("няма място за разархивиране"));
                            target = unpackFolder->path();
                            break;
                        }
                    }
                    // An empty result means no expected workbook was found. The row is then
                    // skipped and the archive stays unmoved.
                    const QString workbook = extractor.ExtractWorkbook(dir.filePath(row.fileName), target, workbooks);
                    present = !workbook.isEmpty();
                    if (present)
                        path = QDir(target).filePath(workbook);
                } catch (const TArchiveError& e) {
                    // An archive error is shown and logged, and the loop goes on to the next row;
                    // the archive is not moved.
                    m_feedback.Error(IntakeMessages::ArchiveFailed());
                    m_feedback.InfoLine(IntakeMessages::ArchiveReasonLine(row.fileName, e.text()));
                    present = false;
                }
            } else {
                path = dir.filePath(row.fileName);
                present = QFileInfo(path).isFile();
            }

            if (present) {
                m_feedback.Caption(IntakeMessages::CaptionFile(row.fileName));
                try {
                    // Only Result::Read counts toward FilesRead; other results still lead to the
                    // file being moved.
                    if (processor.ProcessFile(path, row.divId, row, i) == TFileProcessor::Result::Read)
                        ++m_filesRead;
                } catch (...) {
                    // The unpacked copy is removed before the error leaves, and the archive itself
                    // is not moved.
                    if (isArchive)
                        QFile::remove(path);
                    throw;
                }
                if (isArchive) {
                    m_feedback.Caption(IntakeMessages::CaptionDeleting());
                    QFile::remove(path);
                }
                m_feedback.Caption(IntakeMessages::CaptionMoving());
                // Moves the listed file (the archive or the workbook itself), never the unpacked
                // copy. unpackFolder is destroyed at the end of the iteration.
                MoveToReady(folder, row.fileName);
            }
        }
        // Advances for every row, including unticked and missing ones, so it reaches the maximum
        // set above.
        m_feedback.ProgressPosition(IntakeMessages::BarFiles(), i + 1);
        m_feedback.ProcessEvents();
    }
}

bool TIntakeRun::ProcessSingleFile(qint64 reportId, qint64 periodId, const QString& path, qint64 divId,
                                   const QString& divisionText)
{
    RunGuard guard(*this);
    TIntakeSelection selection;
    selection.reportId = reportId;
    selection.periodId = periodId;
    selection.singleFilePage = true;
    selection.singleFilePath = path;
    selection.singleFileDivision = divId;
    if (!ValidateSelections(selection, m_feedback))
        return false;

    // The row exists only for this call; it is never added to m_lists.files.
    TFileRow row;
    row.fileName = QFileInfo(path).fileName();
    row.divId = divId;
    row.divName = divisionText;

    // A single file makes the files bar go from 0 to 1.
    m_feedback.ProgressStart(IntakeMessages::BarFiles(), 1);
    m_feedback.ProgressStart(IntakeMessages::BarSheets(), static_cast<int>(m_lists.sheets.size()));
    m_feedback.ProgressStart(IntakeMessages::BarTables(), static_cast<int>(m_lists.tables.size()));
    RunWithReader([&] {
        m_reader.StartReader();
        m_feedback.Caption(IntakeMessages::CaptionProcessing());
        TFileProcessor processor(m_transaction, m_reader, m_feedback, m_settings, m_lists, reportId, periodId);
        processor.SetTableRowsLoader(m_tableRows ? m_tableRows : &m_defaultTableRows);
        // Called without a row index, and the processor here is given no row-changed callback.
        if (processor.ProcessFile(path, divId, row) == TFileProcessor::Result::Read)
            ++m_filesRead;
        m_feedback.ProgressPosition(IntakeMessages::BarFiles(), 1);
    });
    return true;
}

void TIntakeRun::EndRun()
{
    m_feedback.Caption(IntakeMessages::CaptionStopping());
    try {
        // Only std::exception is swallowed, so a stop failure cannot replace the run's own
        // exception that RunWithReader is about to rethrow.
        m_reader.StopReader();
    } catch (const std::exception&) {
        // Stopping is best effort; the run's own outcome is what counts.
    }
    m_feedback.Caption(IntakeMessages::CaptionIdle());
    // All three bars return to zero, whatever the run's outcome.
    m_feedback.ProgressPosition(IntakeMessages::BarFiles(), 0);
    m_feedback.ProgressPosition(IntakeMessages::BarSheets(), 0);
    m_feedback.ProgressPosition(IntakeMessages::BarTables(), 0);
}

} // namespace nolt
