// The main window's menus, toolbars and actions, offscreen: captions and order
// as the action table gives them, shortcuts, and actions without a window
// disabled until an opener is registered.
#include "app/formmain.h"
#include "app/windowopeners.h"
#include "appcore/settingsstorage.h"
#include "ui/appcontext.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>

using namespace nolt;

namespace {

// A menu's entries as text: captions, "-" for separators, hidden entries in
// brackets.
QStringList Entries(const QList<QAction*>& actions)
{
    QStringList entries;
    for (QAction* action : actions) {
        // The separator test comes first, so a hidden separator is still listed as "-" rather than
        // in brackets.
        if (action->isSeparator())
            entries << QStringLiteral("-");
        else if (!action->isVisible())
            entries << QLatin1Char('[') + action->text() + QLatin1Char(']');
        else
            entries << action->text();
    }
    return entries;
}

} // namespace

TEST(MainWindow, MenusCarryTheActionTableInOrder)
{
    TAppContext context;
    TWindowOpeners openers;
    // The openers are empty, so any action that needs an opener starts disabled here.
    TFormMain window(context, openers);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("ПП Нолт 2005 - Консолидиране на MS Excel форми"));
    EXPECT_EQ(window.size(), QSize(1020, 564));
    // Constructing the main window records it in the context it was given.
    EXPECT_EQ(context.mainWindow, &window);

    // The last entry is a plain action after a separator, not a menu, so only the first four
    // entries are opened as menus below.
    const QList<QAction*> bar = window.menuBar()->actions();
    EXPECT_EQ(Entries(bar),
              QStringList({"Номенклатури", "Отчети", "Справки", "Административни", "-", "Изход"}));

    // Bracketed entries are hidden actions, and the trailing space in one OLAP caption is part of
    // the expected text.
    const QStringList expected[] = {
        {"Поделения", "Периоди", "Проверка на отчети"},
        {"Добавяне на данни", "Изтриване на всички данни", "-", "Нов отчет",
         "Настройки на отчетите", "Транспониране", "-", "Таблици", "-", "[Navigate Excel]"},
        {"Предали отчет", "Обединение", "Справка по колона", "-", "Транспониране",
         "Автоматично транспониране", "OLAP справки по Данни ", "OLAP справки по Таблици"},
        {"Бази данни", "Настройки", "Тема", "-", "За програмата"},
    };
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(bar[i]->menu());
        EXPECT_EQ(Entries(bar[i]->menu()->actions()), expected[i]) << i;
    }
    // The theme menu already has entries as soon as the window is built.
    EXPECT_FALSE(window.ThemeMenu()->actions().isEmpty());

    // One toolbar per menu: its caption label, then the same items.
    ASSERT_EQ(window.ToolBars().size(), 4);
    for (int i = 0; i < 4; ++i) {
        const QList<QAction*> items = window.ToolBars()[i]->actions();
        // Each toolbar begins with a widget action whose widget is a QLabel carrying the caption
        // of the menu at the same position.
        auto* label = qobject_cast<QLabel*>(window.ToolBars()[i]->widgetForAction(items.first()));
        ASSERT_TRUE(label);
        EXPECT_EQ(label->text().trimmed(), bar[i]->text());
        QStringList rest = Entries(items.mid(1));
        rest.replaceInStrings(QStringLiteral(""), QStringLiteral("Тема")); // the theme button
        // Only the number of toolbar items after the label is compared with the menu's entries,
        // not their captions.
        EXPECT_EQ(rest.size(), expected[i].size()) << i;
    }

    // Shortcuts are set per action, and acDivisions shows that an action can have none.
    EXPECT_EQ(window.Action("acInputValues")->shortcut(), QKeySequence(QStringLiteral("Ctrl+N")));
    EXPECT_EQ(window.Action("acTable")->shortcut(), QKeySequence(QStringLiteral("Ctrl+T")));
    EXPECT_TRUE(window.Action("acDivisions")->shortcut().isEmpty());
}

TEST(MainWindow, ActionsWithoutAWindowAreDisabledUntilRegistered)
{
    TAppContext context;
    TWindowOpeners openers;
    int opened = 0;
    // The opener receives the same context the window was built with, and counts its calls.
    openers.Register(QStringLiteral("acPeriod"), [&](TAppContext& c) {
        EXPECT_EQ(&c, &context);
        ++opened;
    });
    TFormMain window(context, openers);

    // None of these names has an opener here, so each is disabled. Its tip is the trimmed caption,
    // a line break and the not-available text.
    for (const char* name : {"acDivisions", "acInputValues", "acOLAPDAta", "acAdminDBProperties",
                             "acDeleteAllData", "acSettings"}) {
        EXPECT_FALSE(window.Action(name)->isEnabled()) << name;
        EXPECT_EQ(window.Action(name)->toolTip(),
                  window.Action(name)->text().trimmed() + QStringLiteral("\nНе е налично в тази версия."));
    }
    EXPECT_TRUE(window.Action("acPeriod")->isEnabled());
    // Triggering the enabled action calls the registered opener exactly once.
    window.Action("acPeriod")->trigger();
    EXPECT_EQ(opened, 1);
    // About and Exit are enabled without any opener.
    EXPECT_TRUE(window.Action("acAbout")->isEnabled());
    EXPECT_TRUE(window.Action("acExit")->isEnabled());

    // Giving the window a delete handler enables acDeleteAllData and drops the not-available line
    // from its tip.
    window.SetDeleteAllData([] {});
    EXPECT_TRUE(window.Action("acDeleteAllData")->isEnabled());
    EXPECT_EQ(window.Action("acDeleteAllData")->toolTip(), "Изтриване на всички данни");

    // Every toolbar item is named in its tip (the toolbars show icons only).
    int buttons = 0;
    // Every QToolButton below the window is visited. Buttons without a default action are skipped
    // and not counted.
    for (const QToolButton* button : window.findChildren<QToolButton*>()) {
        if (QAction* action = button->defaultAction()) {
            ++buttons;
            EXPECT_TRUE(button->toolTip().startsWith(action->text().trimmed()))
                << action->objectName().toStdString();
        }
    }
    // Requiring more than ten counted buttons keeps the loop from passing while seeing no toolbar
    // items.
    EXPECT_GT(buttons, 10);
}

TEST(MainWindow, ChosenThemeIsStoredAndRestored)
{
    TSettingsStorage storage;
    TAppContext context;
    // With a storage in the context, the window has somewhere to write the chosen theme.
    context.storage = &storage;
    TWindowOpeners openers;
    {
        TFormMain window(context, openers);
        // The theme is in the storage under "FormMain\\Theme" once the window is destroyed at the
        // closing brace.
        window.ApplyTheme(QStringLiteral("Fusion"));
    }
    EXPECT_EQ(storage.ReadString(QStringLiteral("FormMain\\Theme")), QStringLiteral("Fusion"));
    // Switching to another style first makes the restore visible in the application style.
    QApplication::setStyle(QStringLiteral("Windows"));
    TFormMain window(context, openers);
    window.RestoreTheme();
    // Compared in lower case so the check does not depend on the letter case of the style's name.
    EXPECT_EQ(QApplication::style()->name().toLower(), QStringLiteral("fusion"));
}
