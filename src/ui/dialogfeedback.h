// TDialogFeedback: the windows' answer to a long run's TRunFeedback.
// Questions, warnings, errors and information are message boxes over the
// window; information lines go to the run's information window; a progress
// bar name the window bound to one of its QProgressBar widgets moves that
// widget, any other name opens a progress window (title: the bar's name,
// label: its text) that ProgressDone closes. The busy cursor is on for the
// length of a run (TDialogFeedback::TRun) and lifted while a dialog waits
// for the user. RequestStop (the window's stop button, or closing the
// window) makes StopRequested true until the next run starts.
#pragma once

#include "appcore/runfeedback.h"

#include <QEventLoop>
#include <QHash>
#include <QPointer>
#include <QString>

#include <memory>

class QProgressBar;
class QProgressDialog;
class QWidget;

namespace nolt {

class TFormInfo;

class TDialogFeedback : public TRunFeedback {
public:
    enum class TMessageKind { Warning, Error, Information };

    // window: the parent of every dialog; its title is the message boxes'
    // title unless SetMessageTitle names another.
    explicit TDialogFeedback(QWidget* window);
    ~TDialogFeedback() override;
    TDialogFeedback(const TDialogFeedback&) = delete;
    TDialogFeedback& operator=(const TDialogFeedback&) = delete;

    // The title of the message boxes; an empty text gives boxes without one.
    void SetMessageTitle(const QString& title);
    // Binds a bar name to one of the window's progress bars.
    void BindProgress(const QString& bar, QProgressBar* widget);
    // The information window the lines go to (none: they are dropped).
    void SetInfoWindow(TFormInfo* info) { m_info = info; }
    // Whether ProcessEvents takes the user's input (a stop button, closing
    // the window) or only repaints.
    void SetUserInputDuringRun(bool allowed) { m_userInput = allowed; }

    void RequestStop() { m_stop = true; }
    bool Running() const { return m_runs > 0; }

    // One run: resets the stop request and the bound bars, shows the busy
    // cursor until it ends; open progress windows close with it.
    class TRun {
    public:
        explicit TRun(TDialogFeedback& feedback);
        ~TRun();
        TRun(const TRun&) = delete;
        TRun& operator=(const TRun&) = delete;

    private:
        TDialogFeedback& m_feedback;
    };

    bool Confirm(const QString& question) override;
    TAnswer Ask(const QString& question, bool withCancel = false) override;
    void Warning(const QString& text) override;
    void Error(const QString& text) override;
    void Information(const QString& text) override;
    void InfoLine(const QString& line) override;
    void Caption(const QString& caption) override;
    void ProgressStart(const QString& bar, int maximum, const QString& text = QString()) override;
    void ProgressPosition(const QString& bar, int position) override;
    void ProgressStep(const QString& bar) override;
    void ProgressText(const QString& bar, const QString& text) override;
    void ProgressDone(const QString& bar) override;
    void ProcessEvents() override;
    bool StopRequested() override { return m_stop; }

protected:
    // Shows one message box; windows whose tests catch messages override it.
    virtual void ShowMessage(TMessageKind kind, const QString& text);
    // The title the message boxes carry.
    QString MessageTitle() const;

private:
    // Lifts the busy cursor and hides open progress windows while a dialog
    // waits for the user.
    class TDialogPause;

    QProgressDialog* ProgressWindow(const QString& bar);

    QPointer<QWidget> m_window;
    QString m_title;
    bool m_ownTitle = false;
    QHash<QString, QPointer<QProgressBar>> m_bars;
    QHash<QString, QProgressDialog*> m_windows;
    TFormInfo* m_info = nullptr;
    bool m_userInput = true;
    bool m_stop = false;
    int m_runs = 0;
};

} // namespace nolt
