#include "connection/logonloop.h"

#include "connection/databaselist.h"
#include "db/dberror.h"

namespace nolt {

std::unique_ptr<db::Connection> OpenConnection(const db::ConnectionParams& params)
{
    auto connection = std::make_unique<db::Connection>();
    connection->open(params);
    return connection;
}

QString LogonErrorText(long code, const QString& databaseText, const QString& userName)
{
    if (code == db::DbError::LoginRefused)
        return QStringLiteral("Грешно име (%1) или парола").arg(userName);
    return QStringLiteral("Грешка (код: %1): %2").arg(code).arg(databaseText);
}

std::unique_ptr<db::Connection> ConnectWithLogon(TDatabaseList& list, ILogonUi& ui,
                                                 const ConnectFunction& connect)
{
    for (;;) {
        const std::optional<TLogonCredentials> answer = ui.ShowLogonDialog(list);
        TDatabaseItem* entry = list.DefaultItem();
        if (!answer || !entry)
            throw LogonCancelled();

        db::ConnectionParams params;
        params.database = entry->ConnectionString();
        params.user = answer->userName;
        params.password = answer->password; // empty: no password parameter
        // Keeps the chosen entry default at the next start. A list that
        // cannot be written (a shared data folder another user owns) costs
        // only that remembered choice, never the logon.
        try {
            list.SaveList();
        } catch (const std::exception& error) {
            ui.ShowWarning(QString::fromUtf8(error.what()));
        }

        try {
            std::unique_ptr<db::Connection> connection = connect(params);
            if (connection && connection->isOpen())
                return connection;
        } catch (const db::DbError& error) {
            // Errors the layer raises itself carry no code: not a database error.
            if (!error.hasCode())
                throw;
            ui.ShowError(LogonErrorText(error.code(), error.text(), params.user));
        }
    }
}

} // namespace nolt
