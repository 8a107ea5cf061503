// What the logon dialog decides, kept apart from its widgets: which entry it
// proposes, the hint of the database box, and whether "Вход" may close it.
#pragma once

#include <QString>

namespace nolt {

class TDatabaseList;
class TDatabaseItem;

// The entry marked default, else the first one; -1 for an empty list.
int InitialLogonIndex(const TDatabaseList& list);

// "Тип връзка: %s\r\nСървър: %s\r\nБаза данни: %s" for the entry; empty texts
// when there is none.
QString DatabaseHint(TDatabaseItem* item);

enum class LogonCheck {
    MissingUserName, // show "Моля въведете потребителско име." and stay open
    NoDatabase,      // stay open without a message
    Accept           // the entry becomes the default; close with OK
};

// A user name of blanks only counts as given; the password may be empty.
LogonCheck CheckLogon(const QString& userName, bool databaseSelected);

// The message for an empty user name.
QString MissingUserNameText();

} // namespace nolt
