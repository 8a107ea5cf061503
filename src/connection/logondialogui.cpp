/*
 * Implements ILogonUi with modal windows. The logon dialog runs over the given list with the
 * stored parent and editor callback, and errors and warnings appear in message boxes titled with
 * the application name.
 */
#include "connection/logondialogui.h"

#include "connection/drulogondlg.h"

#include <QCoreApplication>
#include <QMessageBox>

namespace nolt {

TLogonDialogUi::TLogonDialogUi(QWidget* parent, std::function<void()> openEditor)
    : m_parent(parent)
    , m_openEditor(std::move(openEditor))
{
}

std::optional<TLogonCredentials> TLogonDialogUi::ShowLogonDialog(TDatabaseList& list)
{
    TDruLogonDlg dialog(list, m_openEditor, m_parent);
    // Отказ, Esc or the window closing returns no credentials, which ConnectWithLogon turns into
    // LogonCancelled.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // The texts are read after exec returns, while the dialog still exists in this scope.
    return TLogonCredentials{dialog.UserName(), dialog.Password()};
}

void TLogonDialogUi::ShowError(const QString& text)
{
    QMessageBox box(QMessageBox::Critical, QCoreApplication::applicationName(), text,
                    QMessageBox::Ok, m_parent);
    box.exec();
}

void TLogonDialogUi::ShowWarning(const QString& text)
{
    QMessageBox box(QMessageBox::Warning, QCoreApplication::applicationName(), text, QMessageBox::Ok, m_parent);
    box.exec();
}

} // namespace nolt
