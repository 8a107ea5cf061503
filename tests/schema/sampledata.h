// Rows for the schema tests: a small report with one submitted value, and
// the count of rows that refer to a missing row.
#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

namespace nolt {

namespace db {
class Transaction;
class Connection;
}

// Keys of one report with one sheet, row kind, column and data cell, one
// division, period and file, and one stored value of that file.
struct SampleReport
{
    qint64 report = 0;
    qint64 sheet = 0;
    qint64 vid = 0;
    qint64 column = 0;
    qint64 cell = 0;
    qint64 division = 0;
    qint64 period = 0;
    qint64 file = 0;
};

// Inserts a sample report named `name` with everything hanging off it:
// info and check cells, a report check, a user-table definition with a
// column and a stored slice, an OLAP layout of the sheet, a transposition
// inquiry with a sheet and a cell assignment.
SampleReport addSampleReport(db::Transaction &tr, const QString &name);

// Creates the user table TBL_<n> the way the user-table window does: key,
// FILE_ID with its cascading foreign key to FILES, one VARCHAR column,
// generator and key trigger. Runs and commits in a transaction of its own.
void createUserTable(db::Connection &connection, qint64 n);

// Rows whose reference (sheet, report, file, ...) names a row that does not
// exist, over every reference of the schema and the given user tables.
qint64 danglingRows(db::Transaction &tr, const QList<qint64> &userTables = {});

// Row count of a table (fixed name).
qint64 rowCount(db::Transaction &tr, const QString &table);

} // namespace nolt
