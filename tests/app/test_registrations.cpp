// The main window with the program's own window registrations: every action
// whose window exists is enabled, every other one is disabled with the hint.
// A subsystem that registers a new window adds its action to kWindows.
#include "app/formmain.h"
#include "app/windowopeners.h"
#include "ui/appcontext.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>

using namespace nolt;

namespace {

const QStringList kWindows = {
    QStringLiteral("acDivisions"),    QStringLiteral("acPeriod"),         QStringLiteral("acCheckReport"),
    QStringLiteral("acCreateReport"), QStringLiteral("acRep_Sheet_vid_col_data"),
    QStringLiteral("acInputValues"),  QStringLiteral("acPredali"),        QStringLiteral("acAdminDBProperties"),
    QStringLiteral("acObedinenie"),   QStringLiteral("acOLAPDAta"),       QStringLiteral("acOLAPTables"),
    QStringLiteral("acTable"),        QStringLiteral("acParallelCol"),    QStringLiteral("acAutoTrans"),
};
// Actions the main window itself handles.
const QStringList kBuiltIn = {QStringLiteral("acExit"), QStringLiteral("acAbout"), QStringLiteral("acSettings"),
                              QStringLiteral("acDeleteAllData")};

TEST(Registrations, EveryBuiltWindowIsReachableAndNothingElse)
{
    TWindowOpeners openers;
    RegisterWindowOpeners(openers);
    TAppContext context;
    TFormMain window(context, openers);

    for (const QString& name : kWindows) {
        EXPECT_TRUE(openers.Contains(name)) << name.toStdString();
        ASSERT_NE(window.Action(name), nullptr) << name.toStdString();
        EXPECT_TRUE(window.Action(name)->isEnabled()) << name.toStdString();
    }
    // Every action of the menus: a registered one is enabled, any other
    // (outside the main window's own) says in its tip that it is not
    // available yet.
    int checked = 0;
    for (QAction* top : window.menuBar()->actions()) {
        if (!top->menu())
            continue;
        for (QAction* action : top->menu()->actions()) {
            const QString name = action->objectName();
            if (action->isSeparator() || name.isEmpty() || kBuiltIn.contains(name))
                continue;
            ++checked;
            EXPECT_EQ(action->isEnabled(), openers.Contains(name)) << name.toStdString();
            if (!openers.Contains(name)) {
                EXPECT_TRUE(action->toolTip().endsWith(NotAvailableHint())) << name.toStdString();
            }
        }
    }
    EXPECT_GT(checked, kWindows.size());
}

} // namespace
