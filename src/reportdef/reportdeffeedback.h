// TReportDefFeedback: what the report-definition logic shows to the user while
// it runs (window caption, a progress window, warnings with an OK button) and
// the moments it lets the user interface repaint. The window implements it
// with widgets; tests and the command-line tool record or print.
#pragma once

#include <QString>

namespace nolt {

class TReportDefFeedback {
public:
    virtual ~TReportDefFeedback() = default;

    // The caption of the window that runs the work.
    virtual void SetCaption(const QString&) {}

    // A progress window without cancel button, centred on the desktop.
    virtual void ShowProgress(const QString& /*caption*/) {}
    virtual void SetProgressText(const QString&) {}
    virtual void SetProgressRange(int /*minimum*/, int /*maximum*/) {}
    virtual void SetProgressPosition(int) {}
    virtual void HideProgress() {}

    // A warning with one OK button; returns once the user has read it.
    virtual void Warning(const QString&) {}

    // Lets the user interface process pending messages.
    virtual void ProcessEvents() {}
};

} // namespace nolt
