/*
 * Builds the main window from two static tables. kActionTable yields one named QAction per row.
 * kMenus lays those actions out twice, as menu-bar menus and as toolbars. CreateActions must run
 * before CreateMenus and CreateToolBars, because both look actions up by name and use the theme
 * menu it creates. A few actions run handlers held by the window; every other action calls Open,
 * which runs the opener registered under its name, or is disabled with a hint if none is
 * registered. The chosen style is written to the context's storage under the same "FormMain\"
 * prefix that is handed to TFormStorage.
 */
#include "app/formmain.h"

#include "app/artwork.h"
#include "app/formabout.h"
#include "app/windowopeners.h"
#include "appcore/settingsstorage.h"
#include "connection/databaselist.h"
#include "ui/appcontext.h"
#include "ui/errorbox.h"
#include "ui/formstorage.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QStyleFactory>
#include <QToolBar>
#include <QToolButton>

namespace nolt {

namespace {

// Prefix shared by the TFormStorage attachment and the stored theme entry, so both land under one
// storage path.
const char* const kFormPath = "FormMain\\";
const char* const kThemeKey = "Theme";

// The name is at once the action's object name, its key in m_actions and its key in the opener
// registry. The category goes into the action's "category" property, an empty shortcut means none,
// and SP_CustomBase marks a row with no style icon.
struct ActionRow {
    const char* name;
    const char* category;
    const char* caption;
    const char* shortcut;
    QStyle::StandardPixmap icon;
};

// The action table: every function of the program, in menu order.
const ActionRow kActionTable[] = {
    {"acDivisions", "Номенклатури", "Поделения", "", QStyle::SP_DirHomeIcon},
    {"acPeriod", "Номенклатури", "Периоди", "", QStyle::SP_FileDialogListView},
    {"acCheckReport", "Номенклатури", "Проверка на отчети", "", QStyle::SP_DialogApplyButton},
    {"acInputValues", "Отчети", "Добавяне на данни", "Ctrl+N", QStyle::SP_FileDialogNewFolder},
    {"acDeleteAllData", "Отчети", "Изтриване на всички данни", "", QStyle::SP_TrashIcon},
    {"acCreateReport", "Отчети", "Нов отчет", "", QStyle::SP_FileIcon},
    {"acRep_Sheet_vid_col_data", "Отчети", "Настройки на отчетите", "", QStyle::SP_FileDialogDetailedView},
    {"acTransponiraneSettings", "Отчети", "Транспониране", "", QStyle::SP_BrowserReload},
    {"acTable", "Отчети", "Таблици", "Ctrl+T", QStyle::SP_FileDialogContentsView},
    {"acNavigateExcel", "Отчети", "Navigate Excel", "", QStyle::SP_ArrowRight},
    {"acPredali", "Справки", "Предали отчет", "", QStyle::SP_DialogYesButton},
    {"acObedinenie", "Справки", "Обединение", "", QStyle::SP_FileDialogToParent},
    {"acParallelCol", "Справки", "Справка по колона", "", QStyle::SP_ToolBarVerticalExtensionButton},
    {"acTransponiraneSpr", "Справки", "Транспониране", "", QStyle::SP_BrowserReload},
    {"acAutoTrans", "Справки", "Автоматично транспониране", "", QStyle::SP_MediaSeekForward},
    {"acOLAPDAta", "Справки", "OLAP справки по Данни ", "", QStyle::SP_ComputerIcon},
    {"acOLAPTables", "Справки", "OLAP справки по Таблици", "", QStyle::SP_DriveNetIcon},
    {"acAdminDBProperties", "Административни", "Бази данни", "", QStyle::SP_DriveHDIcon},
    {"acSettings", "Административни", "Настройки", "", QStyle::SP_FileDialogInfoView},
    {"acAbout", "Административни", "За програмата", "", QStyle::SP_MessageBoxInformation},
    // No icon: the menu bar would show the icon in place of the caption.
    {"acExit", "Изход", "Изход", "", QStyle::SP_CustomBase},
};

// Menu and toolbar contents; "-" is a separator, "Тема" the theme submenu.
struct MenuRow {
    const char* caption;
    // Every item other than "-" and "Тема" must be a name from kActionTable, because it is
    // resolved through Action().
    std::initializer_list<const char*> items;
};

// The same rows, in the same order, drive both CreateMenus and CreateToolBars, so a change here
// changes a menu and its toolbar together.
const MenuRow kMenus[] = {
    {"Номенклатури", {"acDivisions", "acPeriod", "acCheckReport"}},
    {"Отчети", {"acInputValues", "acDeleteAllData", "-", "acCreateReport",
                "acRep_Sheet_vid_col_data", "acTransponiraneSettings", "-", "acTable", "-",
                "acNavigateExcel"}},
    {"Справки", {"acPredali", "acObedinenie", "acParallelCol", "-", "acTransponiraneSpr",
                 "acAutoTrans", "acOLAPDAta", "acOLAPTables"}},
    {"Административни", {"acAdminDBProperties", "acSettings", "Тема", "-", "acAbout"}},
};

// The client area: the wallpaper over the whole window.
class Wallpaper : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // Repaints the whole widget rect rather than only the event's region.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        PaintWallpaper(painter, rect());
    }
};

} // namespace

