// TConsolidation: fills a consolidation template with the stored values of
// one report for one period. Every data cell of every ticked sheet gets the
// sum of its values over all files of the period, dynamic-area key cells get
// their row kind's code or name, and the rows of the report's user-defined
// tables are listed with their division. The logic runs without widgets on
// the transaction and spreadsheet its caller gives it.
#pragma once

#include "appcore/reportrows.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace nolt {

class TPeriodSums;
class TRunFeedback;
class TSpreadsheet;
namespace db {
class Transaction;
}

// The run's progress bars; the consolidation window binds them to its own.
namespace ConsolidationBars {
inline QString Cells() { return QStringLiteral("Клетки"); }
inline QString Sheets() { return QStringLiteral("Листове"); }
inline QString Tables() { return QStringLiteral("Таблици"); }
} // namespace ConsolidationBars

class TConsolidation {
public:
    explicit TConsolidation(db::Transaction& transaction);

    // The sheets of the report that own data cells, ticked unless their
    // SUMMARY_REPORT is set to something other than 1.
    QList<TSheetRow> LoadSheets(qint64 reportId) const;
    QList<TTableRow> LoadTables(qint64 reportId) const;

    // Makes the chosen template the report's default at once (commit retaining).
    void StoreTemplatePath(qint64 reportId, const QString& collapsedPath);

    // The failing checks before a run, each as "- " + text; empty when the
    // run may start. templatePath is already expanded.
    static QStringList Validate(const QString& templatePath, qint64 reportId, qint64 periodId);

    struct Options {
        QString templatePath;       // expanded
        qint64 reportId = 0;
        qint64 periodId = 0;
        bool overrideFormulas = false;
    };

    // Opens the template in the started spreadsheet and fills it. Whatever
    // happens, calculation is set back to automatic and recalculated once;
    // showing or saving the workbook is left to the caller. Errors of the
    // spreadsheet (a missing sheet, an unreadable template) and of the
    // database end the run and propagate; single-cell write failures don't.
    void Run(TSpreadsheet& sheet, const Options& options, const QList<TSheetRow>& sheets,
             const QList<TTableRow>& tables, TRunFeedback& feedback);

private:
    void fillSheet(TSpreadsheet& sheet, const Options& options, const TSheetRow& row,
                   const TPeriodSums* sums, TRunFeedback& feedback);
    // False when the tables phase must end (a source sheet is unknown).
    bool fillTable(TSpreadsheet& sheet, const Options& options, const TTableRow& row,
                   TRunFeedback& feedback);

    db::Transaction& m_transaction;
};

} // namespace nolt
