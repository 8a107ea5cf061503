// TIntakeFeedback: everything the intake asks of the person running it or
// shows to them — questions, warnings and errors, the lines of the
// information window, the window caption, the three progress bars and a
// chance to repaint. The intake window answers with dialogs; tests and the
// command-line tool answer from a script.
#pragma once

#include <QString>

namespace nolt {

// The status bar's three bars: "Файлове", "Листове", "Таблици".
enum class TProgressBar { Files, Sheets, Tables };

class TIntakeFeedback {
public:
    virtual ~TIntakeFeedback() = default;

    // A confirmation with the buttons OK and Cancel; true for OK.
    virtual bool Confirm(const QString& question) = 0;
    // A warning dialog with an OK button.
    virtual void Warning(const QString& text) = 0;
    // An error dialog with an OK button; the run goes on afterwards.
    virtual void Error(const QString& text) = 0;
    // An information dialog with an OK button ("Обработката приключи !").
    virtual void Information(const QString& text) = 0;
    // One line appended to the information window of the run.
    virtual void InfoLine(const QString& line) = 0;

    // The window caption that tells the phase of a run.
    virtual void Caption(const QString& /*caption*/) {}
    virtual void ProgressMaximum(TProgressBar /*bar*/, int /*maximum*/) {}
    virtual void ProgressPosition(TProgressBar /*bar*/, int /*position*/) {}
    // A row of the file list changed (its division text, read from a cell).
    virtual void FileRowChanged(int /*row*/) {}
    // Lets the window repaint and its controls respond.
    virtual void ProcessEvents() {}
    // Asked between files and sheets: true stops the run there.
    virtual bool CancelRequested() { return false; }
};

} // namespace nolt
