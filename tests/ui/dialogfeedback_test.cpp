// The dialog answer to a run's feedback: bound bars, progress windows for
// the other names, message box titles, the stop request and the busy cursor.
#include "ui/dialogfeedback.h"
#include "widgettest.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QProgressBar>
#include <QProgressDialog>

namespace nolt {
namespace {

TEST(DialogFeedback, BoundBarsMoveAndOtherNamesOpenAProgressWindow)
{
    QDialog window;
    window.setWindowTitle(QStringLiteral("Прозорец"));
    auto* bar = new QProgressBar(&window);
    TDialogFeedback feedback(&window);
    feedback.BindProgress(QStringLiteral("Файлове"), bar);
    {
        const TDialogFeedback::TRun run(feedback);
        feedback.ProgressStart(QStringLiteral("Файлове"), 4);
        feedback.ProgressStep(QStringLiteral("Файлове"));
        feedback.ProgressPosition(QStringLiteral("Файлове"), 9);   // beyond the end: kept at the end
        EXPECT_EQ(bar->maximum(), 4);
        EXPECT_EQ(bar->value(), 4);

        feedback.ProgressStart(QStringLiteral("Обработка"), 10, QStringLiteral("Добавяне на Видове"));
        feedback.ProgressStep(QStringLiteral("Обработка"));
        const auto windows = window.findChildren<QProgressDialog*>();
        ASSERT_EQ(windows.size(), 1);
        EXPECT_EQ(windows[0]->windowTitle(), QStringLiteral("Обработка"));
        EXPECT_EQ(windows[0]->labelText(), QStringLiteral("Добавяне на Видове"));
        EXPECT_EQ(windows[0]->value(), 1);
        EXPECT_TRUE(windows[0]->isVisible());
        feedback.ProgressDone(QStringLiteral("Обработка"));
        EXPECT_TRUE(window.findChildren<QProgressDialog*>().isEmpty());

        feedback.ProgressStart(QStringLiteral("Отчет"), 3);   // left open: the run's end closes it
        EXPECT_NE(QApplication::overrideCursor(), nullptr);
    }
    EXPECT_TRUE(window.findChildren<QProgressDialog*>().isEmpty());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // The next run starts with the bound bars at zero.
    const TDialogFeedback::TRun again(feedback);
    EXPECT_EQ(bar->value(), 0);
}

// Records the message boxes instead of showing them.
class RecordingFeedback : public TDialogFeedback {
public:
    using TDialogFeedback::TDialogFeedback;
    struct Shown {
        TMessageKind kind;
        QString text;
        QString title;
        bool busyCursor;
    };
    QList<Shown> shown;

protected:
    void ShowMessage(TMessageKind kind, const QString& text) override
    {
        shown.append({kind, text, MessageTitle(), QApplication::overrideCursor() != nullptr});
    }
};

TEST(DialogFeedback, MessagesLiftTheBusyCursorAndCarryTheTitle)
{
    QDialog window;
    window.setWindowTitle(QStringLiteral("Добавяне на нов отчет на поделение"));
    RecordingFeedback feedback(&window);
    {
        const TDialogFeedback::TRun run(feedback);
        feedback.Warning(QStringLiteral("ВНИМАНИЕ"));
        EXPECT_NE(QApplication::overrideCursor(), nullptr);   // back once the box is read
        feedback.SetMessageTitle(QString());
        feedback.Error(QStringLiteral("Лист: Xне е намерен."));
    }
    ASSERT_EQ(feedback.shown.size(), 2);
    EXPECT_EQ(feedback.shown[0].kind, TDialogFeedback::TMessageKind::Warning);
    EXPECT_EQ(feedback.shown[0].title, window.windowTitle());
    EXPECT_FALSE(feedback.shown[0].busyCursor);
    EXPECT_EQ(feedback.shown[1].kind, TDialogFeedback::TMessageKind::Error);
    EXPECT_TRUE(feedback.shown[1].title.isEmpty());

    // Questions are real message boxes; closed without a click (the test
    // watchdog), the answer is not OK.
    test::MessageBoxTexts().clear();
    EXPECT_FALSE(feedback.Confirm(QStringLiteral("Да се актуализират ли данните ?")));
    EXPECT_EQ(test::MessageBoxTexts(), QStringList{QStringLiteral("Да се актуализират ли данните ?")});
}

TEST(DialogFeedback, StopRequestLastsUntilTheNextRun)
{
    QDialog window;
    TDialogFeedback feedback(&window);
    {
        const TDialogFeedback::TRun run(feedback);
        EXPECT_TRUE(feedback.Running());
        EXPECT_FALSE(feedback.StopRequested());
        feedback.RequestStop();
        EXPECT_TRUE(feedback.StopRequested());
    }
    EXPECT_FALSE(feedback.Running());
    const TDialogFeedback::TRun next(feedback);
    EXPECT_FALSE(feedback.StopRequested());
}

} // namespace
} // namespace nolt
