// TConsolidationObserver: what a consolidation run tells its caller — the
// progress of its three bars and the one message it shows — so the same run
// drives the window's progress bars, a test, or the command-line tool.
#pragma once

#include <QString>
#include <QStringList>

namespace nolt {

class TConsolidationObserver {
public:
    enum class Bar { Cells, Sheets, Tables };

    virtual ~TConsolidationObserver() = default;
    virtual void setMaximum(Bar bar, int maximum) = 0;
    // Advances the bar by one; the window repaints here.
    virtual void step(Bar bar) = 0;
    // An error shown in a dialog with an OK button; the run goes on or ends
    // as the caller of this function decides, never waiting for an answer.
    virtual void showError(const QString& text) = 0;
};

// An observer that does nothing but remember the messages.
class TSilentConsolidationObserver : public TConsolidationObserver {
public:
    void setMaximum(Bar, int) override {}
    void step(Bar) override {}
    void showError(const QString& text) override { errors.append(text); }
    QStringList errors;
};

} // namespace nolt