QString NotAvailableHint()
{
    return QStringLiteral("Не е налично в тази версия.");
}

namespace {

// Toolbar items show icons only: the tip names the item, and an item not
// available yet says so under its name.
QString ActionTip(const QAction* action, bool available)
{
    // Trimming drops trailing spaces such as the one in "OLAP справки по Данни ". An unavailable
    // item then gets a tip like "Периоди" followed by a line break and the hint.
    const QString caption = action->text().trimmed();
    return available ? caption : caption + QLatin1Char('\n') + NotAvailableHint();
}

} // namespace

// Order matters: the context learns of this window first, actions exist before menus and toolbars
// look them up, and form storage is attached last, once the toolbars carry their object names.
TFormMain::TFormMain(TAppContext& context, const TWindowOpeners& openers, QWidget* parent)
    : QMainWindow(parent)
    , m_context(context)
    , m_openers(openers)
{
    // Set before anything else, so the openers run later from this window find it as c.mainWindow.
    m_context.mainWindow = this;
    setObjectName(QStringLiteral("FormMain"));
    setWindowTitle(QStringLiteral("ПП Нолт 2005 - Консолидиране на MS Excel форми"));
    setWindowIcon(QIcon(LogoPixmap(64)));
    resize(1020, 564);
    // Centres the window on the primary screen; with no screen it keeps Qt's default position.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    setCentralWidget(new Wallpaper(this));
    // statusBar() creates the bar on first call, so status tips such as the unavailable hint have
    // a place to appear.
    statusBar();

    CreateActions();
    CreateMenus();
    CreateToolBars();
    m_formStorage = TFormStorage::Attach(this, m_context.storage, QString::fromLatin1(kFormPath));
}

TFormMain::~TFormMain()
{
    // Clears the pointer only if it still names this window, so another window registered there
    // meanwhile is left alone.
    if (m_context.mainWindow == this)
        m_context.mainWindow = nullptr;
}

