// nolt2005: the program. Splash window, the main window with the logon and
// the schema upgrade, the intake settings window, then the message loop.
#include "app/appservices.h"
#include "app/deletealldata.h"
#include "app/formmain.h"
#include "app/formsplash.h"
#include "app/officecheck.h"
#include "app/windowopeners.h"
#include "connection/datafolder.h"
#include "connection/logondialogui.h"
#include "intake/tfs.h"
#include "ui/errorbox.h"
#include "ui/qttranslation.h"

#include <QApplication>
#include <QMessageBox>
#include <QThread>
#include <QTimer>

#include <memory>

using namespace nolt;

namespace {

// "Изтриване на всички данни" answered with message boxes; the hourglass
// shows from the user's Yes until the outcome is known.
class DeleteAllDataUi : public IDeleteAllDataUi {
public:
    explicit DeleteAllDataUi(QWidget* parent) : m_parent(parent) {}
    ~DeleteAllDataUi() override { EndBusy(); }

    bool Confirm(const QString& question) override
    {
        const bool yes = QMessageBox::warning(m_parent, QCoreApplication::applicationName(),
                                              question, QMessageBox::Yes | QMessageBox::No,
                                              QMessageBox::No)
            == QMessageBox::Yes;
        if (yes && !m_busy) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            m_busy = true;
        }
        return yes;
    }
    void Inform(const QString& text) override
    {
        EndBusy();
        QMessageBox::information(m_parent, QCoreApplication::applicationName(), text);
    }
    void EndBusy()
    {
        if (m_busy)
            QApplication::restoreOverrideCursor();
        m_busy = false;
    }

private:
    QWidget* m_parent;
    bool m_busy = false;
};

void RunDeleteAllData(TAppServices& services, QWidget* parent)
{
    DeleteAllDataUi ui(parent);
    try {
        DeleteAllData(*services.MainTransaction(), ui);
    } catch (const std::exception& error) {
        ui.EndBusy();
        ShowErrorBox(parent, error);
    }
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Nolt 2005"));
    QApplication::setOrganizationName(QStringLiteral("Kavrinex"));
    QApplication::setApplicationVersion(ProgramVersion());
    InstallQtTranslation();
    // Lets the desktop match the program's windows to its menu entry.
    QGuiApplication::setDesktopFileName(QStringLiteral(NOLT_APP_ID));
    // The engine's lock files go to a folder of this user, before any client call.
    db::Connection::prepareEnvironment();

    TWindowOpeners openers;
    RegisterWindowOpeners(openers);

    TAppServices services;
    std::unique_ptr<TFormMain> mainWindow;
    {
        auto splash = std::make_unique<TFormSplash>();
        splash->show();
        splash->repaint();
        QApplication::processEvents();
        try {
            // The main window's creation: list, storage, logon, separator, upgrade.
            services.LoadConfiguration(GetDataFolders(), [](const QString& text) {
                ShowErrorBox(nullptr, text);
            });
            mainWindow = std::make_unique<TFormMain>(services.Context(), openers);
            mainWindow->RestoreTheme();
            // The button beside the database box opens the database list editor.
            std::function<void()> openEditor;
            if (const WindowOpener editor = openers.Find(QStringLiteral("acAdminDBProperties")))
                openEditor = [editor, &services] { editor(services.Context()); };
            TLogonDialogUi logonUi(nullptr, openEditor);
            // The splash stays out of the dialog's way while the user types.
            splash->hide();
            const bool connected = services.Connect(logonUi);
            splash->show();
            if (connected) {
                // The schema upgrade runs under the hourglass; its error is
                // shown once the cursor is back, and the start goes on.
                QString upgradeError;
                QApplication::setOverrideCursor(Qt::WaitCursor);
                services.FinishStart([&](const QString& text) { upgradeError = text; });
                QApplication::restoreOverrideCursor();
                if (!upgradeError.isEmpty())
                    ShowErrorBox(nullptr, upgradeError);
                mainWindow->SetDeleteAllData(
                    [&services, window = mainWindow.get()] { RunDeleteAllData(services, window); });
            }
            splash->Advance(); // the spreadsheet host window belongs to the navigation window

            auto* settings = new Tfs(&services.Storage(), mainWindow.get());
            services.Context().intakeSettings = &settings->Settings();
            mainWindow->SetSettingsWindow(settings);
            splash->Advance();

            QThread::msleep(500);
            splash->Advance();
        } catch (const std::exception& error) {
            splash.reset();
            ShowErrorBox(nullptr, error);
            return 1;
        }
    }

    // A cancelled logon ends the program here, silently.
    if (services.NotConnected())
        return 0;

    mainWindow->show();
    if (!IsSpreadsheetApplicationInstalled()) {
        QTimer::singleShot(0, mainWindow.get(), [window = mainWindow.get()] {
            QMessageBox::information(window, QCoreApplication::applicationName(),
                                     QStringLiteral("MS EXCEL - Не е Инсталиран !!!"));
        });
    }
    const int result = app.exec();

    // Every window goes first, then the settings are written, then the
    // connection closes (rolling back what the main transaction left open).
    mainWindow.reset();
    try {
        services.SaveSettings();
    } catch (const std::exception& error) {
        ShowErrorBox(nullptr, error);
    }
    return result;
}
