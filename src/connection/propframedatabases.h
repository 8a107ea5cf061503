// TPropFrameDatabases: the editing area of the database list editor. On the
// left the list of entries with its toolbar and context menu, on the right
// the current entry's operations (new database, backup, restore), parameters
// with the code page, and connection. The widgets only show and forward:
// TDatabaseListEditor keeps the rows, the current entry and its fields.
#pragma once

#include "connection/databaselisteditor.h"
#include "connection/servicerun.h"

#include <QWidget>

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QToolBar;

namespace nolt {

class TPropFrameDatabases : public QWidget {
    Q_OBJECT
public:
    explicit TPropFrameDatabases(TDatabaseList& list, QWidget* parent = nullptr);

    TDatabaseListEditor& Editor() { return m_editor; }
    // Writes the edits of the current entry into it (when the window closes).
    void StoreCurrent();

    // Tests: the login prompt of backup and restore, and the question before
    // removing an entry, answered without dialogs.
    void SetLoginPrompt(ServiceLoginPrompt prompt) { m_prompt = std::move(prompt); }
    void SetRemoveQuestion(std::function<bool()> ask) { m_askRemove = std::move(ask); }
    // Tests: the file "Създаване на БД" creates, instead of asking.
    void SetNewDatabaseChooser(std::function<QString()> choose) { m_chooseNewDatabase = std::move(choose); }

    QTableWidget* List() const { return lvDatabases; }
    QAction* AddAction() const { return acAdd; }
    QAction* RemoveAction() const { return acRemove; }
    QAction* RenameAction() const { return acRename; }
    QAction* CloneAction() const { return acClone; }
    QWidget* RightArea() const { return pnlRight; }
    QPlainTextEdit* ParamsMemo() const { return mParams; }
    QComboBox* CodePageBox() const { return cbCodePage; }
    QRadioButton* LocalButton() const { return rbLocal; }
    QRadioButton* RemoteButton() const { return rbRemote; }
    QLineEdit* ServerEdit() const { return eServer; }
    QComboBox* ProtocolBox() const { return cbProtocol; }
    QLineEdit* DatabaseEdit() const { return eDatabase; }
    QPushButton* BrowseButton() const { return btnBrowse; }
    QPushButton* CreateButton() const { return btnCreateDB; }
    QPushButton* BackupButton() const { return btnBackup; }
    QPushButton* RestoreButton() const { return btnRestore; }

    // Acting on the selected row, as the toolbar does.
    void AddDatabase();
    void RemoveDatabase();
    void RenameDatabase();
    void CloneDatabase();
    void CreateDatabaseFile();
    void Backup();
    void Restore();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* BuildLeft();
    QWidget* BuildRight();
    void FillRows();
    void SetRow(int row);
    int SelectedRow() const;
    void SelectionChanged();
    void ShowFields();
    void UpdateEnabled();
    void CodePageChosen();
    void ParamsEdited();
    void ConnectionTypeChosen();
    void Browse();
    void RowRenamed(int row);

    TDatabaseListEditor m_editor;
    ServiceLoginPrompt m_prompt;
    std::function<bool()> m_askRemove;
    std::function<QString()> m_chooseNewDatabase;
    bool m_showing = false; // fields are being put into the controls

    QToolBar* tbList = nullptr;
    QAction* acAdd = nullptr;
    QAction* acRemove = nullptr;
    QAction* acRename = nullptr;
    QAction* acClone = nullptr;
    QMenu* pmList = nullptr;
    QTableWidget* lvDatabases = nullptr;
    QWidget* pnlRight = nullptr;
    QPushButton* btnCreateDB = nullptr;
    QPushButton* btnBackup = nullptr;
    QPushButton* btnRestore = nullptr;
    QPlainTextEdit* mParams = nullptr;
    QComboBox* cbCodePage = nullptr;
    QRadioButton* rbLocal = nullptr;
    QRadioButton* rbRemote = nullptr;
    QLabel* lServer = nullptr;
    QLineEdit* eServer = nullptr;
    QLabel* lProtocol = nullptr;
    QComboBox* cbProtocol = nullptr;
    QLineEdit* eDatabase = nullptr;
    QPushButton* btnBrowse = nullptr;
};

} // namespace nolt
