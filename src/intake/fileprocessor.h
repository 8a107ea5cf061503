// TFileProcessor: everything done for one division workbook — find or create
// its FILES record (asking before earlier values are replaced), read every
// data cell of every ticked sheet, move the values of reordered dynamic-area
// rows to the row kind the workbook shows, store each non-zero number in
// CELL_DATA, load the user-defined tables, close the workbook and commit.
// A file that fails or is cancelled half-way leaves nothing in the database.
#pragma once

#include "intake/dynamicarea.h"
#include "intake/intakelists.h"
#include "intake/sheetdefinition.h"

#include <QHash>

#include <QString>
#include <QtGlobal>

#include <functional>

#include <memory>

namespace nolt {

namespace db { class Transaction; }
class TCellDataWriter;
class TRunFeedback;
class TIntakeSettings;
class TSpreadsheet;
class TTableRowsLoader;

// Thrown when the user stops a run in the middle of a file.
class TIntakeCancelled {};

class TFileProcessor {
public:
    TFileProcessor(db::Transaction& transaction, TSpreadsheet& reader, TRunFeedback& feedback,
                   const TIntakeSettings& settings, const TIntakeLists& lists, qint64 reportId,
                   qint64 periodId);
    ~TFileProcessor();

    void SetTableRowsLoader(TTableRowsLoader* loader) { m_tableRows = loader; }
    // Told the row index whenever a file list row changed (its division text).
    void SetRowChanged(std::function<void(int)> changed) { m_rowChanged = std::move(changed); }

    enum class Result {
        Read,   // the values were stored and committed
        Kept    // the earlier values were kept (the question answered Cancel)
    };
    // ProcessFile: path is the workbook, divId its division. row is the file
    // list's row (its FileName and DIV_NAME appear in the information line; in
    // the name-from-a-cell mode DIV_NAME takes the cell's text); rowIndex is
    // reported through the row-changed function, -1 for a row of no list.
    // On an error, or TIntakeCancelled, everything this file wrote is undone
    // before the exception leaves.
    Result ProcessFile(const QString& path, qint64 divId, TFileRow& row, int rowIndex = -1);

    // The FILES.FILE_ID of the file being written (0 before the first).
    qint64 CurrentFileId() const { return m_currentFileId; }

    // Removes a file's values and its rows in every generated user table.
    static void DeleteFileData(db::Transaction& transaction, qint64 fileId);

private:
    void ReadDivisionName(qint64 divId, TFileRow& row, int rowIndex);
    void ReadSheet(const TSheetRow& sheet, const QString& fileName);
    void Savepoint(const char* statement);
    // A sheet's definition, read on first use and kept for the run.
    const TSheetDefinition& Definition(qint64 sheetId);
    TCellDataWriter& Writer();

    db::Transaction& m_transaction;
    TSpreadsheet& m_reader;
    TRunFeedback& m_feedback;
    const TIntakeSettings& m_settings;
    const TIntakeLists& m_lists;
    qint64 m_reportId;
    qint64 m_periodId;
    TTableRowsLoader* m_tableRows = nullptr;
    std::function<void(int)> m_rowChanged;
    qint64 m_currentFileId = 0;
    TDynamicArea m_dynamicArea;
    QHash<qint64, TSheetDefinition> m_definitions;
    std::unique_ptr<TCellDataWriter> m_writer;
};

} // namespace nolt
