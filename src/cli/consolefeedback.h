// TConsoleFeedback: a long run's feedback on the console. Questions are
// answered by a flag given on the command line and printed with the answer;
// warnings and errors go to standard error, information and its lines to
// standard output; progress is counted per bar, not drawn.
#pragma once

#include "appcore/runfeedback.h"

#include <QHash>
#include <QString>

namespace nolt {

class TConsoleFeedback : public TRunFeedback {
public:
    // answer: what every question gets (true: OK / Yes).
    explicit TConsoleFeedback(bool answer = false) : m_answer(answer) {}

    bool Confirm(const QString& question) override;
    TAnswer Ask(const QString& question, bool withCancel = false) override;
    void Warning(const QString& text) override;
    void Error(const QString& text) override;
    void Information(const QString& text) override;
    void InfoLine(const QString& line) override;
    void ProgressStep(const QString& bar) override { ++m_steps[bar]; }

    // How many steps a bar made over the whole run.
    int Steps(const QString& bar) const { return m_steps.value(bar); }

private:
    bool m_answer;
    QHash<QString, int> m_steps;
};

} // namespace nolt
