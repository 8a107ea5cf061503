// Support for window tests: a QApplication on the offscreen platform, and a
// watchdog that closes any message box a test runs into (so a failure shows
// up as a recorded text, not as a test that hangs in a modal loop).
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace nolt::test {

// Texts of the message boxes closed by the watchdog, oldest first.
QStringList& MessageBoxTexts();

// Runs action once the next modal dialog is shown (from inside its event loop).
void WhenModalShown(std::function<void(QWidget*)> action);

// With NOLT_SCREENSHOT_DIR set, saves the window as <name>.png there, so a
// window can be looked at as the test left it.
void SaveScreenshot(QWidget& window, const QString& name);

} // namespace nolt::test
