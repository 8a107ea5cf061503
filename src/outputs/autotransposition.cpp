/*
 * Reads a report's stored files and the data cells of one sheet column, then builds a grid with
 * one row per ticked file and one value column per data cell. Divisions and Columns feed the
 * selection lists. Run takes the ticked divisions and fills a TAutoTransResult, from which Sums,
 * ZeroColumnsToHide and Without derive the footer and the grid as shown. Values are matched to
 * columns by position, so Columns and Run must order the data cells the same way, by vid_id and
 * then cell_id. Every query runs in the caller's transaction and only reads.
 */
#include "outputs/autotransposition.h"

#include "db/query.h"

#include <QVariant>

namespace nolt {

QString TAutoTransColumn::Title() const
{
    // Vid "Приходи", shif "101" and name "Cash" give "Приходи|[101]Cash"; the bar separates the
    // grid's two header levels.
    return vidName + QLatin1Char('|') + QLatin1Char('[') + cellShif + QLatin1Char(']') + cellName;
}

QVector<double> TAutoTransResult::Sums() const
{
    // One sum per column, starting at 0; with no rows every sum stays 0.
    QVector<double> sums(columns.size(), 0.0);
    // The inner bound checks both sizes, so a short row adds only to its first columns and a long
    // row's extra values are ignored.
    for (const QVector<double>& row : values)
        for (int c = 0; c < row.size() && c < sums.size(); ++c)
            sums[c] += row.at(c);
    return sums;
}

QVector<int> TAutoTransResult::ZeroColumnsToHide() const
{
    const QVector<double> sums = Sums();
    QVector<int> hidden;
    for (int c = 0; c < sums.size(); ++c) {
        // Checked before each column, so the scan stops once all but one are hidden. Sums {0,0,0}
        // hide columns 0 and 1, sums {5,0,0} hide 1 and 2, and a single column is never hidden. A
        // sum of 0.004 gives 0.4, which rounds to 0, so that column counts as zero.
        if (hidden.size() + 1 >= sums.size())
            break;   // at least one value column stays visible
        // The footer shows two decimals: a sum that reads 0.00 counts as 0.
        if (qRound64(sums.at(c) * 100.0) == 0)
            hidden.append(c);
    }
    return hidden;
}

TAutoTransResult TAutoTransResult::Without(const QVector<int>& hidden) const
{
    TAutoTransResult shown;
    shown.labels = labels;
    shown.values.resize(values.size());
    // Walks the columns in order, so the kept columns keep their relative order; hidden is
    // searched linearly for each column.
    for (int c = 0; c < columns.size(); ++c) {
        if (hidden.contains(c))
            continue;
        shown.columns.append(columns.at(c));
        // value(c) yields 0.0 for a row shorter than the column list, so every row shown has
        // exactly one value per kept column.
        for (int r = 0; r < values.size(); ++r)
            shown.values[r].append(values.at(r).value(c));
    }
    return shown;
}

TAutoTransposition::TAutoTransposition(db::Transaction& transaction)
    : m_transaction(transaction)
{
}

QVector<TAutoTransDivision> TAutoTransposition::Divisions(qint64 reportId, qint64 periodId) const
{
    QVector<TAutoTransDivision> out;
    // A zero id means nothing is selected, and the empty list is returned without a query.
    if (reportId == 0 || periodId == 0)
        return out;
    db::Query q(m_transaction);
    q.execute(QStringList{QStringLiteral("select d.div_id,d.div_shif,d.div_long_name,f.file_id,f.file_name "),
                          QStringLiteral("from divisions d,files f                                     "),
                          QStringLiteral("where                                                        "),
                          QStringLiteral("f.report_id=:report_id                                       "),
                          QStringLiteral("and                                                          "),
                          QStringLiteral("f.period_id=:period_id                                       "),
                          QStringLiteral("and                                                          "),
                          QStringLiteral("f.div_id=d.div_id                                            "),
                          QStringLiteral("order by d.div_shif                                          ")}
                  .join(QLatin1Char('\n')),
              {{QStringLiteral("report_id"), reportId}, {QStringLiteral("period_id"), periodId}});
    while (q.next()) {
        TAutoTransDivision d;
        d.code = q.value(1).toString();
        d.fileId = q.value(3).toLongLong();
        // Division code, long name and file name joined by spaces, then cut to 100 characters.
        d.label = (d.code + QLatin1Char(' ') + q.value(2).toString() + QLatin1Char(' ') + q.value(4).toString())
                      .left(100);
        out.append(d);
    }
    return out;
}

QVector<TAutoTransColumn> TAutoTransposition::Columns(qint64 sheetId, qint64 columnId) const
{
    db::Query q(m_transaction);
    q.execute(QStringLiteral("select d.cell_id,d.cell_shif,d.cell_name, v.vid_name from data_cells d, vid v \n"
                             "where d.sheet_id=:sheet_id and d.column_id=:column_id and d.vid_id=v.vid_id\n"
                             "order by d.vid_id, d.cell_id"),
              {{QStringLiteral("sheet_id"), sheetId}, {QStringLiteral("column_id"), columnId}});
    QVector<TAutoTransColumn> out;
    // The brace list follows TAutoTransColumn's field order (cell id, vid name, shif, name), so
    // the query's columns are read out of order.
    while (q.next())
        out.append({q.value(0).toLongLong(), q.value(3).toString(), q.value(1).toString(), q.value(2).toString()});
    return out;
}

QString TAutoTransposition::Validate(qint64 reportId, qint64 periodId, const QVector<TAutoTransDivision>& divisions)
{
    if (reportId == 0 || periodId == 0)
        return QStringLiteral("Отчет и Период са задължителни полета.");
    if (divisions.isEmpty())
        return QStringLiteral("Липсват данни на поделения.");
    return {};
}

TAutoTransResult TAutoTransposition::Run(qint64 sheetId, qint64 columnId,
                                         const QVector<TAutoTransDivision>& divisions,
                                         const std::function<void(int)>& progress) const
{
    TAutoTransResult result;
    result.columns = Columns(sheetId, columnId);

    // One row per data cell of the column, in the column list's order, with
    // the file's value or NULL: values are matched to columns by position.
    db::Query q(m_transaction);
    q.prepare(QStringList{QStringLiteral("select c.file_id, d.cell_shif, c.cell_value"),
                          QStringLiteral("from data_cells d left join  cell_data c"),
                          QStringLiteral("on d.cell_id=c.datacell_id and c.file_id=:file_id"),
                          QStringLiteral("where   d.sheet_id=:sheet_id "),
                          QStringLiteral("and"),
                          QStringLiteral("d.column_id=:column_id"),
                          QStringLiteral("order by d.vid_id,d.cell_id")}
                  .join(QLatin1Char('\n')));
    // The sheet and column stay bound for every division; only file_id changes between executions.
    q.setParam(QStringLiteral("sheet_id"), sheetId);
    q.setParam(QStringLiteral("column_id"), columnId);
    for (int i = 0; i < divisions.size(); ++i) {
        const TAutoTransDivision& division = divisions.at(i);
        // An unticked division adds no row but still advances progress, so progress reaches
        // divisions.size().
        if (division.active) {
            q.setParam(QStringLiteral("file_id"), division.fileId);
            q.execute();
            // Pre-filled with zeros: when the query yields fewer rows than there are columns, the
            // remaining values stay 0.
            QVector<double> row(result.columns.size(), 0.0);
            int c = 0;
            while (q.next()) {
                // Rows past the column count still advance c but are dropped.
                if (c < row.size()) {
                    const QVariant v = q.value(2);
                    // A NULL from the left join, meaning no value stored for this file, becomes 0.
                    row[c] = v.isValid() && !v.isNull() ? v.toDouble() : 0.0;
                }
                ++c;
            }
            result.labels.append(division.label.left(60));
            result.values.append(row);
        }
        if (progress)
            progress(i + 1);
    }
    return result;
}

} // namespace nolt
