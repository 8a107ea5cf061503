// TWindowOpeners: which main-window actions have a window to open. Each action
// is named as in the action table ("acDivisions", "acInputValues", ...); an
// action without a registered opener stays disabled in the main window.
#pragma once

#include <QHash>
#include <QString>

#include <functional>

namespace nolt {

struct TAppContext;

// Creates the action's window, shows it modally and frees it when it closes.
using WindowOpener = std::function<void(TAppContext& context)>;

class TWindowOpeners {
public:
    void Register(const QString& actionName, WindowOpener opener);
    // An empty function when the action has no window yet.
    WindowOpener Find(const QString& actionName) const;
    bool Contains(const QString& actionName) const { return m_openers.contains(actionName); }

private:
    QHash<QString, WindowOpener> m_openers;
};

// The program's windows, one registration per line (windowopenerlist.cpp).
void RegisterWindowOpeners(TWindowOpeners& openers);

} // namespace nolt
