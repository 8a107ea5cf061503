// ListTableRows: a created user table's rows for one period of its report,
// as text — the division's code and name first, then the table's columns
// by their captions — for the command-line export.
#pragma once

#include "usertables/tabledefinition.h"

#include <QStringList>
#include <QVector>

namespace nolt {

namespace db { class Transaction; }

struct TTableRowsListing {
    QStringList header;          // "Шифър", "Поделение", then TS_NAME (or the column number)
    QVector<QStringList> rows;   // divisions in code order, rows in the order they were stored
};

// Numbers with "." and every digit of their scale, dates as dd.MM.yyyy,
// empty values as the empty text. divisionCode narrows to one division
// (DIV_SHIF) when not empty.
TTableRowsListing ListTableRows(db::Transaction& transaction, const TTableDefinition& table, qint64 periodId,
                                const QString& divisionCode = QString());

} // namespace nolt
