// TDruRestoreDialog: "Възстановяване" of an entry's database from a backup
// file through the server's restore service, replacing the database or
// creating a new one; the log window shows the service's lines when
// "Show Backup Log" is ticked.
#pragma once

#include "connection/servicerun.h"
#include "db/servicemanager.h"

#include <QDialog>

class QCheckBox;
class QPushButton;
class QRadioButton;

namespace nolt {

class TDatabaseItem;
class TFileNameEdit;

class TDruRestoreDialog : public QDialog {
    Q_OBJECT
public:
    TDruRestoreDialog(TDatabaseItem& entry, QWidget* parent = nullptr);

    db::RestoreOptions Options() const;
    bool ShowLog() const;
    TFileNameEdit* FileEdit() const { return eFile; }
    QRadioButton* ReplaceButton() const { return rbReplace; }
    QRadioButton* CreateNewButton() const { return rbCreateNew; }
    QPushButton* RestoreButton() const { return btnRestore; }
    void SetLoginPrompt(ServiceLoginPrompt prompt) { m_prompt = std::move(prompt); }

private:
    // "Възстановяване": runs the restore and closes the dialog whatever the outcome.
    void Run();

    TDatabaseItem& m_entry;
    ServiceLoginPrompt m_prompt;
    TFileNameEdit* eFile;
    QCheckBox* cbOneRelationAtATime;
    QCheckBox* cbNoShadow;
    QCheckBox* cbDeactivateIndexes;
    QCheckBox* cbNoValidityCheck;
    QCheckBox* cbShowLog;
    QRadioButton* rbReplace;
    QRadioButton* rbCreateNew;
    QPushButton* btnRestore;
    QPushButton* btnCancel;
};

} // namespace nolt