void TFormMain::CreateActions()
{
    for (const ActionRow& row : kActionTable) {
        const QString name = QString::fromUtf8(row.name);
        auto* action = new QAction(QString::fromUtf8(row.caption), this);
        // acCreateReport gets its own artwork icon instead of the table's entry.
        if (name == QLatin1String("acCreateReport"))
            action->setIcon(NewReportIcon()); // the style's blank page reads as disabled
        else if (row.icon != QStyle::SP_CustomBase)
            action->setIcon(style()->standardIcon(row.icon));
        // Every action starts out with the plain "available" tip; the loops below and the two
        // setters rewrite the tip of those that end up disabled.
        action->setToolTip(ActionTip(action, true));
        action->setObjectName(name);
        action->setProperty("category", QString::fromUtf8(row.category));
        // An empty shortcut string means the action has no key binding.
        if (*row.shortcut)
            action->setShortcut(QKeySequence(QString::fromUtf8(row.shortcut)));
        // A duplicate name would replace the earlier action in the hash. Both "Транспониране" rows
        // are kept because their names differ, even though their captions match.
        m_actions.insert(name, action);
    }

    // Actions the main window runs itself.
    connect(Action(QStringLiteral("acExit")), &QAction::triggered, this, &QWidget::close);
    connect(Action(QStringLiteral("acAbout")), &QAction::triggered, this, [this] {
        auto* about = new TFormAbout(this);
        about->exec();
    });
    // Reuses the one settings dialog the program keeps. The action is disabled while none is set,
    // and the check also covers a null window.
    connect(Action(QStringLiteral("acSettings")), &QAction::triggered, this, [this] {
        if (m_context.settingsWindow)
            m_context.settingsWindow->exec();
    });
    connect(Action(QStringLiteral("acDeleteAllData")), &QAction::triggered, this, [this] {
        if (m_deleteAllData)
            m_deleteAllData();
    });

    // Every other action opens its window through the registry.
    const QStringList builtIn = {QStringLiteral("acExit"), QStringLiteral("acAbout"),
                                 QStringLiteral("acSettings"), QStringLiteral("acDeleteAllData")};
    // QHash order is arbitrary, which is harmless here because each action is wired or disabled on
    // its own.
    for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it) {
        if (builtIn.contains(it.key()))
            continue;
        QAction* action = it.value();
        const QString name = it.key();
        // Unregistered actions are disabled rather than hidden, so the menus keep the same layout
        // in every build.
        if (m_openers.Contains(name)) {
            connect(action, &QAction::triggered, this, [this, name] { Open(name); });
        } else {
            action->setEnabled(false);
            action->setToolTip(ActionTip(action, false));
            action->setStatusTip(NotAvailableHint());
        }
    }
    // Its status tip always reads "Бази данни", overriding the unavailable hint set above. Its
    // tooltip is changed only when an opener exists, so the disabled tip stays otherwise.
    Action(QStringLiteral("acAdminDBProperties"))->setStatusTip(QStringLiteral("Бази данни"));
    if (m_openers.Contains(QStringLiteral("acAdminDBProperties")))
        Action(QStringLiteral("acAdminDBProperties"))->setToolTip(QStringLiteral("Бази данни"));
    // Re-applies the enabled state of both built-in actions. Settings follows whatever window the
    // context already holds; delete-all stays disabled until the program supplies a handler.
    SetSettingsWindow(m_context.settingsWindow);
    SetDeleteAllData(nullptr);
    // The navigation window is reached only through its hidden entry.
    Action(QStringLiteral("acNavigateExcel"))->setVisible(false);

    m_themeMenu = new QMenu(QStringLiteral("Тема"), this);
    m_themeMenu->setObjectName(QStringLiteral("ThemeMenu"));
    m_themes = new QActionGroup(this);
    m_themes->setExclusive(true);
    // One checkable entry per style the platform offers, in an exclusive group so at most one is
    // checked. The current style is matched without regard to case, because its name and the
    // factory key may differ only in case.
    for (const QString& key : QStyleFactory::keys()) {
        QAction* theme = m_themeMenu->addAction(key);
        theme->setCheckable(true);
        theme->setData(key);
        m_themes->addAction(theme);
        if (QApplication::style()->name().compare(key, Qt::CaseInsensitive) == 0)
            theme->setChecked(true);
    }
    // Each entry's data holds the factory key, so the group hands that exact key to ApplyTheme.
    connect(m_themes, &QActionGroup::triggered, this,
            [this](QAction* theme) { ApplyTheme(theme->data().toString()); });
}

void TFormMain::SetDeleteAllData(std::function<void()> handler)
{
    m_deleteAllData = std::move(handler);
    QAction* action = Action(QStringLiteral("acDeleteAllData"));
    // An empty handler, such as nullptr, disables the action and switches its tip to the
    // unavailable form.
    action->setEnabled(bool(m_deleteAllData));
    action->setToolTip(ActionTip(action, bool(m_deleteAllData)));
}

void TFormMain::SetSettingsWindow(QDialog* window)
{
    // Also stored in the context, so the acSettings handler reads it from there.
    m_context.settingsWindow = window;
    QAction* action = Action(QStringLiteral("acSettings"));
    action->setEnabled(window != nullptr);
    action->setToolTip(ActionTip(action, window != nullptr));
}

void TFormMain::CreateMenus()
{
    QMenuBar* bar = menuBar();
    for (const MenuRow& row : kMenus) {
        QMenu* menu = bar->addMenu(QString::fromUtf8(row.caption));
        // Without this, menus would not show the tooltips that carry the unavailable hint.
        menu->setToolTipsVisible(true);
        for (const char* item : row.items) {
            const QString name = QString::fromUtf8(item);
            if (name == QLatin1String("-"))
                menu->addSeparator();
            else if (name == QStringLiteral("Тема"))
                menu->addMenu(m_themeMenu);
            else
                menu->addAction(Action(name));
        }
    }
    bar->addSeparator();
    // Exit sits directly on the menu bar as a plain action, which is why its table row has no
    // icon.
    bar->addAction(Action(QStringLiteral("acExit")));
}

