// main() of the window tests: offscreen QApplication plus the message-box
// watchdog of widgettest.h.
#include "widgettest.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <exception>

namespace nolt::test {

// The function-local static gives one list for the whole run, filled by the watchdog in main and
// read by the tests.
QStringList& MessageBoxTexts()
{
    static QStringList texts;
    return texts;
}

void SaveScreenshot(QWidget& window, const QString& name)
{
    // Without NOLT_SCREENSHOT_DIR nothing is saved.
    const QString dir = qEnvironmentVariable("NOLT_SCREENSHOT_DIR");
    if (dir.isEmpty())
        return;
    // Pending events are handled first, so the grab shows the window after its queued updates.
    QApplication::processEvents();
    window.grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

void WhenModalShown(std::function<void(QWidget*)> action)
{
    // A heap timer polls every 10 ms until a modal widget other than a message box is active, then
    // stops and schedules its own deletion.
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        QWidget* modal = QApplication::activeModalWidget();
        // Message boxes are left to the watchdog in main.
        if (!modal || qobject_cast<QMessageBox*>(modal))
            return;
        // Stopping before the action keeps it to one call, even if the action opens an event loop
        // that lets the timer fire again.
        timer->stop();
        timer->deleteLater();
        // An exception must not cross Qt's event loop: record it as a failure.
        try {
            action(modal);
        } catch (const std::exception& e) {
            ADD_FAILURE() << "exception in a modal window: " << e.what();
            // Closing the modal ends its loop, so the test continues instead of waiting.
            modal->close();
        }
    });
    timer->start();
}

} // namespace nolt::test

int main(int argc, char** argv)
{
    // This must be set before QApplication is built. An explicit QT_QPA_PLATFORM from the
    // environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTimer watchdog;
    // Every 20 ms, the text of each visible top-level message box is recorded and the box is ended
    // with done(QMessageBox::Ok).
    QObject::connect(&watchdog, &QTimer::timeout, [] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                nolt::test::MessageBoxTexts() << box->text();
                box->done(QMessageBox::Ok);
            }
        }
    });
    watchdog.start(20);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
