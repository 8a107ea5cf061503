/*
 * Builds the frameless, always-on-top start-up window: a row with the logo, title and subtitle, a
 * version label taken from the build-set NOLT_VERSION, and a three-step progress bar. The
 * background is drawn by PaintSplashBackground over a translucent window. Advance is called once
 * per start-up stage and pushes the change onto the screen at once, because the start keeps the
 * event loop busy between stages.
 */
#include "app/formsplash.h"

#include "app/artwork.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

#ifndef NOLT_VERSION
// Used only when the build does not define the version.
#define NOLT_VERSION "0.0.0"
#endif

namespace nolt {

QString ProgramVersion()
{
    return QStringLiteral(NOLT_VERSION);
}

TFormSplash::TFormSplash(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("FormSplash"));
    // Lets whatever PaintSplashBackground leaves unpainted show the desktop behind the window.
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(480, 280);

    auto* logo = new QLabel(this);
    logo->setPixmap(LogoPixmap(72));
    auto* title = new QLabel(QStringLiteral("Nolt 2005"), this);
    title->setStyleSheet(QStringLiteral("color: white; font-size: 30px; font-weight: bold;"));
    auto* subtitle = new QLabel(QStringLiteral("Консолидиране на MS Excel форми"), this);
    subtitle->setStyleSheet(QStringLiteral("color: rgba(255,255,255,200); font-size: 15px;"));
    auto* version = new QLabel(QStringLiteral("Версия: %1").arg(ProgramVersion()), this);
    version->setObjectName(QStringLiteral("lbVersion"));
    version->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    version->setStyleSheet(QStringLiteral("color: white; font-weight: bold;"));

    m_progress = new QProgressBar(this);
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(8);
    // Three steps, so the bar is full after three calls to Advance.
    m_progress->setRange(0, 3);
    m_progress->setValue(0);

    auto* heading = new QHBoxLayout;
    heading->addWidget(logo);
    auto* words = new QVBoxLayout;
    words->addWidget(title);
    words->addWidget(subtitle);
    heading->addLayout(words, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(28, 28, 28, 18);
    layout->addStretch();
    layout->addLayout(heading);
    layout->addStretch();
    layout->addWidget(version);
    layout->addWidget(m_progress);

    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TFormSplash::Advance()
{
    m_progress->setValue(m_progress->value() + 1);
    // repaint draws at once instead of queuing an update. processEvents then flushes pending paint
    // and window events but skips user input, so clicks are not handled in the middle of the
    // start.
    repaint();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TFormSplash::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    PaintSplashBackground(painter, rect());
}

} // namespace nolt
