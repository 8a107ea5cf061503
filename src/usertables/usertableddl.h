// The statements that create, change and drop the database objects of a
// user-defined table, built as text from the table's TBL_ID, the columns'
// sheet column numbers, their type keys (one of four fixed words, checked)
// and their numeric lengths. Each is executed on its own.
#pragma once

#include "usertables/tabledefinition.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace nolt::UserTableDdl {

// CREATE TABLE TBL_<n> with TBL_ID, FILE_ID and one column per definition
// row in the order given (callers pass them in TS_CELL order).
QString CreateTable(qint64 tblId, const QVector<TTableColumn>& columns);
// FK_TBL_<n>_FILES: FILE_ID references FILES, cascading deletes and updates.
QString AddForeignKey(qint64 tblId);
QString CreateGenerator(qint64 tblId);
// TBL_<n>_ID_BIO: a row inserted without TBL_ID takes the generator's next value.
QString CreateTrigger(qint64 tblId);
// Marks the table created and active.
QString MarkGenerated(qint64 tblId);

// ALTER TABLE TBL_<n> ADD TBL_<c> of the column's type.
QString AddColumn(qint64 tblId, const TTableColumn& column);
QString DropColumn(qint64 tblId, int cell);

// Drops FK_TBL_<n>_FILES.
QString DropForeignKey(qint64 tblId);
// What deleting a created table runs once its foreign key is gone, in
// order: its trigger, its generator, its column definitions, the table, and
// the mark that it was created.
QStringList DropTable(qint64 tblId);

} // namespace nolt::UserTableDdl
