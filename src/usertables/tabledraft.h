// TTableDraft: a user-defined table with its columns as a small JSON
// document describes it, so that administrators can define and create
// tables from a script (nolt2005-cli table-create) and the demo can ship
// one. Layout:
//   {"tables": [{"name": "...", "sheet": "...", "begin": 6, "end": 65536,
//     "criterionColumn": 1, "criterion": ".+", "listingSheet": "...",
//     "listingBegin": 6, "divisionColumn": 7,
//     "columns": [{"cell": 2, "type": "VARCHAR", "size": 40, "name": "..."}]}]}
// Missing begin and end take the editor's defaults (1 and 65536), a missing
// criterion "*".
#pragma once

#include "usertables/tabledefinition.h"

#include <QByteArray>
#include <QVector>

namespace nolt {

namespace db { class Transaction; }

struct TTableDraft {
    TTableDefinition table;
    QVector<TTableColumn> columns;
};

// Throws TUserTableError naming what is wrong with the document.
QVector<TTableDraft> ReadTableDrafts(const QByteArray& json);
QByteArray WriteTableDrafts(const QVector<TTableDraft>& drafts);

// Saves the draft as a new table of the report with its columns (the
// editor's checks apply) and creates TBL_<n>; returns its TBL_ID. A table
// of that name the report already has is refused with
// "Таблицата вече съществува !!!". Commits retaining, as "Създаване" does.
qint64 CreateFromDraft(db::Transaction& transaction, qint64 reportId, TTableDraft draft);

} // namespace nolt
