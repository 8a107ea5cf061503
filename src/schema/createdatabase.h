// CreateDatabase: makes a new, empty database file holding every object of
// the schema, by running the creation script compiled into this library.
#pragma once

#include <QString>

namespace nolt {

namespace db {
class Connection;
struct ConnectionParams;
}

// Creates the file at path through the embedded engine (or on a server for
// a "host:path" string) and runs create.sql on it. Throws db::DbError when
// the file exists or a statement fails; a file left half made is removed.
void CreateDatabase(const QString &path, const QString &user = QStringLiteral("SYSDBA"),
                    const QString &password = QString());

// The same, leaving `connection` open on the new database.
void CreateDatabase(db::Connection &connection, const db::ConnectionParams &params);

} // namespace nolt
