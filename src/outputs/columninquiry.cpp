/*
 * Runs a column inquiry. It reads PARALLELCOL settings, finds the files of a period that store
 * values in the setting's column, and writes those values side by side into a template workbook.
 * Run opens the template and repeats the template column once per file. It then writes the
 * period's totals into the template column, heads each copy with its division, and fills each copy
 * from that file's stored cells. The writer must already be started, and all progress goes to one
 * bar through TRunFeedback.
 */
#include "outputs/columninquiry.h"

#include "appcore/lookuperror.h"
#include "appcore/runfeedback.h"
#include "db/query.h"
#include "outputs/pathmacros.h"
#include "spreadsheet/celladdress.h"
#include "spreadsheet/spreadsheet.h"

#include <QRegularExpression>
#include <QVariant>

namespace nolt {

namespace {

// The name of the single progress bar that every step of Run restarts.
const QString kBar = QStringLiteral("Обработка");

// The column order here fixes the indexes readSetting uses; each caller appends its own where
// clause.
const QString kSettingsSelect = QStringLiteral(
    "select ID, SPR_NAME, SHEET_NAME, SHEET_SPR, COPY_COL, START_COL, DIV_ROW, DIV_SHIF_ROW, FILE_NAME "
    "from PARALLELCOL");

// A NULL or absent value becomes no value, so Run skips writing that heading row.
std::optional<int> optionalInt(const QVariant& v)
{
    return v.isValid() && !v.isNull() ? std::optional<int>(v.toInt()) : std::nullopt;
}

TColumnInquirySetting readSetting(db::Query& q)
{
    TColumnInquirySetting s;
    s.id = q.value(0).toLongLong();
    s.name = q.value(1).toString();
    s.sheetName = q.value(2).toString();
    s.sheetSpr = q.value(3).toString();
    s.copyCol = q.value(4).toString();
    s.startCol = q.value(5).toString();
    s.divRow = optionalInt(q.value(6));
    s.divShifRow = optionalInt(q.value(7));
    s.fileName = q.value(8).toString();
    return s;
}

// The row of a stored address: its first run of digits.
int addressRow(const QString& address)
{
    // "$C$12" gives 12; an address without digits gives 0, which Run skips.
    static const QRegularExpression digits(QStringLiteral("\\d+"));
    const QRegularExpressionMatch m = digits.match(address);
    return m.hasMatch() ? m.captured(0).toInt() : 0;
}

} // namespace

TColumnInquiry::TColumnInquiry(db::Transaction& transaction)
    : m_transaction(transaction)
{
}

QVector<TColumnInquirySetting> TColumnInquiry::Settings(const QString& sheetXlsName) const
{
    db::Query q(m_transaction);
    // Filters the settings by the data sheet's name.
    q.execute(kSettingsSelect + QStringLiteral(" where sheet_name=:sheet_name order by ID"),
              {{QStringLiteral("sheet_name"), sheetXlsName}});
    QVector<TColumnInquirySetting> out;
    while (q.next())
        out.append(readSetting(q));
    return out;
}

TColumnInquirySetting TColumnInquiry::SettingByName(const QString& name) const
{
    db::Query q(m_transaction);
    // When several settings share a name, only the first by ID is taken.
    q.execute(kSettingsSelect + QStringLiteral(" where SPR_NAME = :name order by ID rows 1"),
              {{QStringLiteral("name"), name}});
    // An unknown name raises TLookupError with the name in its message.
    if (!q.next())
        throw TLookupError(QStringLiteral("Няма справка за колона с име \"%1\".").arg(name).toStdString());
    return readSetting(q);
}

QString TColumnInquiry::ColumnPattern(const QString& copyCol)
{
    // The $ after the letters keeps "C" from matching "$CD$5", and % lets any row number follow.
    return QLatin1Char('$') + copyCol + QStringLiteral("$%");
}

QVector<TColumnInquiryFile> TColumnInquiry::Files(const TColumnInquirySetting& setting, qint64 reportId,
                                                   qint64 periodId, qint64 sheetId) const
{
    db::Query q(m_transaction);
    // distinct keeps one row per file, although each file stores many cells in the column; the
    // order fixes which output column each file gets.
    q.execute(QStringList{QStringLiteral("select distinct d.div_long_name,d.div_shif, dv.file_name ,dv.file_id"),
                          QStringLiteral("from data_view dv join divisions d on dv.div_id=d.div_id"),
                          QStringLiteral("where"),
                          QStringLiteral("dv.report_id=:report_id and"),
                          QStringLiteral("dv.period_id=:period_id and"),
                          QStringLiteral("dv.sheet_id=:sheet_id and"),
                          QStringLiteral("dv.cell_address like :col"),
                          QStringLiteral("order by d.div_shif, dv.file_id")}
                  .join(QLatin1Char('\n')),
              {{QStringLiteral("report_id"), reportId},
               {QStringLiteral("period_id"), periodId},
               {QStringLiteral("sheet_id"), sheetId},
               {QStringLiteral("col"), ColumnPattern(setting.copyCol)}});
    QVector<TColumnInquiryFile> out;
    while (q.next())
        out.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toLongLong()});
    return out;
}

