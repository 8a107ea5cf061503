// TFormMain: the main window "ПП Нолт 2005 - Консолидиране на MS Excel форми":
// the action table from which every window is opened, its four menus and four
// toolbars, the theme choice, the wallpaper and the status bar. The window
// binds actions to openers; the process-wide objects live in TAppContext.
#pragma once

#include <QHash>
#include <QMainWindow>

#include <functional>

class QAction;
class QActionGroup;
class QDialog;
class QMenu;
class QToolBar;

namespace nolt {

struct TAppContext;
class TFormStorage;
class TWindowOpeners;

class TFormMain : public QMainWindow {
    Q_OBJECT
public:
    // The context's mainWindow becomes this window. Actions whose window has
    // no opener in openers are disabled with the hint "Не е налично в тази версия.".
    TFormMain(TAppContext& context, const TWindowOpeners& openers, QWidget* parent = nullptr);
    ~TFormMain() override;

    // An action by its name ("acDivisions", ..., "acExit").
    QAction* Action(const QString& name) const { return m_actions.value(name); }
    QMenu* ThemeMenu() const { return m_themeMenu; }
    QList<QToolBar*> ToolBars() const { return m_toolBars; }

    // Runs "delete all data"; set by the program once a database layer is at
    // hand (the action stays disabled without it).
    void SetDeleteAllData(std::function<void()> handler);
    // The intake settings window "Настройки", which lives from start to exit;
    // the action stays disabled until it exists.
    void SetSettingsWindow(QDialog* window);

    // Applies a style by name to every window and stores the choice.
    void ApplyTheme(const QString& name);
    // The stored theme, applied at start.
    void RestoreTheme();

    // Where other windows may be placed: just below the toolbars.
    int ToolBarsBottom() const;

signals:
    // After the database properties window closed (the list is then saved).
    void DatabaseListEdited();

private:
    void CreateActions();
    void CreateMenus();
    void CreateToolBars();
    void Open(const QString& name);

    TAppContext& m_context;
    const TWindowOpeners& m_openers;
    QHash<QString, QAction*> m_actions;
    QMenu* m_themeMenu = nullptr;
    QActionGroup* m_themes = nullptr;
    QList<QToolBar*> m_toolBars;
    TFormStorage* m_formStorage = nullptr;
    std::function<void()> m_deleteAllData;
};

// The hint of actions whose window this version does not have.
QString NotAvailableHint();

} // namespace nolt
