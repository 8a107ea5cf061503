// TBusyCursor: the hourglass for as long as the object lives, for short
// operations outside a run (a long run shows it through TDialogFeedback::TRun,
// which also lifts it while a dialog waits for the user).
#pragma once

#include <QApplication>

namespace nolt {

class TBusyCursor {
public:
    TBusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TBusyCursor() { QApplication::restoreOverrideCursor(); }
    TBusyCursor(const TBusyCursor&) = delete;
    TBusyCursor& operator=(const TBusyCursor&) = delete;
};

} // namespace nolt
