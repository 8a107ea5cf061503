/*
 * Reads one division workbook into the database inside a savepoint of a transaction shared with
 * the rest of the run. ProcessFile finds or creates the FILES record, can read the division name
 * from a cell, and then walks the ticked sheets. ReadSheet turns each data cell into a number,
 * redirects dynamic-area cells through TDynamicArea and queues the non-zero values in a writer
 * made on first use. Sheet definitions, the writer and the shift list are reused across files. Any
 * exception discards the queued values and rolls back to the savepoint before it leaves.
 */
#include "intake/fileprocessor.h"

#include "appcore/runfeedback.h"
#include "db/query.h"
#include "db/storedproc.h"
#include "db/transaction.h"
#include "intake/celldatawriter.h"
#include "intake/cellnumber.h"
#include "appcore/lookups.h"
#include "intake/intakemessages.h"
#include "intake/intakesettings.h"
#include "intake/sheetdefinition.h"
#include "intake/tablerowsloader.h"
#include "spreadsheet/spreadsheet.h"

#include <QVector>

#include <cmath>
#include <exception>

namespace nolt {

namespace {

// DIVISIONS.DIV_LONG_NAME holds 85 characters.
constexpr int kDivisionNameLength = 85;

QString FileNameOf(const QString& path)
{
    // The last of either separator counts, so both path styles work: "in\a/b.xls" gives "b.xls".
    // With no separator, -1 + 1 keeps the whole path.
    const qsizetype slash = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(slash + 1);
}

} // namespace

TFileProcessor::TFileProcessor(db::Transaction& transaction, TSpreadsheet& reader, TRunFeedback& feedback,
                               const TIntakeSettings& settings, const TIntakeLists& lists, qint64 reportId,
                               qint64 periodId)
    : m_transaction(transaction), m_reader(reader), m_feedback(feedback), m_settings(settings),
      m_lists(lists), m_reportId(reportId), m_periodId(periodId)
{
}

TFileProcessor::~TFileProcessor() = default;

void TFileProcessor::Savepoint(const char* statement)
{
    db::Query query(m_transaction);
    query.execute(QString::fromLatin1(statement));
}

TFileProcessor::Result TFileProcessor::ProcessFile(const QString& path, qint64 divId, TFileRow& row, int rowIndex)
{
    m_feedback.ProgressPosition(IntakeMessages::BarSheets(), 0);
    m_feedback.ProgressPosition(IntakeMessages::BarTables(), 0);
    m_feedback.ProcessEvents();

    const QString name = FileNameOf(path);

    // An earlier record is matched by division, report, period and bare file name, so the same
    // file name from another folder counts as the same file.
    qint64 earlierFileId = 0;
    {
        db::Query query(m_transaction);
        query.execute(QStringLiteral("select file_id from files where div_id=:div_id and report_id=:report_id "
                                     "and period_id=:period_id and file_name=:file_name"),
                      {{QStringLiteral("div_id"), divId},
                       {QStringLiteral("report_id"), m_reportId},
                       {QStringLiteral("period_id"), m_periodId},
                       {QStringLiteral("file_name"), name}});
        if (query.next())
            earlierFileId = query.value(0).toLongLong();
    }
    // Declining returns before the savepoint, leaving the earlier values and m_currentFileId
    // untouched.
    if (earlierFileId != 0 && !m_feedback.Confirm(IntakeMessages::UpdateQuestion(name, row.divName)))
        return Result::Kept;

    // Everything below belongs to this file alone: a failure rolls back to
    // here, so the next commit never makes half a file permanent.
    Savepoint("SAVEPOINT NOLT_INTAKE_FILE");
    try {
        if (earlierFileId != 0) {
            // The earlier FILE_ID is reused, and its old values are cleared before the workbook is
            // read again.
            DeleteFileData(m_transaction, earlierFileId);
            m_currentFileId = earlierFileId;
        } else {
            db::StoredProc proc(m_transaction, QStringLiteral("PROC_FILES"));
            proc.setParam(QStringLiteral("DIV_ID"), divId);
            proc.setParam(QStringLiteral("REPORT_ID"), m_reportId);
            proc.setParam(QStringLiteral("PERIOD_ID"), m_periodId);
            proc.setParam(QStringLiteral("FILE_NAME"), name);
            proc.execute();
            // The new FILE_ID comes back as the procedure's FILE_ID output.
            m_currentFileId = proc.value(QStringLiteral("FILE_ID")).toLongLong();
        }

        m_reader.OpenWorkbook(path);

        // Read before the information line, so that line shows the name taken from the cell.
        if (m_settings.Recognition() == RecognitionMode::FileContent)
            ReadDivisionName(divId, row, rowIndex);

        m_feedback.InfoLine(IntakeMessages::FileLine(row.fileName, row.divName));

        int sheetsDone = 0;
        for (const TSheetRow& sheet : m_lists.sheets) {
            if (!sheet.active)
                continue;
            // Checked only between sheets; the throw reaches the catch below, which undoes this
            // file.
            if (m_feedback.StopRequested())
                throw TIntakeCancelled();
            ReadSheet(sheet, row.fileName);
            m_feedback.ProgressPosition(IntakeMessages::BarSheets(), ++sheetsDone);
            m_feedback.ProcessEvents();
        }

        // Table rows go in under the same FILE_ID and inside the same savepoint.
        if (m_tableRows) {
            m_tableRows->LoadTableRows(
                {m_transaction, m_reader, m_lists.tables, m_currentFileId, row.fileName, m_feedback});
        }

        m_reader.CloseWorkbook();
        // Queued values are sent before commitRetaining, so the commit covers every value of this
        // file.
        Writer().Flush();
        m_transaction.commitRetaining();
    } catch (...) {
        // Values still queued belong to the failed file and would otherwise be sent with the next
        // one.
        if (m_writer)
            m_writer->Discard();
        // A failing rollback is swallowed, so the first error is the one that leaves.
        try {
            Savepoint("ROLLBACK TO SAVEPOINT NOLT_INTAKE_FILE");
        } catch (const std::exception&) {
            // The transaction itself is gone; the original error says why.
        }
        throw;
    }
    return Result::Read;
}

void TFileProcessor::ReadDivisionName(qint64 divId, TFileRow& row, int rowIndex)
{
    const TReportInfo report = ReportById(m_transaction, m_reportId);
    if (!report.divNameSheet.isEmpty()) {
        m_reader.SelectSheet(report.divNameSheet);
    } else {
        // Nothing names the sheet: read the cell on the workbook's first sheet.
        const QStringList sheets = m_reader.SheetNames();
        if (!sheets.isEmpty())
            m_reader.SelectSheet(sheets.first());
    }
    if (report.divNameAddress.isEmpty())
        return;
    row.divName = m_reader.RangeValue(report.divNameAddress).toText();
    db::Query query(m_transaction);
    // The database keeps at most 85 characters, while row.divName keeps the full text for the
    // information line.
    query.execute(QStringLiteral("update divisions set div_long_name=:name where div_id=:id"),
                  {{QStringLiteral("name"), row.divName.left(kDivisionNameLength)}, {QStringLiteral("id"), divId}});
    // Lets the list redraw the row's new division text.
    if (m_rowChanged)
        m_rowChanged(rowIndex);
    m_feedback.ProcessEvents();
}

void TFileProcessor::ReadSheet(const TSheetRow& sheet, const QString& fileName)
{
    // A sheet the workbook lacks is reported and skipped rather than treated as an error.
    try {
        m_reader.SelectSheet(sheet.xlsName);
    } catch (const std::exception&) {
        m_feedback.InfoLine(IntakeMessages::MissingSheetLine(sheet.xlsName));
        return;
    }

    const TSheetDefinition& definition = Definition(sheet.id);
    // Clearing keeps a previous sheet's shifts from applying here.
    if (!sheet.dinKey.isEmpty())
        m_dynamicArea.Prepare(definition, m_reader, sheet.dinKey, fileName, m_feedback);
    else
        m_dynamicArea.Clear();

    for (const TSheetDefinition::DataCell& cell : definition.Cells()) {
        double value = 0;
        try {
            // Text that is not a number counts as 0 and is skipped below.
            if (!CellTextToNumber(m_reader.RangeValue(cell.address).toText(), &value))
                value = 0;
        } catch (const std::exception&) {
            value = 0;   // a cell that cannot be read stores nothing
        }
        // Values are stored with two decimals: one that rounds to 0.00 is
        // no value, and storing it would cover the template's own cell.
        if (std::round(value * 100.0) == 0)
            continue;

        qint64 target = cell.cellId;
        if (cell.dynamic) {
            const QString address = m_dynamicArea.TranslateAddress(cell.address, cell.vidId);
            const QVector<qint64> found = definition.CellsAt(address);
            // The translated address must hit exactly one data cell of the definition; if it hits
            // none or several, this is reported and the value is dropped.
            if (found.size() != 1) {
                m_feedback.Error(IntakeMessages::UnexpectedAddress(cell.address, address));
                continue;
            }
            target = found.first();
        }
        Writer().Add(m_currentFileId, target, value);
    }
}

const TSheetDefinition& TFileProcessor::Definition(qint64 sheetId)
{
    auto it = m_definitions.find(sheetId);
    if (it == m_definitions.end())
        it = m_definitions.insert(sheetId, TSheetDefinition::Load(m_transaction, sheetId));
    return it.value();
}

TCellDataWriter& TFileProcessor::Writer()
{
    // Made on the first value, in the default batched mode.
    if (!m_writer)
        m_writer = std::make_unique<TCellDataWriter>(m_transaction);
    return *m_writer;
}

void TFileProcessor::DeleteFileData(db::Transaction& transaction, qint64 fileId)
{
    const QVariantMap params{{QStringLiteral("file_id"), fileId}};
    db::Query query(transaction);
    // Cell values go first, then the file's rows in each generated table TBL_<id>.
    query.execute(QStringLiteral("delete from cell_data where file_id=:file_id"), params);

    QVector<qint64> tables;
    db::Query generated(transaction);
    generated.execute(QStringLiteral("select * from tables where generated=1"));
    // All the ids are gathered before any table delete runs.
    while (generated.next())
        tables.append(generated.value(QStringLiteral("TBL_ID")).toLongLong());
    for (const qint64 tblId : tables)
        query.execute(QStringLiteral("delete from TBL_") + QString::number(tblId)
                          + QStringLiteral(" where file_id=:file_id"),
                      params);
}

} // namespace nolt
