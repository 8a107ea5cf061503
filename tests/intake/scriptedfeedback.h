// TScriptedFeedback: the intake's questions answered from a script, and
// everything it shows recorded for the test to inspect.
#pragma once

#include "intake/intakefeedback.h"

#include <QStringList>

#include <functional>
#include <map>

namespace nolt {

class TScriptedFeedback : public TIntakeFeedback {
public:
    // Answer to every confirmation.
    bool confirmAnswer = true;
    // Called from ProcessEvents (e.g. to try a second start during a run).
    std::function<void()> onProcessEvents;
    // Cancel once this many files have been finished (-1: never).
    int cancelAfterFiles = -1;

    QStringList questions;
    QStringList warnings;
    QStringList errors;
    QStringList information;
    QStringList infoLines;
    QStringList captions;
    std::map<TProgressBar, int> maximum;
    std::map<TProgressBar, int> position;
    int filesFinished = 0;

    bool Confirm(const QString& question) override
    {
        questions.append(question);
        return confirmAnswer;
    }
    void Warning(const QString& text) override { warnings.append(text); }
    void Error(const QString& text) override { errors.append(text); }
    void Information(const QString& text) override { information.append(text); }
    void InfoLine(const QString& line) override { infoLines.append(line); }
    void Caption(const QString& caption) override { captions.append(caption); }
    void ProgressMaximum(TProgressBar bar, int max) override { maximum[bar] = max; }
    void ProgressPosition(TProgressBar bar, int pos) override
    {
        position[bar] = pos;
        if (bar == TProgressBar::Files && pos > 0)
            filesFinished = pos;
    }
    void ProcessEvents() override
    {
        if (onProcessEvents)
            onProcessEvents();
    }
    bool CancelRequested() override { return cancelAfterFiles >= 0 && filesFinished >= cancelAfterFiles; }
};

} // namespace nolt
