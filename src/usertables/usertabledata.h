// The data page of the user-tables editor without widgets: which divisions
// and periods have rows in a created table (through PROC_GET_DIV_FROM_FILE
// and PROC_GET_PERIOD_FROM_FILE), the statements of the data set over
// TBL_<n> (BuildDataSql: one file's rows, editable, or every row read-only),
// and erasing the stored rows of one table or of every created table of a
// report.
#pragma once

#include "usertables/tabledefinition.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <QtGlobal>

namespace nolt {

namespace db { class Transaction; }

struct TDivisionWithRows {
    qint64 divId = 0;
    QString code;       // DIV_SHIF
    QString longName;   // DIV_LONG_NAME
    // The picker's text: DIV_SHIF + " " + DIV_LONG_NAME.
    QString Caption() const { return code + QLatin1Char(' ') + longName; }
};

struct TPeriodWithRows {
    qint64 periodId = 0;
    QString name;       // PERIOD_NAME
    qint64 fileId = 0;  // the file of that period that holds the rows
};

// The statements of the data set. Without modify, insert, delete and
// refresh statements and a generator the set is read-only.
struct TDataStatements {
    QStringList select, modify, insert, remove, refresh;
    QString generatorField;   // TBL_ID
    QString generatorName;    // GEN_TBL_<n>_ID
    bool readOnly() const { return modify.isEmpty(); }
};

namespace UserTableData {

// The picker's text when a table has no stored rows.
inline QString NoInformation() { return QStringLiteral("Няма информация"); }
inline QString Choose() { return QStringLiteral("Избор"); }
inline QString ViewError() { return QStringLiteral("Възникна грешка при визуализацията на данните !!!"); }
inline QString Erased() { return QStringLiteral("Информацията е изтрита."); }
inline QString EraseQuestion(const QString& tableName)
{
    return QStringLiteral("Ще изтриете данните за таблица:") + tableName + QStringLiteral("\r\nСигурни ли сте ?");
}
inline QString EraseAllQuestion() { return QStringLiteral("Ще изтриете данните за всички таблици\r\nСигурни ли сте ?"); }

// LoadDivisionsForTable: the divisions with rows in TBL_<n>; empty when
// there are none (the picker then shows "Няма информация").
QVector<TDivisionWithRows> DivisionsWithRows(db::Transaction& transaction, qint64 tblId);
// LoadPeriodsForDivision: that division's periods with rows, each with the
// file holding them; the remembered file becomes the last one's.
QVector<TPeriodWithRows> PeriodsWithRows(db::Transaction& transaction, qint64 tblId, qint64 divId);

// BuildDataSql: the statements over TBL_<n> for the columns (TS_CELL
// order); fileId 0 with allRecords gives every row, read-only.
TDataStatements BuildDataSql(qint64 tblId, const QVector<TTableColumn>& columns, qint64 fileId, bool allRecords);

// "Изтрий": every stored row of TBL_<n>.
void EraseRows(db::Transaction& transaction, qint64 tblId);
// "Изтрий всички": the rows of every created table of the report, in
// TBL_ID order; a refused delete stops there and is thrown.
void EraseReportRows(db::Transaction& transaction, qint64 reportId);

} // namespace UserTableData

} // namespace nolt
