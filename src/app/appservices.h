// TAppServices: the process-wide objects of a run and the start sequence that
// brings them up: the database list and the settings storage from the data
// folder, the logon loop, the point decimal separator, and the schema
// upgrade. They outlive every window, so windows may use them up to the end.
#pragma once

#include "appcore/settingsstorage.h"
#include "connection/databaselist.h"
#include "connection/datafolder.h"
#include "connection/logonloop.h"
#include "db/connection.h"
#include "db/transaction.h"
#include "ui/appcontext.h"

#include <functional>
#include <memory>

namespace nolt {

class TAppServices {
public:
    using Report = std::function<void(const QString& text)>;
    // The schema upgrade run at every start in the main transaction
    // (UpgradeSchema unless a test sets another).
    using SchemaUpgrade = std::function<void(db::Connection&, db::Transaction&)>;

    TAppServices();
    ~TAppServices();

    // Reads the database list (when its file exists) and points the settings
    // storage at "FormSettings.xml" in dataFolder. An unreadable list throws
    // XmlFileError (the program ends with it); an unreadable settings file is
    // reported through warn and the run goes on with empty settings.
    void LoadConfiguration(const QString& dataFolder, const Report& warn)
    {
        LoadConfiguration(TDataFolders{dataFolder, dataFolder}, warn);
    }
    // The same with the settings file in a folder of its own.
    void LoadConfiguration(const TDataFolders& folders, const Report& warn);

    // Runs the logon loop. False when the user cancelled it.
    bool Connect(ILogonUi& ui, const ConnectFunction& connect = OpenConnection);

    // After a successful logon: point decimal separator, then the schema
    // upgrade; its error goes to showError and the start continues.
    void FinishStart(const Report& showError);

    void SetSchemaUpgrade(SchemaUpgrade upgrade) { m_schemaUpgrade = std::move(upgrade); }

    bool NotConnected() const { return !m_connection || !m_connection->isOpen(); }

    // Writes the settings file (at the end of the run).
    void SaveSettings() { m_storage.Save(); }

    TSettingsStorage& Storage() { return m_storage; }
    TDatabaseList& DatabaseList() { return m_databaseList; }
    db::Connection* Connection() { return m_connection.get(); }
    db::Transaction* MainTransaction() { return m_mainTransaction.get(); }

    // The context every window gets; the window fields are filled by main.
    TAppContext& Context() { return m_context; }

private:
    TSettingsStorage m_storage;
    TDatabaseList m_databaseList;
    std::unique_ptr<db::Connection> m_connection;
    std::unique_ptr<db::Transaction> m_mainTransaction;
    SchemaUpgrade m_schemaUpgrade;
    TAppContext m_context;
};

// The settings file's name in a data folder.
QString SettingsFileName(const QString& dataFolder);

} // namespace nolt
