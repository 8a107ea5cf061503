/*
 * Builds the log dialog of a service run: a read-only, unwrapped, fixed-width text area the run
 * appends to through InfoLine, and an "Изход" button that stays disabled until Finished. While
 * m_running is true, reject ignores Escape and closing the window, so the run must call Finished
 * before the user can leave. Once closed, the window deletes itself.
 */
#include "connection/servicelogwindow.h"

#include <QApplication>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace nolt {

TServiceLogWindow::TServiceLogWindow(const QString& title, QWidget* parent)
    : QDialog(parent, Qt::Window)
{
    setObjectName(QStringLiteral("ServiceLogWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(title);
    resize(640, 420);
    auto* layout = new QVBoxLayout(this);
    m_log = new QPlainTextEdit(this);
    m_log->setReadOnly(true);
    m_log->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_log->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    layout->addWidget(m_log);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_close = new QPushButton(QStringLiteral("Изход"), this);
    m_close->setEnabled(false);
    buttons->addWidget(m_close);
    layout->addLayout(buttons);
    connect(m_close, &QPushButton::clicked, this, &QDialog::close);
}

QStringList TServiceLogWindow::Lines() const
{
    // SkipEmptyParts drops blank lines, so an empty log gives an empty list and an appended empty
    // line never appears among the Lines.
    return m_log->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void TServiceLogWindow::InfoLine(const QString& line)
{
    m_log->appendPlainText(line);
}

void TServiceLogWindow::ProcessEvents()
{
    // Repaint only: nothing the user does may interfere with the run.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TServiceLogWindow::Finished()
{
    m_running = false;
    m_close->setEnabled(true);
    m_close->setDefault(true);
}

void TServiceLogWindow::reject()
{
    // Until Finished clears m_running, Escape and the title-bar close leave the dialog open.
    if (!m_running)
        QDialog::reject();
}

} // namespace nolt
