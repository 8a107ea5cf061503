/*
 * Carries out a long run's feedback through dialogs. Messages and questions are message boxes
 * parented to the window. A progress bar name either moves a bound QProgressBar or gets its own
 * QProgressDialog, created on first use and kept in m_windows by name. Nested TRun scopes share
 * the counter m_runs: only the outermost one resets the stop flag and bars, sets the busy cursor,
 * and at its end deletes the progress windows. Each dialog that waits for the user is wrapped in a
 * TDialogPause, which hides the visible progress windows and lifts the cursor, then puts both back
 * when it goes out of scope.
 */
#include "ui/dialogfeedback.h"

#include "ui/forminfo.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QProgressBar>
#include <QProgressDialog>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace nolt {

class TDialogFeedback::TDialogPause {
public:
    // Only windows visible right now are hidden and remembered, so the destructor reshows exactly
    // those. The cursor is restored only while a run holds the override, which keeps Qt's
    // override-cursor stack balanced.
    explicit TDialogPause(TDialogFeedback& feedback) : m_feedback(feedback)
    {
        for (QProgressDialog* window : std::as_const(m_feedback.m_windows)) {
            if (window->isVisible()) {
                window->hide();
                m_hidden.append(window);
            }
        }
        if (m_feedback.m_runs > 0)
            QApplication::restoreOverrideCursor();
    }
    // Undoes the constructor in reverse order: the busy cursor comes back first, then the hidden
    // windows.
    ~TDialogPause()
    {
        if (m_feedback.m_runs > 0)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        for (QProgressDialog* window : std::as_const(m_hidden)) {
            // A remembered window that was taken out of m_windows and deleted while the dialog
            // waited is skipped, because its pointer no longer belongs to the map.
            if (m_feedback.m_windows.values().contains(window))
                window->show();
        }
    }

private:
    TDialogFeedback& m_feedback;
    QList<QProgressDialog*> m_hidden;
};

TDialogFeedback::TDialogFeedback(QWidget* window) : m_window(window) {}

TDialogFeedback::~TDialogFeedback()
{
    // Deletes any progress windows that no ending run has closed.
    qDeleteAll(m_windows);
}

void TDialogFeedback::SetMessageTitle(const QString& title)
{
    m_title = title;
    m_ownTitle = true;
}

QString TDialogFeedback::MessageTitle() const
{
    // With no SetMessageTitle call and the window still alive, the title follows the window's
    // current title. After SetMessageTitle("") the boxes get an empty title, because m_ownTitle is
    // then true.
    if (m_ownTitle || !m_window)
        return m_title;
    return m_window->windowTitle();
}

void TDialogFeedback::BindProgress(const QString& bar, QProgressBar* widget)
{
    m_bars.insert(bar, widget);
}

