// TFormSplash: the start-up window: no frame, centred, transparent around its
// picture, a bold version label and a progress bar along the bottom.
#pragma once

#include <QWidget>

class QProgressBar;

namespace nolt {

class TFormSplash : public QWidget {
    Q_OBJECT
public:
    explicit TFormSplash(QWidget* parent = nullptr);

    QProgressBar* Progress() const { return m_progress; }
    // Advances the bar by one and repaints at once (the start blocks the loop).
    void Advance();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QProgressBar* m_progress;
};

// The program's version as the build sets it.
QString ProgramVersion();

} // namespace nolt
