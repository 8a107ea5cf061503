// OldDatabase: a database of the earlier schema (tests/schema/oldschema.sql)
// in a temporary folder, with an open connection, for testing the upgrade
// run at every start; and a snapshot of a database's catalogue to compare
// two schemas object by object.
#pragma once

#include "db/connection.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace nolt {

namespace db {
class Transaction;
}

class OldDatabase
{
public:
    OldDatabase();
    ~OldDatabase();
    OldDatabase(const OldDatabase &) = delete;
    OldDatabase &operator=(const OldDatabase &) = delete;

    db::Connection &connection() { return mConnection; }
    QString path() const { return mPath; }
    db::ConnectionParams params() const;
    void close();

private:
    QTemporaryDir mDir;
    QString mPath;
    db::Connection mConnection;
};

// One line per user object and what defines it: tables with each column's
// type, length, scale, nullability and domain (automatic domains unnamed),
// constraints with their columns and rules, indexes, sequences, procedures
// and triggers with their source, domains with their type. Column positions
// are left out: an added column goes to the end of its table.
QStringList catalogueSnapshot(db::Transaction &tr);

} // namespace nolt
