// TLogonDialogUi: the connect loop's questions answered with windows: the
// logon dialog TDruLogonDlg and the standard error box.
#pragma once

#include "connection/logonloop.h"

#include <functional>

class QWidget;

namespace nolt {

class TLogonDialogUi : public ILogonUi {
public:
    // openEditor: opens the database list editor (empty while there is none).
    TLogonDialogUi(QWidget* parent, std::function<void()> openEditor);

    std::optional<TLogonCredentials> ShowLogonDialog(TDatabaseList& list) override;
    void ShowError(const QString& text) override;
    void ShowWarning(const QString& text) override;

private:
    QWidget* m_parent;
    std::function<void()> m_openEditor;
};

} // namespace nolt
