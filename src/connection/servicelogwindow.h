// TServiceLogWindow: the log of a backup or restore, filled line by line as
// the server writes it. While the service runs the window only repaints;
// "Изход" becomes usable when it has ended. It frees itself when closed.
#pragma once

#include "appcore/runfeedback.h"

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace nolt {

class TServiceLogWindow : public QDialog, public TRunFeedback {
    Q_OBJECT
public:
    TServiceLogWindow(const QString& title, QWidget* parent);

    QStringList Lines() const;
    QPushButton* CloseButton() const { return m_close; }
    // The run has ended: the window may be closed.
    void Finished();

    // TRunFeedback: the service asks nothing; lines and repaints only.
    bool Confirm(const QString&) override { return false; }
    void Warning(const QString&) override {}
    void Error(const QString&) override {}
    void Information(const QString&) override {}
    void InfoLine(const QString& line) override;
    void ProcessEvents() override;

protected:
    void reject() override;

private:
    QPlainTextEdit* m_log;
    QPushButton* m_close;
    bool m_running = true;
};

} // namespace nolt
