// TScriptedFeedback: a run's questions answered from a script and everything
// it shows recorded, for tests of any long run (intake, consolidation,
// definition import, ...).
//
//     TScriptedFeedback feedback;
//     feedback.answers = {TRunFeedback::TAnswer::No};  // the first question
//     feedback.StopAfter(QStringLiteral("Файлове"), 1); // stop after one file
//     run(feedback);
//     EXPECT_EQ(feedback.questions.size(), 1);
#pragma once

#include "appcore/runfeedback.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>

namespace nolt {

class TScriptedFeedback : public TRunFeedback {
public:
    // Answers to the questions, first to last; once used up, confirmAnswer
    // answers every further one (OK / Yes when true).
    QList<TAnswer> answers;
    bool confirmAnswer = true;
    // Called from ProcessEvents (e.g. to try a second start during a run).
    std::function<void()> onProcessEvents;
    // Set to stop the run at its next check.
    bool stopRequested = false;

    // Requests the stop once the named bar reached position.
    void StopAfter(const QString& bar, int position)
    {
        m_stopBar = bar;
        m_stopPosition = position;
    }

    QStringList questions;
    QStringList warnings;
    QStringList errors;
    QStringList information;
    QStringList infoLines;
    QStringList captions;
    // Progress: the texts shown (from ProgressStart when not empty, and every
    // ProgressText), each bar's maximum and position, the bars still open and
    // the name of the last one started.
    QStringList progressTexts;
    std::map<QString, int> maximum;
    std::map<QString, int> position;
    QStringList openBars;
    QString lastBar;
    int eventRounds = 0;

    bool Confirm(const QString& question) override { return Ask(question) == TAnswer::Yes; }
    TAnswer Ask(const QString& question, bool withCancel = false) override
    {
        questions.append(question);
        if (!answers.isEmpty()) {
            const TAnswer answer = answers.takeFirst();
            return answer == TAnswer::Cancel && !withCancel ? TAnswer::No : answer;
        }
        return confirmAnswer ? TAnswer::Yes : (withCancel ? TAnswer::Cancel : TAnswer::No);
    }
    void Warning(const QString& text) override { warnings.append(text); }
    void Error(const QString& text) override { errors.append(text); }
    void Information(const QString& text) override { information.append(text); }
    void InfoLine(const QString& line) override { infoLines.append(line); }
    void Caption(const QString& caption) override { captions.append(caption); }

    void ProgressStart(const QString& bar, int max, const QString& text = QString()) override
    {
        maximum[bar] = max;
        position[bar] = 0;
        if (!text.isEmpty())
            progressTexts.append(text);
        if (!openBars.contains(bar))
            openBars.append(bar);
        lastBar = bar;
    }
    void ProgressPosition(const QString& bar, int pos) override { position[bar] = pos; }
    void ProgressStep(const QString& bar) override { ++position[bar]; }
    void ProgressText(const QString&, const QString& text) override { progressTexts.append(text); }
    void ProgressDone(const QString& bar) override { openBars.removeAll(bar); }

    void ProcessEvents() override
    {
        ++eventRounds;
        if (onProcessEvents)
            onProcessEvents();
    }
    bool StopRequested() override
    {
        if (!m_stopBar.isEmpty() && position[m_stopBar] >= m_stopPosition)
            stopRequested = true;
        return stopRequested;
    }

private:
    QString m_stopBar;
    int m_stopPosition = 0;
};

} // namespace nolt
