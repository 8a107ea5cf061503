/*
 * The logon dialog's decisions, made without widgets so that each can be checked on its own.
 */
#include "connection/logonchoice.h"

#include "connection/databaselist.h"

namespace nolt {

int InitialLogonIndex(const TDatabaseList& list)
{
    // The default entry's position in the list.
    if (TDatabaseItem* item = list.DefaultItem())
        return list.IndexOf(item);
    // For example, three entries without a default give 0, and an empty list gives -1.
    return list.Count() > 0 ? 0 : -1;
}

QString DatabaseHint(TDatabaseItem* item)
{
    QString type, server, database;
    if (item) {
        type = ConnectionTypeName(item->ConnectionType());
        server = item->Server();
        database = item->DatabaseName();
    }
    // With a null item each label is followed by an empty value, and the lines are joined with CR
    // LF.
    return QStringLiteral("Тип връзка: ") + type + QStringLiteral("\r\nСървър: ") + server
        + QStringLiteral("\r\nБаза данни: ") + database;
}

LogonCheck CheckLogon(const QString& userName, bool databaseSelected)
{
    if (userName.isEmpty())
        return LogonCheck::MissingUserName;
    return databaseSelected ? LogonCheck::Accept : LogonCheck::NoDatabase;
}

QString MissingUserNameText()
{
    return QStringLiteral("Моля въведете потребителско име.");
}

} // namespace nolt
