// Filling a picker from look-up items and bringing back the stored choice.
#include "appcore/settingsstorage.h"
#include "ui/picker.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QSignalSpy>

namespace nolt {
namespace {

// Each item pairs an id with the text shown: 7 and 9 here.
const QVector<TPickItem> kItems{{7, QStringLiteral("Баланс")}, {9, QStringLiteral("Отчет за приходите")}};

TEST(Picker, FillsWithIdsAndRestoresTheStoredText)
{
    QComboBox picker;
    picker.setObjectName(QStringLiteral("cbReport"));
    QSignalSpy changes(&picker, &QComboBox::currentIndexChanged);

    // Filling without storage selects nothing: the index is -1, PickedId gives 0 and no change
    // signal is sent.
    FillPicker(&picker, kItems);
    EXPECT_EQ(picker.count(), 2);
    EXPECT_EQ(picker.currentIndex(), -1);
    EXPECT_EQ(PickedId(&picker), 0);
    EXPECT_EQ(changes.count(), 0);

    TSettingsStorage storage;
    // The stored key is the prefix passed to FillPicker followed by the picker's objectName.
    storage.WriteString(QStringLiteral("uFormPredali\\cbReport"), QStringLiteral("Отчет за приходите"));
    // The stored text selects the item showing it, so "Отчет за приходите" gives id 9.
    FillPicker(&picker, kItems, &storage, QStringLiteral("uFormPredali\\"));
    EXPECT_EQ(PickedId(&picker), 9);
    EXPECT_EQ(changes.count(), 1);   // the restored choice is announced like a user's

    // A stored text no item shows chooses nothing.
    storage.WriteString(QStringLiteral("uFormPredali\\cbReport"), QStringLiteral("Изтрит"));
    FillPicker(&picker, kItems, &storage, QStringLiteral("uFormPredali\\"));
    EXPECT_EQ(PickedId(&picker), 0);
}

TEST(Picker, RefillKeepsTheChosenIdWhileItIsListed)
{
    QComboBox picker;
    FillPicker(&picker, kItems);
    picker.setCurrentIndex(1);
    // Id 9 is still listed, so it stays chosen and now shows its new text. In the next refill id 9
    // is gone and the choice is cleared.
    RefillPicker(&picker, {{1, QStringLiteral("Нов")}, {9, QStringLiteral("Преименуван")}});
    EXPECT_EQ(PickedId(&picker), 9);
    EXPECT_EQ(picker.currentText(), QStringLiteral("Преименуван"));
    RefillPicker(&picker, {{1, QStringLiteral("Нов")}});
    EXPECT_EQ(picker.currentIndex(), -1);
}

} // namespace
} // namespace nolt
