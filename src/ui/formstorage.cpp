/*
 * Keeps a window's placement through an event-filter object parented to the window, so it is
 * deleted with it. Placement is restored once, on the first Show, and saved on each
 * non-spontaneous Hide after that. Keys are built with StoragePath from m_path and the names Left,
 * Top, Width, Height and WindowState.
 */
#include "ui/formstorage.h"

#include "appcore/settingsstorage.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace nolt {

namespace {

const char* const kLeft = "Left";
const char* const kTop = "Top";
const char* const kWidth = "Width";
const char* const kHeight = "Height";
const char* const kState = "WindowState";

// Checks the available area of each screen, not the full area.
bool OnSomeScreen(const QRect& rect)
{
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (screen->availableGeometry().intersects(rect))
            return true;
    }
    return false;
}

} // namespace

TFormStorage* TFormStorage::Attach(QWidget* window, TSettingsStorage* storage, const QString& path)
{
    return new TFormStorage(window, storage, path);
}

TFormStorage::TFormStorage(QWidget* window, TSettingsStorage* storage, const QString& path)
    : QObject(window)
    , m_window(window)
    , m_storage(storage)
    , m_path(path)
{
    window->installEventFilter(this);
}

QString TFormStorage::FormPath(const QWidget* window)
{
    return window->objectName() + QLatin1Char('\\');
}

void TFormStorage::RestorePlacement()
{
    // The Width key is taken as the sign that a placement was saved. Without it the designed
    // geometry stays. Any other missing key falls back to the designed value.
    if (!m_storage || !m_storage->Contains(StoragePath(m_path, QString::fromLatin1(kWidth))))
        return;
    const QRect designed = m_window->geometry();
    const QRect stored(m_storage->ReadInteger(StoragePath(m_path, QString::fromLatin1(kLeft)), designed.x()),
                       m_storage->ReadInteger(StoragePath(m_path, QString::fromLatin1(kTop)), designed.y()),
                       m_storage->ReadInteger(StoragePath(m_path, QString::fromLatin1(kWidth)), designed.width()),
                       m_storage->ReadInteger(StoragePath(m_path, QString::fromLatin1(kHeight)), designed.height()));
    // A placement on a screen that is gone (or nonsense) keeps the designed one.
    if (stored.width() > 0 && stored.height() > 0 && OnSomeScreen(stored))
        m_window->setGeometry(stored);
    const QString state = m_storage->ReadString(StoragePath(m_path, QString::fromLatin1(kState)));
    // The state is added to the current flags. "Normal" or any other text leaves the window state
    // as it is.
    if (state == QLatin1String("Maximized"))
        m_window->setWindowState(m_window->windowState() | Qt::WindowMaximized);
    else if (state == QLatin1String("Minimized"))
        m_window->setWindowState(m_window->windowState() | Qt::WindowMinimized);
}

void TFormStorage::SavePlacement()
{
    if (!m_storage)
        return;
    const Qt::WindowStates states = m_window->windowState();
    QString state = QStringLiteral("Normal");
    if (states & Qt::WindowMinimized)
        state = QStringLiteral("Minimized");
    else if (states & Qt::WindowMaximized)
        state = QStringLiteral("Maximized");
    // The normal placement is kept, so a maximised window comes back to it.
    const QRect normal = (states & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen))
        ? m_window->normalGeometry()
        : m_window->geometry();
    m_storage->WriteString(StoragePath(m_path, QString::fromLatin1(kState)), state);
    // An invalid rectangle leaves the previous Left, Top, Width and Height keys in place, while
    // the state is still written.
    if (normal.isValid()) {
        m_storage->WriteInteger(StoragePath(m_path, QString::fromLatin1(kLeft)), normal.x());
        m_storage->WriteInteger(StoragePath(m_path, QString::fromLatin1(kTop)), normal.y());
        m_storage->WriteInteger(StoragePath(m_path, QString::fromLatin1(kWidth)), normal.width());
        m_storage->WriteInteger(StoragePath(m_path, QString::fromLatin1(kHeight)), normal.height());
    }
}

bool TFormStorage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window) {
        if (event->type() == QEvent::Show && !m_restored) {
            // The flag is set before restoring, so a Show that arrives during RestorePlacement
            // cannot restore again.
            m_restored = true;
            RestorePlacement();
        } else if (event->type() == QEvent::Hide && !event->spontaneous() && m_restored) {
            SavePlacement();
        }
    }
    // Never consumes the event, so the window still gets every event.
    return QObject::eventFilter(watched, event);
}

} // namespace nolt