bool TColumnInquiry::Run(TSpreadsheet& writer, const TColumnInquirySetting& setting, qint64 reportId,
                         qint64 periodId, qint64 sheetId, const PathMacroFolders& folders,
                         TRunFeedback& feedback) const
{
    const QVector<TColumnInquiryFile> files = Files(setting, reportId, periodId, sheetId);
    // Nothing is opened when no file qualifies, and the caller gets false.
    if (files.isEmpty())
        return false;
    const int n = static_cast<int>(files.size());
    // Both letters are converted before anything is opened or copied: a
    // lower-case or foreign letter stops the run with "Internal error".
    const int copyColumn = ColumnNumber(setting.copyCol);
    // START_COL "E" gives 5; with three files the copies fill columns 5 to 7.
    const int s = ColumnNumber(setting.startCol);
    const QString pattern = ColumnPattern(setting.copyCol);

    writer.OpenWorkbook(ExpandPathMacros(setting.fileName, folders));
    feedback.ProgressStart(kBar, 3, QStringLiteral("Оваряне на sheet ") + setting.sheetName);
    feedback.ProgressPosition(kBar, 1);
    writer.SelectSheet(setting.TargetSheet());
    feedback.ProgressPosition(kBar, 2);

    feedback.ProgressText(kBar, QStringLiteral("Копиране на настройките за всички колони"));
    // Repeats the template column onto columns s through s+n-1, one per file.
    writer.CopyColumns(copyColumn, copyColumn, s, s + n - 1);
    feedback.ProgressPosition(kBar, 3);

    // Totals at their own addresses of the template column.
    {
        db::Query q(m_transaction);
        // Sums each address over every file of the report, period and sheet. The stored addresses
        // lie in the template column, so the totals land there.
        q.execute(QStringList{QStringLiteral("select  d.cell_address,sum(d.cell_value)"),
                              QStringLiteral("from data_view d"),
                              QStringLiteral("where"),
                              QStringLiteral("d.cell_address like :col"),
                              QStringLiteral("and"),
                              QStringLiteral("report_id=:report_id and"),
                              QStringLiteral("period_id=:period_id and"),
                              QStringLiteral("sheet_id=:sheet_id"),
                              QStringLiteral("group by d.cell_address")}
                      .join(QLatin1Char('\n')),
                  {{QStringLiteral("col"), pattern},
                   {QStringLiteral("report_id"), reportId},
                   {QStringLiteral("period_id"), periodId},
                   {QStringLiteral("sheet_id"), sheetId}});
        // Fetched in full first so that the bar's length is known.
        const QList<QVariantList> totals = q.fetchAll();
        feedback.ProgressStart(kBar, static_cast<int>(totals.size()), QStringLiteral("Попълване на сумарната колона"));
        int done = 0;
        for (const QVariantList& row : totals) {
            writer.SetValue(row.at(0).toString(), CellVariant::number(row.at(1).toDouble()));
            feedback.ProgressPosition(kBar, ++done);
        }
    }

    feedback.ProgressStart(kBar, n, QStringLiteral("Попълване на имената на поделенията."));
    // File k (counted from 1) owns column s+k-1, the same mapping the value pass uses.
    for (int k = 1; k <= n; ++k) {
        const TColumnInquiryFile& file = files.at(k - 1);
        // Each heading row is written only when the setting gives one.
        if (setting.divRow)
            writer.SetCellValue(*setting.divRow, s + k - 1,
                                CellVariant::text(file.divLongName + QLatin1Char(' ') + file.fileName));
        if (setting.divShifRow)
            writer.SetCellValue(*setting.divShifRow, s + k - 1, CellVariant::text(file.divShif));
        feedback.ProgressPosition(kBar, k);
    }

    feedback.ProgressStart(kBar, n, QStringLiteral("Попълване на данните."));
    db::Query values(m_transaction);
    // Prepared once; the loop rebinds only file_id.
    values.prepare(QStringList{QStringLiteral("select"),
                               QStringLiteral("d.cell_address,"),
                               QStringLiteral("d.cell_value"),
                               QStringLiteral("from data_view d"),
                               QStringLiteral("where d.file_id=:file_id"),
                               QStringLiteral("and"),
                               QStringLiteral("sheet_id=:sheet_id"),
                               QStringLiteral("and"),
                               QStringLiteral("d.cell_address like :col")}
                       .join(QLatin1Char('\n')));
    values.setParam(QStringLiteral("sheet_id"), sheetId);
    values.setParam(QStringLiteral("col"), pattern);
    for (int k = 1; k <= n; ++k) {
        values.setParam(QStringLiteral("file_id"), files.at(k - 1).fileId);
        values.execute();
        while (values.next()) {
            // The stored address gives the row; the column comes from the file's position, not
            // from the address.
            const int row = addressRow(values.value(0).toString());
            if (row > 0)
                writer.SetCellValue(row, s + k - 1, CellVariant::number(values.value(1).toDouble()));
        }
        feedback.ProgressPosition(kBar, k);
        // Lets the window repaint and respond between files.
        feedback.ProcessEvents();
    }
    feedback.ProgressDone(kBar);
    return true;
}

} // namespace nolt