TDialogFeedback::TRun::TRun(TDialogFeedback& feedback) : m_feedback(feedback)
{
    // The post-increment tests the old count. At 0 the test is false, so the first run resets; at
    // 1 or more, nested runs only count.
    if (m_feedback.m_runs++ > 0)
        return;
    m_feedback.m_stop = false;
    for (const QPointer<QProgressBar>& bar : std::as_const(m_feedback.m_bars)) {
        if (bar)
            bar->setValue(0);
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

TDialogFeedback::TRun::~TRun()
{
    // The pre-decrement tests the new count. Windows are deleted and the cursor restored only when
    // the last run ends, which matches the single setOverrideCursor in the outermost constructor.
    if (--m_feedback.m_runs > 0)
        return;
    qDeleteAll(m_feedback.m_windows);
    m_feedback.m_windows.clear();
    QApplication::restoreOverrideCursor();
}

void TDialogFeedback::ShowMessage(TMessageKind kind, const QString& text)
{
    switch (kind) {
    case TMessageKind::Warning:
        QMessageBox::warning(m_window, MessageTitle(), text, QMessageBox::Ok);
        break;
    case TMessageKind::Error:
        QMessageBox::critical(m_window, MessageTitle(), text, QMessageBox::Ok);
        break;
    case TMessageKind::Information:
        QMessageBox::information(m_window, MessageTitle(), text, QMessageBox::Ok);
        break;
    }
}

bool TDialogFeedback::Confirm(const QString& question)
{
    // The pause lives until the box has closed and its answer is compared, so the progress windows
    // reappear only afterwards.
    const TDialogPause pause(*this);
    return QMessageBox::question(m_window, MessageTitle(), question, QMessageBox::Ok | QMessageBox::Cancel)
           == QMessageBox::Ok;
}

TRunFeedback::TAnswer TDialogFeedback::Ask(const QString& question, bool withCancel)
{
    const TDialogPause pause(*this);
    QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No;
    if (withCancel)
        buttons |= QMessageBox::Cancel;
    switch (QMessageBox::question(m_window, MessageTitle(), question, buttons)) {
    case QMessageBox::Yes:
        return TAnswer::Yes;
    case QMessageBox::No:
        return TAnswer::No;
    default:
        // Escape or closing the box gives a button other than Yes or No. It maps to Cancel only
        // when Cancel was offered, and to No otherwise.
        return withCancel ? TAnswer::Cancel : TAnswer::No;
    }
}

void TDialogFeedback::Warning(const QString& text)
{
    const TDialogPause pause(*this);
    ShowMessage(TMessageKind::Warning, text);
}

void TDialogFeedback::Error(const QString& text)
{
    const TDialogPause pause(*this);
    ShowMessage(TMessageKind::Error, text);
}

void TDialogFeedback::Information(const QString& text)
{
    const TDialogPause pause(*this);
    ShowMessage(TMessageKind::Information, text);
}

void TDialogFeedback::InfoLine(const QString& line)
{
    // The line is escaped so it shows literally, because the information window renders its lines
    // as HTML.
    if (m_info)
        m_info->AddLine(line.toHtmlEscaped());
}

void TDialogFeedback::Caption(const QString& caption)
{
    if (m_window)
        m_window->setWindowTitle(caption);
    // Lets the new title be painted while the run keeps the event loop busy.
    ProcessEvents();
}

// Returns the existing window for the name, or makes one. A new window has no cancel button
// (stopping goes through RequestStop) and shows at once. Auto reset and auto close are off, so it
// stays at its maximum until ProgressDone or the end of the run deletes it.
QProgressDialog* TDialogFeedback::ProgressWindow(const QString& bar)
{
    QProgressDialog* window = m_windows.value(bar);
    if (window)
        return window;
    window = new QProgressDialog(m_window);
    window->setCancelButton(nullptr);
    window->setWindowModality(Qt::WindowModal);
    window->setMinimumDuration(0);
    window->setAutoClose(false);
    window->setAutoReset(false);
    window->setWindowTitle(bar);
    m_windows.insert(bar, window);
    return window;
}

void TDialogFeedback::ProgressStart(const QString& bar, int maximum, const QString& text)
{
    if (QProgressBar* widget = m_bars.value(bar)) {
        // A bound widget gets a range of at least 0..1. A progress window accepts 0..0, which Qt
        // draws as a busy indicator.
        widget->setRange(0, std::max(maximum, 1));
        widget->setValue(0);
        return;
    }
    // This is tested before ProgressWindow inserts the name, so only a newly made window is shown,
    // centred and painted.
    const bool opened = !m_windows.contains(bar);
    QProgressDialog* window = ProgressWindow(bar);
    window->setRange(0, std::max(maximum, 0));
    window->setValue(0);
    window->setLabelText(text);
    if (opened) {
        window->show();
        // Centred on the desktop, as the progress windows always were.
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            window->move(screen->availableGeometry().center() - window->rect().center());
        // Paints the new window before the long work that follows blocks the event loop.
        ProcessEvents();
    }
}

void TDialogFeedback::ProgressPosition(const QString& bar, int position)
{
    // The position is capped at the maximum. A name with neither a bound widget nor an open window
    // is ignored.
    if (QProgressBar* widget = m_bars.value(bar))
        widget->setValue(std::min(position, widget->maximum()));
    else if (QProgressDialog* window = m_windows.value(bar))
        window->setValue(std::min(position, window->maximum()));
}

void TDialogFeedback::ProgressStep(const QString& bar)
{
    // Each step adds one up to the maximum. For example, value 9 with maximum 10 becomes 10, and
    // further steps leave it at 10.
    if (QProgressBar* widget = m_bars.value(bar))
        widget->setValue(std::min(widget->value() + 1, widget->maximum()));
    else if (QProgressDialog* window = m_windows.value(bar))
        window->setValue(std::min(window->value() + 1, window->maximum()));
}

void TDialogFeedback::ProgressText(const QString& bar, const QString& text)
{
    // A window's own bars show their percentage only.
    if (QProgressDialog* window = m_windows.value(bar))
        window->setLabelText(text);
}

void TDialogFeedback::ProgressDone(const QString& bar)
{
    // take removes the name and returns its window for deletion. An unknown name gives nullptr,
    // whose delete does nothing. Bound widgets are not touched.
    delete m_windows.take(bar);
}

void TDialogFeedback::ProcessEvents()
{
    // With user input excluded, only repaints and other non-input events run, so the stop button
    // and window closing do nothing until the run ends.
    QCoreApplication::processEvents(m_userInput ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
}

} // namespace nolt
