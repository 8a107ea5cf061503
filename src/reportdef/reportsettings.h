// TReportSettings: what the report settings editor ("Настройки на отчетите")
// does, without widgets. Five linked data sets on the window's one
// transaction (reports; the current report's sheets; the current sheet's
// row kinds, columns and data cells), look-up lists of the sheet's row kinds
// and columns for the data-cell grid, the row-kind tree with its edit mode,
// the code conversion of data cells, deleting a report or only its
// collected data, and ending the transaction by "Запис" or "Отказ".
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

namespace nolt {

class TDataSet;
class TLookupList;
class TRunFeedback;
namespace db {
class Transaction;
}

// One node of the row-kind tree, in display order (parents before their
// children, depth-first by key).
struct TVidTreeItem {
    qint64 id = 0;
    qint64 parentId = 0;  // 0 at the top
    int depth = 0;
    QString label;        // CL_SHIF_NAME
};

class TReportSettings : public QObject {
    Q_OBJECT
public:
    // The DIN_KEY pick list of the sheet grid: texts shown, values stored.
    static QStringList DinKeyItems();
    static QStringList DinKeyValues();
    // "[" + code + "] " + name, at most 75 characters.
    static QString ShifName(const QString& code, const QString& name);
    // The data-cell check before posting: empty when row kind and column are set.
    static QString DataCellCheckMessage(bool hasVid, bool hasColumn);

    TReportSettings(db::Transaction& transaction, TRunFeedback& feedback, QObject* parent = nullptr);
    ~TReportSettings() override;

    TDataSet* Reports() const { return ibdsReport; }
    TDataSet* Sheets() const { return ibdsSheets; }
    TDataSet* Vids() const { return ibdsVid; }
    TDataSet* Columns() const { return ibdsColumns; }
    TDataSet* DataCells() const { return ibdsDataCells; }

    // Starts the transaction when needed and opens the sets in order.
    void Open();
    void Close();

    // Makes the report with that key current; false when there is none.
    bool LocateReport(qint64 id);

    // ---- Row-kind tree ---------------------------------------------------------
    QVector<TVidTreeItem> VidTree();
    // Makes the row kind with that key current; false when the sheet has none.
    bool LocateVid(qint64 id);
    qint64 CurrentVidId() const;
    bool VidEditMode() const { return m_vidEditMode; }
    // "Добави": a new row kind with the current one's parent.
    void AddVid();
    // "Добави подчинен": a new row kind under the current one.
    void AddChildVid();
    // "Промени".
    void EditVid();
    // The tree page's "Запис" and "Отказ"; both leave edit mode.
    void PostVid();
    void CancelVid();
    // "Изтрии": deletes the current row kind at once.
    void DeleteVid();

    // ---- Commands ---------------------------------------------------------------------
    // "Конвертиране": a "0" before every 3-character data-cell code of the
    // sheet; returns how many changed and ends on the first record.
    int ConvertCellCodes();
    // "Изтриване на отчета": asks, deletes the report with everything of it,
    // commits and opens the sets again. False when not asked or declined.
    bool DeleteReport();
    // "Изтриване на данните": asks and deletes the report's collected values
    // and files; "Запис" keeps the deletion, "Отказ" undoes it.
    bool DeleteReportData();
    // "Запис": posts pending row kind, column and data cell, commits.
    void Save();
    // "Отказ": rolls back.
    void Discard();

    // Drops the generated user tables (TBL_<n> with their generator and
    // trigger) of a report about to be deleted, in the window's transaction;
    // the caller sets it where the user-table layer provides that. Unset,
    // the report's user-table definitions go with the report and their
    // generated tables stay, emptied of the report's rows.
    std::function<void(db::Transaction&, qint64 reportId)> DropUserTables;

signals:
    // The row kinds of the tree changed (another sheet, a posted, cancelled
    // or deleted row kind): the tree is built again.
    void vidTreeChanged();
    void vidEditModeChanged(bool on);

private:
    void setVidEditMode(bool on);
    void reloadLookups();
    QString currentReportName() const;

    db::Transaction& m_transaction;
    TRunFeedback& m_feedback;
    TDataSet* ibdsReport;
    TDataSet* ibdsSheets;
    TDataSet* ibdsVid;
    TDataSet* ibdsColumns;
    TDataSet* ibdsDataCells;
    // Code and name of the sheet's row kinds and columns by key.
    TLookupList* ibqVidShif;
    TLookupList* ibqVidName;
    TLookupList* ibqColumnShif;
    TLookupList* ibqColumnName;
    bool m_vidEditMode = false;
    qint64 m_lookupSheet = -1;
};

} // namespace nolt
