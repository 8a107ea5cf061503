// The look-ups every window and the command-line tool share: reports,
// periods (with their one caption), sheets, user tables and divisions, read
// in the caller's transaction, and finding a report or a period by the name
// a user typed.
#pragma once

#include <QDate>
#include <QString>
#include <QVector>
#include <QtGlobal>

namespace nolt {

namespace db { class Transaction; }

// One item of a picker: the key and the text shown.
struct TPickItem {
    qint64 id = 0;
    QString text;
};

struct TReportInfo {
    qint64 id = 0;
    QString name;           // REPORT_NAME
    QString description;    // REPORT_DESC
    QString templatePath;   // DAFAULT_FILE_PATH, with its path macros
    QString divNameSheet;   // DIV_NAME_SHEET
    QString divNameAddress; // DIV_NAME_ADDRESS
};

struct TPeriodInfo {
    qint64 id = 0;
    QString name;
    QString description;
    QDate begin;
    QDate end;
    // PERIOD_NAME + " " + PERIOD_BEGIN + " " + PERIOD_END, dates as
    // dd.MM.yyyy (empty when null), at most 82 characters.
    QString Caption() const;
};

struct TSheetInfo {
    qint64 id = 0;
    qint64 reportId = 0;
    QString name;           // SHEET_NAME
    QString xlsName;        // SHEET_XLS_NAME: the worksheet's name
    QString description;    // SHEET_DESC
    QString code;           // SHEET_SHIF
    QString dinKey;         // DIN_KEY: "", "Shif" or "Name"
    bool summaryReport = true; // SUMMARY_REPORT (null counts as 1)
};

struct TTableInfo {
    qint64 id = 0;
    qint64 reportId = 0;
    QString name;           // TBL_NAME
    QString sheetName;      // SHEET_NAME: the worksheet the rows come from
    bool generated = false; // GENERATED = 1: TBL_<id> exists
    bool active = false;    // TBL_ACTIVE = 1
};

struct TDivisionInfo {
    qint64 id = 0;
    QString code;           // DIV_SHIF
    QString name;           // DIV_NAME
    QString longName;       // DIV_LONG_NAME
    bool fromIntake = false; // FROM_INPUT_VALUES set: created by the intake
    // DIV_SHIF + " " + DIV_LONG_NAME, or the long name alone; at most 61.
    QString Caption() const;
};

// Every report, in key order.
QVector<TReportInfo> LoadReports(db::Transaction& transaction);
// Every period, ordered by name.
QVector<TPeriodInfo> LoadPeriods(db::Transaction& transaction);
// The report's sheets, in key order.
QVector<TSheetInfo> LoadSheets(db::Transaction& transaction, qint64 reportId);
// The report's user tables, in key order.
QVector<TTableInfo> LoadTables(db::Transaction& transaction, qint64 reportId);
// Divisions ordered by code; only those the user maintains
// (FROM_INPUT_VALUES null) unless withIntakeCreated is set.
QVector<TDivisionInfo> LoadDivisions(db::Transaction& transaction, bool withIntakeCreated = false);

// Picker items of the lists above (name, Caption(), xlsName, name, Caption()).
QVector<TPickItem> PickItems(const QVector<TReportInfo>& reports);
QVector<TPickItem> PickItems(const QVector<TPeriodInfo>& periods);
QVector<TPickItem> PickItems(const QVector<TSheetInfo>& sheets);
QVector<TPickItem> PickItems(const QVector<TTableInfo>& tables);
QVector<TPickItem> PickItems(const QVector<TDivisionInfo>& divisions);

// The report, period or sheet named exactly so (the first by key); throws a
// TLookupError with "Няма отчет с име \"...\"." (period: "Няма период с име",
// sheet: "Няма лист с име") when there is none.
TReportInfo ReportByName(db::Transaction& transaction, const QString& name);
TPeriodInfo PeriodByName(db::Transaction& transaction, const QString& name);
TSheetInfo SheetByName(db::Transaction& transaction, qint64 reportId, const QString& xlsName);
// The report or period with that key; id 0 in the result when none.
TReportInfo ReportById(db::Transaction& transaction, qint64 id);
TPeriodInfo PeriodById(db::Transaction& transaction, qint64 id);

} // namespace nolt
