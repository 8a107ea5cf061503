// TAutoTransposition: one column of a report sheet transposed without a
// template — one row per stored file of a report and period (the divisions
// the user ticked), one value column per data cell of the sheet column, a sum
// under every column. Nothing is written to the database.
#pragma once

#include <QString>
#include <QStringList>
#include <QVector>
#include <QtGlobal>

#include <functional>

namespace nolt {

namespace db { class Transaction; }

// One row of the division list: one stored file.
struct TAutoTransDivision {
    qint64 fileId = 0;
    QString code;       // DIV_SHIF
    QString label;      // div_shif + " " + div_long_name + " " + file_name, at most 100
    bool active = true; // ticked
};

// One value column: a data cell of the sheet column.
struct TAutoTransColumn {
    qint64 cellId = 0;
    QString vidName;
    QString cellShif;
    QString cellName;
    // VID_NAME + "|" + "[" + CELL_SHIF + "]" + CELL_NAME: the grid's two levels.
    QString Title() const;
};

struct TAutoTransResult {
    QVector<TAutoTransColumn> columns;
    QStringList labels;                 // per row, at most 60 characters
    QVector<QVector<double>> values;    // per row, one per column; missing = 0
    QVector<double> Sums() const;
    // The value columns "Скрий нулевите колони" hides: those whose sum is 0,
    // from the left, stopping so that at least one stays visible.
    QVector<int> ZeroColumnsToHide() const;
    // The result without the given value columns (as the grid shows it).
    TAutoTransResult Without(const QVector<int>& hidden) const;
};

class TAutoTransposition {
public:
    explicit TAutoTransposition(db::Transaction& transaction);

    // Every stored file of the report and period, ordered by division code,
    // all ticked.
    QVector<TAutoTransDivision> Divisions(qint64 reportId, qint64 periodId) const;
    // The data cells of the sheet column, by row kind then cell.
    QVector<TAutoTransColumn> Columns(qint64 sheetId, qint64 columnId) const;
    // The result for the ticked divisions. progress (may be empty) is called
    // after each division row with its 1-based number.
    TAutoTransResult Run(qint64 sheetId, qint64 columnId, const QVector<TAutoTransDivision>& divisions,
                         const std::function<void(int)>& progress = {}) const;

    // The run's refusals, or an empty text when it may start.
    static QString Validate(qint64 reportId, qint64 periodId, const QVector<TAutoTransDivision>& divisions);

private:
    db::Transaction& m_transaction;
};

} // namespace nolt
