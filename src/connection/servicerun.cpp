/*
 * Drives a backup or restore from a window. RunServiceFromWindow first asks for the server login,
 * proposing the entry's user (or SYSDBA) and password. It then calls the given run with the
 * entry's target, the login and a feedback object: the log window when one is shown, otherwise a
 * quiet one that only repaints. An hourglass covers the run. A std::exception from the run becomes
 * the error box text and a cancelled login shows the cancellation text; both give false.
 */
#include "connection/servicerun.h"

#include "connection/databaseitem.h"
#include "connection/servicelogwindow.h"
#include "ui/errorbox.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace nolt {

namespace {

// Repaints while no log window is shown.
class QuietFeedback : public TRunFeedback {
public:
    bool Confirm(const QString&) override { return false; }
    void Warning(const QString&) override {}
    void Error(const QString&) override {}
    void Information(const QString&) override {}
    void InfoLine(const QString&) override {}
    void ProcessEvents() override { QApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }
};

// The destructor restores the cursor, so the hourglass goes away even when the run throws.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

QString ServiceLoginCancelledText()
{
    return QStringLiteral("Операцията е прекратена по желание на потребителя.");
}

std::optional<TServiceLogin> AskServiceLogin(QWidget* parent, const TServiceLogin& proposed)
{
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("ServiceLogin"));
    dialog.setWindowTitle(QStringLiteral("Вход в сървъра"));
    auto* form = new QFormLayout(&dialog);
    auto* user = new QLineEdit(proposed.user, &dialog);
    auto* password = new QLineEdit(proposed.password, &dialog);
    password->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("Име:"), user);
    form->addRow(QStringLiteral("Парола:"), password);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Вход"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Отказ"));
    form->addRow(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    (proposed.user.isEmpty() ? user : password)->setFocus();
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // The user name is trimmed; the password is kept exactly as typed.
    return TServiceLogin{user->text().trimmed(), password->text()};
}

bool RunServiceFromWindow(QWidget* parent, QWidget* logParent, TDatabaseItem& entry, const QString& title,
                          bool showLog, const ServiceLoginPrompt& prompt, const ServiceRun& run)
{
    const TServiceTarget target = ServiceTarget(entry);
    TServiceLogin proposed{entry.UserName(), entry.Password()};
    if (proposed.user.isEmpty())
        proposed.user = QStringLiteral("SYSDBA");
    // An injected prompt replaces the dialog, so tests can answer it without showing one.
    const std::optional<TServiceLogin> login = prompt ? prompt(parent, proposed) : AskServiceLogin(parent, proposed);
    if (!login) {
        ShowErrorBox(parent, ServiceLoginCancelledText());
        return false;
    }

    // QPointer turns null if the window is destroyed during the run, so the checks below then fall
    // back to the quiet feedback or skip Finished.
    QPointer<TServiceLogWindow> log;
    if (showLog) {
        log = new TServiceLogWindow(title, logParent);
        log->show();
    }
    QuietFeedback quiet;
    bool finished = false;
    QString error;
    {
        // The inner scope removes the hourglass before Finished and the error box are shown.
        WaitCursor busy;
        try {
            run(target, *login, log ? static_cast<TRunFeedback&>(*log) : quiet);
            finished = true;
        } catch (const std::exception& e) {
            error = QString::fromUtf8(e.what());
        }
    }
    if (log)
        log->Finished();
    if (!finished)
        ShowErrorBox(parent, error);
    return finished;
}

} // namespace nolt
