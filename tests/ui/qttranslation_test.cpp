// Qt's standard buttons and dialogs speak Bulgarian once the program's
// translation is installed.
#include "ui/qttranslation.h"

#include <QAbstractButton>
#include <QMessageBox>

#include <gtest/gtest.h>

using namespace nolt;

TEST(QtTranslation, StandardButtonsShowBulgarianTexts)
{
    {
        QMessageBox before;
        before.setStandardButtons(QMessageBox::Cancel);
        EXPECT_EQ(before.button(QMessageBox::Cancel)->text(), "Cancel");
    }
    ASSERT_TRUE(InstallQtTranslation());
    QMessageBox box(QMessageBox::Question, "Nolt", "?",
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel | QMessageBox::Ok);
    // Mnemonics aside, the texts are Qt's Bulgarian ones.
    auto text = [&](QMessageBox::StandardButton which) {
        return box.button(which)->text().remove(QLatin1Char('&'));
    };
    EXPECT_EQ(text(QMessageBox::Yes), "Да");
    EXPECT_EQ(text(QMessageBox::No), "Не");
    EXPECT_EQ(text(QMessageBox::Cancel), "Отказ");
    EXPECT_EQ(text(QMessageBox::Ok), "Добре");
}
