/*
 * Brings up the process-wide objects in a fixed order: the context is wired in the constructor,
 * then LoadConfiguration, Connect and FinishStart. The destructor tears the database objects down
 * in reverse.
 */
#include "app/appservices.h"

#include "app/numberformat.h"
#include "appcore/xmldocumentfile.h"
#include "schema/schemaupgrade.h"

#include <QFileInfo>

namespace nolt {

QString SettingsFileName(const QString& dataFolder)
{
    // This is a plain concatenation, so the folder must already end with a separator: "data/"
    // gives "data/FormSettings.xml".
    return dataFolder + QStringLiteral("FormSettings.xml");
}

TAppServices::TAppServices()
    : m_schemaUpgrade(UpgradeSchema)
{
    m_context.storage = &m_storage;
    m_context.databaseList = &m_databaseList;
}

TAppServices::~TAppServices()
{
    // The main transaction goes first: rolled back when left open.
    m_context.mainTransaction = nullptr;
    m_mainTransaction.reset();
    m_context.connection = nullptr;
    m_connection.reset();
}

void TAppServices::LoadConfiguration(const TDataFolders& folders, const Report& warn)
{
    const QString listFile = DatabaseListFileName(folders.data);
    m_databaseList.SetFileName(listFile);
    // A missing list file is not an error; the list just starts empty.
    if (QFileInfo::exists(listFile))
        m_databaseList.LoadList(listFile);
    try {
        m_storage.SetFileName(SettingsFileName(folders.settings));
    } catch (const XmlFileError& error) {
        if (warn)
            warn(error.text());
    }
}

bool TAppServices::Connect(ILogonUi& ui, const ConnectFunction& connect)
{
    try {
        m_connection = ConnectWithLogon(m_databaseList, ui, connect);
    } catch (const LogonCancelled&) {
        return false;
    }
    m_mainTransaction = std::make_unique<db::Transaction>(*m_connection, db::TransactionKind::Main);
    m_context.connection = m_connection.get();
    m_context.mainTransaction = m_mainTransaction.get();
    return true;
}

void TAppServices::FinishStart(const Report& showError)
{
    // The separator is set even when there is no connection.
    UsePointDecimalSeparator();
    // The upgrade is skipped when none is set or the logon never succeeded.
    if (!m_schemaUpgrade || !m_connection)
        return;
    try {
        m_schemaUpgrade(*m_connection, *m_mainTransaction);
    } catch (const std::exception& error) {
        if (showError)
            showError(QString::fromUtf8(error.what()));
    }
}

} // namespace nolt
