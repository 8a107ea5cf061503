// The logon dialog, offscreen: what it proposes, the upper-cased user name,
// "Вход" making the chosen entry default, and the disabled editor button.
#include "connection/databaselist.h"
#include "connection/drulogondlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace nolt;

TEST(LogonDialog, ProposesTheDefaultEntryAndUpperCasesTheUserName)
{
    TDatabaseList list;
    TDatabaseItem* first = list.AddItem();
    first->SetName(QStringLiteral("Първа"));
    TDatabaseItem* second = list.AddItem();
    second->SetName(QStringLiteral("Втора"));
    second->SetDatabaseName(QStringLiteral("/db/b.fdb"));
    second->SetUserName(QStringLiteral("ivan"));
    second->SetPassword(QStringLiteral("pw"));
    list.SetDefaultItem(second);

    // No editor callback is given, so the editor button is expected disabled, with its tooltip.
    TDruLogonDlg dialog(list, nullptr);
    EXPECT_EQ(dialog.DatabaseBox()->currentIndex(), 1);
    // The default entry is proposed and its user name shown upper-cased: ivan becomes IVAN.
    EXPECT_EQ(dialog.UserName(), QStringLiteral("IVAN"));
    EXPECT_EQ(dialog.Password(), QStringLiteral("pw"));
    EXPECT_EQ(dialog.PasswordEdit()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(dialog.DatabaseBox()->toolTip(),
              QStringLiteral("Тип връзка: Local\nСървър: \nБаза данни: /db/b.fdb"));
    EXPECT_FALSE(dialog.EditorButton()->isEnabled());
    EXPECT_EQ(dialog.EditorButton()->toolTip(), QStringLiteral("Не е налично в тази версия."));

    dialog.UserNameEdit()->clear();
    QTest::keyClicks(dialog.UserNameEdit(), QStringLiteral("sysdba "));
    // Cyrillic letters arrive as key events carrying their text.
    QKeyEvent cyrillic(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("ив"));
    QApplication::sendEvent(dialog.UserNameEdit(), &cyrillic);
    EXPECT_EQ(dialog.UserName(), QStringLiteral("SYSDBA ИВ"));

    dialog.DatabaseBox()->setCurrentIndex(0);
    EXPECT_EQ(dialog.DatabaseBox()->toolTip(),
              QStringLiteral("Тип връзка: Local\nСървър: \nБаза данни: "));
    // Accepting makes the chosen entry default, and the former default's element is written with
    // default="no".
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(list.DefaultItem(), first);
    EXPECT_STREQ(second->Element().attribute("default").value(), "no");
}

TEST(LogonDialog, EditorButtonRefillsTheBoxAndSavesTheList)
{
    QTemporaryDir dir;
    TDatabaseList list;
    list.SetFileName(dir.filePath(QStringLiteral("nolt2005.xml")));
    // Passing an editor callback enables the button; this one adds an entry and makes it default.
    TDruLogonDlg dialog(list, [&list] {
        TDatabaseItem* added = list.AddItem();
        added->SetName(QStringLiteral("Нова"));
        list.SetDefaultItem(added);
    });
    EXPECT_EQ(dialog.DatabaseBox()->count(), 0);
    ASSERT_TRUE(dialog.EditorButton()->isEnabled());
    dialog.EditorButton()->click();
    // After the editor runs, the box is refilled and shows the new default.
    EXPECT_EQ(dialog.DatabaseBox()->currentText(), QStringLiteral("Нова"));
    TDatabaseList saved;
    // Reloading the file shows the list was saved after the editor returned.
    saved.LoadList(list.FileName());
    EXPECT_EQ(saved.Count(), 1);
}
