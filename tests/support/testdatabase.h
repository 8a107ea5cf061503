// TestDatabase: a fresh database made from create.sql, in a temporary folder,
// with an open connection; the folder goes when the object does.
#pragma once

#include "db/connection.h"

#include <QString>
#include <QTemporaryDir>

namespace nolt {

// Usage in a test:
//     TestDatabase db;
//     db::Transaction tr(db.connection());
//     db::Query q(tr, "select count(*) from EX");
// The database is a copy of one that CreateDatabase made from create.sql
// (made once per version of the script and kept in the temporary folder),
// which is the same database at a fraction of the cost. Forced writes are
// off in test databases.
class TestDatabase
{
public:
    TestDatabase();
    ~TestDatabase();
    TestDatabase(const TestDatabase &) = delete;
    TestDatabase &operator=(const TestDatabase &) = delete;

    db::Connection &connection() { return mConnection; }
    // The database file.
    QString path() const { return mPath; }
    // What to pass to Connection::open for another connection to this file.
    db::ConnectionParams params() const;
    // The temporary folder, for files a test wants to keep beside the database.
    QString folder() const { return mDir.path(); }

    // Closes the connection (ending its transactions by their default
    // action) and opens it again, e.g. to see what was really committed.
    void reopen();
    // Closes the connection, e.g. so another process can open the file.
    void close();

private:
    QTemporaryDir mDir;
    QString mPath;
    db::Connection mConnection;
};

} // namespace nolt
