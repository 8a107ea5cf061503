// The names of the database objects generated for a user-defined table:
// every one is made from numeric ids only (the table's TBL_ID n and a
// column's sheet column number c), never from text a user typed.
#pragma once

#include <QString>
#include <QtGlobal>

namespace nolt::UserTableNames {

// TBL_<n>: the table holding the rows.
inline QString Table(qint64 tblId) { return QStringLiteral("TBL_") + QString::number(tblId); }
// TBL_<c>: the column fed from sheet column c.
inline QString Column(int cell) { return QStringLiteral("TBL_") + QString::number(cell); }
// GEN_TBL_<n>_ID: the generator numbering the rows.
inline QString Generator(qint64 tblId) { return QStringLiteral("GEN_TBL_") + QString::number(tblId) + QStringLiteral("_ID"); }
// TBL_<n>_ID_BIO: the trigger that takes a missing key from the generator.
inline QString Trigger(qint64 tblId) { return QStringLiteral("TBL_") + QString::number(tblId) + QStringLiteral("_ID_BIO"); }
// FK_TBL_<n>_FILES: the foreign key to FILES.
inline QString ForeignKey(qint64 tblId) { return QStringLiteral("FK_TBL_") + QString::number(tblId) + QStringLiteral("_FILES"); }

} // namespace nolt::UserTableNames
