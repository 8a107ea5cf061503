// TIntakeRun: the processing run that "Обработка" starts — over the ticked
// files of the folder (unpacking archives, moving finished files into the
// folder's "Ready" subfolder) or over one chosen workbook. It validates the
// selections, starts and stops the reader, and keeps the captions and the
// progress bars. Files finished before an error or a cancel stay committed
// and moved; nothing of the unfinished one is kept.
#pragma once

#include <functional>

#include "intake/intakelists.h"
#include "intake/tablerowsintake.h"
#include "intake/validateselections.h"

#include <QString>
#include <QtGlobal>

namespace nolt {

namespace db { class Transaction; }
class TRunFeedback;
class TIntakeSettings;
class TSpreadsheet;
class TTableRowsLoader;
class TArchiveExtractor;

class TIntakeRun {
public:
    TIntakeRun(db::Transaction& transaction, TSpreadsheet& reader, TRunFeedback& feedback,
               const TIntakeSettings& settings, TIntakeLists& lists);

    // The user tables' rows are read by TTableRowsIntake unless another
    // loader is set.
    void SetTableRowsLoader(TTableRowsLoader* loader) { m_tableRows = loader; }
    // The extractor for archives (a default one when none is given).
    void SetArchiveExtractor(const TArchiveExtractor* extractor) { m_extractor = extractor; }
    // Told the index of a file list row whose division text a run changed.
    void SetFileRowChanged(std::function<void(int row)> changed) { m_rowChanged = std::move(changed); }

    // ProcessFolder: every ticked row of the file list, files of folder. With
    // overwritePeriod ("Препокриване на съществуващ период") every earlier file
    // of the report and period is deleted first. Returns false when the
    // selections were refused. Errors end the run and are thrown after the
    // reader has been stopped.
    bool ProcessFolder(qint64 reportId, qint64 periodId, const QString& folder, bool overwritePeriod);

    // ProcessSingleFile: one workbook with the chosen division; divisionText is
    // shown as its division. It is neither unpacked nor moved.
    bool ProcessSingleFile(qint64 reportId, qint64 periodId, const QString& path, qint64 divId,
                           const QString& divisionText);

    // A run is going on (the window refuses a second start and closing).
    bool IsRunning() const { return m_running; }
    // True when the last run stopped because the user cancelled it.
    bool WasCancelled() const { return m_cancelled; }
    // Files read and stored by the last run (Kept answers not counted).
    int FilesRead() const { return m_filesRead; }

private:
    class RunGuard;
    void ProcessFolderFiles(qint64 reportId, qint64 periodId, const QString& folder);
    // Runs work, then stops the reader; a cancel is recorded, not thrown.
    void RunWithReader(const std::function<void()>& work);
    void EndRun();

    db::Transaction& m_transaction;
    TSpreadsheet& m_reader;
    TRunFeedback& m_feedback;
    const TIntakeSettings& m_settings;
    TIntakeLists& m_lists;
    TTableRowsLoader* m_tableRows = nullptr;
    TTableRowsIntake m_defaultTableRows;
    const TArchiveExtractor* m_extractor = nullptr;
    std::function<void(int)> m_rowChanged;
    bool m_running = false;
    bool m_cancelled = false;
    int m_filesRead = 0;
};

} // namespace nolt
