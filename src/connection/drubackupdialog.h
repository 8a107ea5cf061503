// TDruBackupDialog: "Архивиране" of an entry's database into a backup file
// through the server's backup service, with the service's options; the log
// window shows the service's lines when "Show Backup Log" is ticked.
#pragma once

#include "connection/servicerun.h"
#include "db/servicemanager.h"

#include <QDialog>

class QCheckBox;
class QPushButton;

namespace nolt {

class TDatabaseItem;
class TFileNameEdit;

class TDruBackupDialog : public QDialog {
    Q_OBJECT
public:
    TDruBackupDialog(TDatabaseItem& entry, QWidget* parent = nullptr);

    db::BackupOptions Options() const;
    bool ShowLog() const;
    TFileNameEdit* FileEdit() const { return eFile; }
    QPushButton* BackupButton() const { return btnBackup; }
    // Tests answer the login prompt without a dialog.
    void SetLoginPrompt(ServiceLoginPrompt prompt) { m_prompt = std::move(prompt); }

private:
    // "Архивиране": runs the backup and closes the dialog whatever the outcome.
    void Run();

    TDatabaseItem& m_entry;
    ServiceLoginPrompt m_prompt;
    TFileNameEdit* eFile;
    QCheckBox* cbNonTransportable;
    QCheckBox* cbMetadataOnly;
    QCheckBox* cbNoGarbageCollection;
    QCheckBox* cbIgnoreLimbo;
    QCheckBox* cbIgnoreChecksums;
    QCheckBox* cbConvertExtTables;
    QCheckBox* cbShowLog;
    QPushButton* btnBackup;
    QPushButton* btnCancel;
};

} // namespace nolt
