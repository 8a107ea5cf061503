// TDruLogonDlg: the logon dialog. The user picks a configured database and
// types a user name (always upper case) and a password; "Вход" makes the
// chosen entry the list's default.
#pragma once

#include <QDialog>
#include <QPoint>

#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace nolt {

class TDatabaseList;

class TDruLogonDlg : public QDialog {
    Q_OBJECT
public:
    // openEditor opens the database list editor modally; when it is empty the
    // button beside the database box stays disabled.
    TDruLogonDlg(TDatabaseList& list, std::function<void()> openEditor,
                 QWidget* parent = nullptr);

    QString UserName() const;
    QString Password() const;

    QComboBox* DatabaseBox() const { return cbDatabase; }
    QLineEdit* UserNameEdit() const { return eUserName; }
    QLineEdit* PasswordEdit() const { return ePassword; }
    QToolButton* EditorButton() const { return btnDatabases; }

public slots:
    // "Вход".
    void accept() override;

protected:
    // A press anywhere on the background drags the frameless dialog.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void FillDatabases();
    void UpdateHint();
    void OpenEditor();
    void UpperCaseUserName(const QString& text);

    TDatabaseList& m_list;
    std::function<void()> m_openEditor;
    QComboBox* cbDatabase = nullptr;
    QToolButton* btnDatabases = nullptr;
    QLineEdit* eUserName = nullptr;
    QLineEdit* ePassword = nullptr;
    QPushButton* btnLogon = nullptr;
    QPushButton* btnCancel = nullptr;
    QPoint m_dragOffset;
    bool m_dragging = false;
};

} // namespace nolt
