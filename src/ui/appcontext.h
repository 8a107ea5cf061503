// TAppContext: the process-wide objects the main window owns and hands to
// every window it opens: the one database connection and the main transaction,
// the settings storage, the database list, and the intake settings window.
#pragma once

class QDialog;
class QWidget;

namespace nolt {

namespace db {
class Connection;
class Transaction;
} // namespace db
class TSettingsStorage;
class TDatabaseList;
class TIntakeSettings;

struct TAppContext {
    // Parent for the windows opened from the main window.
    QWidget* mainWindow = nullptr;
    // Open once the logon succeeded; windows start their own transactions on it.
    db::Connection* connection = nullptr;
    // Rollback by default; used by the schema upgrade and "delete all data".
    db::Transaction* mainTransaction = nullptr;
    TSettingsStorage* storage = nullptr;
    TDatabaseList* databaseList = nullptr;
    // The intake settings window "Настройки" (lives from start to exit; show it
    // with exec()) and its current values, which change as the user edits them.
    QDialog* settingsWindow = nullptr;
    const TIntakeSettings* intakeSettings = nullptr;
};

} // namespace nolt
