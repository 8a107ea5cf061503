// The connect loop: shows the logon dialog, opens the connection to the
// chosen database with the typed user name and password, and on a database
// error shows it and starts over, until the connection is open or the user
// cancels. The dialog and the error box come through ILogonUi, so the loop
// runs without windows.
#pragma once

#include "db/connection.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

namespace nolt {

class TDatabaseList;

struct TLogonCredentials {
    QString userName;
    QString password;
};

class ILogonUi {
public:
    virtual ~ILogonUi() = default;
    // Shows the logon dialog over the list. On "Вход" the chosen entry has been
    // made the list's default and the typed texts come back; on "Отказ" none.
    virtual std::optional<TLogonCredentials> ShowLogonDialog(TDatabaseList& list) = 0;
    // The standard error box.
    virtual void ShowError(const QString& text) = 0;
    // A warning with an OK button; the logon goes on afterwards.
    virtual void ShowWarning(const QString& text) { ShowError(text); }
};

// The user cancelled the logon: the program ends without a message.
class LogonCancelled : public std::runtime_error {
public:
    LogonCancelled() : std::runtime_error("logon cancelled") {}
};

// Opens a connection or throws db::DbError (or any other error).
using ConnectFunction =
    std::function<std::unique_ptr<db::Connection>(const db::ConnectionParams& params)>;

// Opens a db::Connection with the parameters (character set WIN1251).
std::unique_ptr<db::Connection> OpenConnection(const db::ConnectionParams& params);

// Runs the loop. Throws LogonCancelled when the dialog is cancelled (or no
// entry is chosen), and passes on errors that are not database errors; the
// list is saved after every accepted dialog, so the chosen entry stays default.
std::unique_ptr<db::Connection> ConnectWithLogon(TDatabaseList& list, ILogonUi& ui,
                                                 const ConnectFunction& connect = OpenConnection);

// The text shown for a failed attempt.
QString LogonErrorText(long code, const QString& databaseText, const QString& userName);

} // namespace nolt
