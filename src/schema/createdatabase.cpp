// Creating a new database from the embedded creation script.
#include "schema/createdatabase.h"

#include "db/connection.h"
#include "db/scriptrunner.h"
#include "schema/creationscript.h"

#include <QFile>

namespace nolt {

void CreateDatabase(db::Connection &connection, const db::ConnectionParams &params)
{
    // create() refuses an existing file, so whatever exists after a failure
    // below was made here and may be removed.
    connection.create(params);
    try {
        db::ScriptRunner::run(connection, CreationScript());
    } catch (...) {
        connection.close();
        if (!db::Connection::isRemoteConnectionString(params.database))
            QFile::remove(params.database);
        throw;
    }
}

void CreateDatabase(const QString &path, const QString &user, const QString &password)
{
    db::ConnectionParams params;
    params.database = path;
    params.user = user;
    params.password = password;
    db::Connection connection;
    CreateDatabase(connection, params);
    connection.close();
}

} // namespace nolt
