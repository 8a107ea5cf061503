// A first start without a database list file: the logon dialog offers no
// database, its button opens the list editor, a Local entry is added and its
// database created there, and the logon then reaches the main window.
#include "app/appservices.h"
#include "app/formmain.h"
#include "app/windowopeners.h"
#include "connection/drudbproperties.h"
#include "connection/drulogondlg.h"
#include "connection/logondialogui.h"
#include "connection/propframedatabases.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

using namespace nolt;

TEST(FirstStart, NoListFileReachesTheMainWindowThroughTheEditor)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    const QString databasePath = folder + QStringLiteral("first.fdb");
    TAppServices services;
    services.LoadConfiguration(folder, [](const QString& text) { ADD_FAILURE() << text.toStdString(); });
    ASSERT_EQ(services.DatabaseList().Count(), 0);

    TWindowOpeners openers;
    openers.Register(QStringLiteral("acAdminDBProperties"), [&](TAppContext& c) {
        TDruDBProperties window(*c.databaseList, QApplication::activeModalWidget());
        // The file the user would name in the save dialog.
        window.Frame()->SetNewDatabaseChooser([&] { return databasePath; });
        window.exec();
    });
    TFormMain mainWindow(services.Context(), openers);
    const WindowOpener editor = openers.Find(QStringLiteral("acAdminDBProperties"));
    TLogonDialogUi logonUi(nullptr, [&] { editor(services.Context()); });

    // The user's steps, taken whenever a step's window is the active one.
    int step = 0;
    QStringList seen;
    QTimer user;
    user.setInterval(20);
    QObject::connect(&user, &QTimer::timeout, [&] {
        QWidget* active = QApplication::activeModalWidget();
        if (auto* logon = qobject_cast<TDruLogonDlg*>(active)) {
            if (step == 0) {
                seen << QStringLiteral("logon, %1 databases").arg(logon->DatabaseBox()->count());
                logon->UserNameEdit()->setText(QStringLiteral("SYSDBA"));
                logon->accept(); // no database yet: the dialog stays open
                seen << (logon->isVisible() ? QStringLiteral("still open") : QStringLiteral("closed"));
                step = 1;
                QTimer::singleShot(0, logon->EditorButton(), &QToolButton::click);
            } else if (step == 2) {
                seen << QStringLiteral("logon, %1").arg(logon->DatabaseBox()->currentText());
                step = 3;
                logon->accept();
            }
        } else if (auto* properties = qobject_cast<TDruDBProperties*>(active); properties && step == 1) {
            TPropFrameDatabases* frame = properties->Frame();
            frame->AddAction()->trigger();
            frame->List()->selectRow(0);
            frame->CreateButton()->click();
            seen << QStringLiteral("editor, ") + frame->DatabaseEdit()->text();
            step = 2;
            properties->CloseButton()->click();
        }
    });
    user.start();
    const bool connected = services.Connect(logonUi);
    user.stop();

    EXPECT_TRUE(connected);
    EXPECT_EQ(seen, QStringList({"logon, 0 databases", "still open", "editor, " + databasePath,
                                 "logon, База данни #1"}));
    ASSERT_FALSE(services.NotConnected());
    EXPECT_EQ(services.Connection()->params().database, databasePath);
    // The list was saved with the new entry as the default.
    TDatabaseList saved;
    saved.LoadList(DatabaseListFileName(folder));
    ASSERT_EQ(saved.Count(), 1);
    EXPECT_TRUE(saved.Item(0)->IsDefault());
    EXPECT_EQ(saved.Item(0)->DatabaseName(), databasePath);
    // The main window now runs on that connection, with "Бази данни" enabled.
    EXPECT_TRUE(mainWindow.Action(QStringLiteral("acAdminDBProperties"))->isEnabled());
}
