// TRunFeedback: everything a long run asks of the person running it or shows
// to them — questions, warnings, errors, information dialogs, lines of the
// information window, the caption that tells the phase, named progress bars,
// a chance to repaint and a stop request. One interface for every run
// (intake, consolidation, definition import, outputs, backups): the windows
// answer with dialogs (TDialogFeedback in src/ui), tests from a script
// (tests/support), the command-line tool on the console (src/cli).
#pragma once

#include <QString>

namespace nolt {

class TRunFeedback {
public:
    enum class TAnswer { Yes, No, Cancel };

    virtual ~TRunFeedback() = default;

    // A question with the buttons OK and Cancel; true for OK.
    virtual bool Confirm(const QString& question) = 0;
    // A question with the buttons Yes and No, or Yes, No and Cancel when
    // withCancel is set.
    virtual TAnswer Ask(const QString& question, bool withCancel = false)
    {
        return Confirm(question) ? TAnswer::Yes : (withCancel ? TAnswer::Cancel : TAnswer::No);
    }
    // A warning dialog with an OK button; returns once it was read.
    virtual void Warning(const QString& text) = 0;
    // An error dialog with an OK button; the caller decides whether the run
    // goes on.
    virtual void Error(const QString& text) = 0;
    // An information dialog with an OK button ("Обработката приключи !").
    virtual void Information(const QString& text) = 0;
    // One line appended to the information window of the run.
    virtual void InfoLine(const QString& line) = 0;

    // The window caption that tells the phase of a run.
    virtual void Caption(const QString& /*caption*/) {}

    // Named progress bars ("Файлове", "Листове", "Клетки", ...). A window
    // binds a name to a bar of its own; a name it has not bound opens a
    // progress window with the text, which ProgressDone closes.
    virtual void ProgressStart(const QString& /*bar*/, int /*maximum*/, const QString& /*text*/ = QString()) {}
    virtual void ProgressPosition(const QString& /*bar*/, int /*position*/) {}
    virtual void ProgressStep(const QString& /*bar*/) {}
    virtual void ProgressText(const QString& /*bar*/, const QString& /*text*/) {}
    virtual void ProgressDone(const QString& /*bar*/) {}

    // Lets the window repaint and its stop button respond.
    virtual void ProcessEvents() {}
    // Asked between units of work (files, sheets): true stops the run there.
    virtual bool StopRequested() { return false; }
};

} // namespace nolt
