// create-db: makes a new, empty database file from the creation script.
#include "cli/cliargs.h"
#include "cli/clioutput.h"
#include "db/connection.h"
#include "schema/createdatabase.h"

#include <QFileInfo>
#include <stdexcept>

namespace nolt {

int runCreateDb(CliArgs &args)
{
    const QString path = args.required(QStringLiteral("db"));
    const QString user = args.value(QStringLiteral("user"), QStringLiteral("SYSDBA"));
    const QString password = args.value(QStringLiteral("password"));
    args.finish();

    // Never touch an existing file: it may be somebody's data.
    if (!db::Connection::isRemoteConnectionString(path) && QFileInfo::exists(path))
        throw std::runtime_error(
            QStringLiteral("Файлът вече съществува: %1").arg(path).toStdString());
    CreateDatabase(path, user, password);
    cliOut(QStringLiteral("Базата данни е създадена: %1").arg(path));
    return 0;
}

} // namespace nolt
