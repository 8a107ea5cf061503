// A feedback that records what the report-definition logic showed.
#pragma once

#include "reportdef/reportdeffeedback.h"

#include <QStringList>

namespace nolt {

// Records what the report-definition logic reports through the feedback interface instead of
// showing it, so a test can inspect the calls afterwards: lists accumulate, progress fields keep
// only the latest state, and ProcessEvents counts its calls.
class RecordingFeedback : public TReportDefFeedback {
public:
    void SetCaption(const QString& c) override { captions << c; }
    void ShowProgress(const QString& c) override { progressShown = true; progressCaption = c; }
    void SetProgressText(const QString& t) override { progressTexts << t; }
    void SetProgressRange(int, int maximum) override { progressMaximum = maximum; }
    void HideProgress() override { progressShown = false; }
    void Warning(const QString& w) override { warnings << w; }
    void ProcessEvents() override { ++eventRounds; }

    QStringList captions;
    QStringList progressTexts;
    QStringList warnings;
    QString progressCaption;
    bool progressShown = false;
    // Stays -1 until a range is set; only the maximum is kept.
    int progressMaximum = -1;
    int eventRounds = 0;
};

} // namespace nolt