void TFormMain::CreateToolBars()
{
    for (const MenuRow& row : kMenus) {
        const QString caption = QString::fromUtf8(row.caption);
        // Two toolbars a row, so the dock shows every item at the designed width.
        if (m_toolBars.size() == 2)
            addToolBarBreak(Qt::TopToolBarArea);
        QToolBar* toolBar = addToolBar(caption);
        // Names are "tb1" to "tb4", counted before this bar is appended.
        toolBar->setObjectName(QStringLiteral("tb") + QString::number(m_toolBars.size() + 1));
        toolBar->setMovable(true);
        toolBar->setFloatable(false);
        toolBar->setAllowedAreas(Qt::TopToolBarArea);
        toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
        // The bold category label gives the icon-only bar a visible title.
        auto* label = new QLabel(caption + QLatin1Char(' '), toolBar);
        label->setStyleSheet(QStringLiteral("font-weight: bold; padding-left: 4px;"));
        toolBar->addWidget(label);
        // Remembers the most recent separator, so a hidden item that follows it can take the
        // separator with it.
        QAction* separatorBeforeHidden = nullptr;
        for (const char* item : row.items) {
            const QString name = QString::fromUtf8(item);
            if (name == QLatin1String("-")) {
                separatorBeforeHidden = toolBar->addSeparator();
            } else if (name == QStringLiteral("Тема")) {
                auto* button = new QToolButton(toolBar);
                button->setText(QStringLiteral("Тема"));
                button->setIcon(style()->standardIcon(QStyle::SP_DesktopIcon));
                button->setToolTip(QStringLiteral("Тема"));
                button->setMenu(m_themeMenu);
                // InstantPopup opens the theme menu on any click, since the button has no action
                // of its own.
                button->setPopupMode(QToolButton::InstantPopup);
                toolBar->addWidget(button);
            } else {
                QAction* action = Action(name);
                toolBar->addAction(action);
                // A separator left in front of a hidden item would end the bar.
                if (!action->isVisible() && separatorBeforeHidden)
                    separatorBeforeHidden->setVisible(false);
            }
        }
        m_toolBars << toolBar;
    }
}

void TFormMain::Open(const QString& name)
{
    const WindowOpener opener = m_openers.Find(name);
    // An action with no registered opener does nothing here.
    if (!opener)
        return;
    // Errors from the window, or from saving the list, are shown in a box instead of escaping into
    // Qt's event loop.
    try {
        opener(m_context);
        // After the database list editor closes, the list is saved and listeners are told. If the
        // context has no list, both steps are skipped.
        if (name == QLatin1String("acAdminDBProperties") && m_context.databaseList) {
            m_context.databaseList->SaveList();
            emit DatabaseListEdited();
        }
    } catch (const std::exception& e) {
        ShowErrorBox(this, e);
    }
}

void TFormMain::ApplyTheme(const QString& name)
{
    // Names the style factory does not know, compared without regard to case, are ignored: nothing
    // is applied, checked or stored.
    if (!QStyleFactory::keys().contains(name, Qt::CaseInsensitive))
        return;
    QApplication::setStyle(name);
    for (QAction* theme : m_themes->actions())
        theme->setChecked(theme->data().toString().compare(name, Qt::CaseInsensitive) == 0);
    // The name is stored as given, so a restored theme is written back unchanged.
    if (m_context.storage)
        m_context.storage->WriteString(StoragePath(QString::fromLatin1(kFormPath),
                                                   QString::fromLatin1(kThemeKey)), name);
}

void TFormMain::RestoreTheme()
{
    if (!m_context.storage)
        return;
    const QString name = m_context.storage->ReadString(
        StoragePath(QString::fromLatin1(kFormPath), QString::fromLatin1(kThemeKey)));
    // An empty read means no stored choice, and the current style is kept.
    if (!name.isEmpty())
        ApplyTheme(name);
}

int TFormMain::ToolBarsBottom() const
{
    // All geometries are in this window's coordinates. QRect::bottom() is the last row, so adding
    // 1 gives the first free row: a bar ending at y 80 yields 81.
    int bottom = menuBar()->geometry().bottom();
    for (const QToolBar* toolBar : m_toolBars)
        bottom = qMax(bottom, toolBar->geometry().bottom());
    return bottom + 1;
}

} // namespace nolt
