// The intake settings and their window: defaults, what is stored and how,
// the last "Checked" radio button winning, the mask and position not stored.
#include "appcore/settingsstorage.h"
#include "intake/tfs.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>

using namespace nolt;

namespace {

// Finds a descendant widget of type T by object name. A missing one is recorded as a non-fatal
// test failure carrying the name, and null is still returned.
template <typename T>
T* Control(QWidget& window, const char* name)
{
    T* control = window.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(control, nullptr) << name;
    return control;
}

// Key prefix of the intake window's stored controls. Each key is this prefix plus a control's
// object name, such as "fs\\rbNative".
const QString kPath = QStringLiteral("fs\\");

// The "<missing>" fallback tells a key that was never written apart from one written as an empty
// text. The checks on rbOLE and eMask below depend on that difference.
QString Stored(const TSettingsStorage& storage, const char* key)
{
    return storage.ReadString(kPath + QString::fromLatin1(key), QStringLiteral("<missing>"));
}

} // namespace

TEST(IntakeSettings, FreshInstallationDefaults)
{
    TSettingsStorage storage;
    // The storage is empty, so every value the window shows comes from the settings' defaults.
    Tfs window(&storage);
    const TIntakeSettings& s = window.Settings();
    EXPECT_EQ(s.Reader(), ReaderKind::Automation);
    EXPECT_EQ(s.Mask(), QString());
    EXPECT_EQ(s.Recognition(), RecognitionMode::Position);
    EXPECT_EQ(s.Position(), 1);
    EXPECT_FALSE(s.ListAuto());
    EXPECT_FALSE(s.ShowInfo());
    // The radio buttons mirror the defaults: rbOLE goes with the Automation reader and rbPos with
    // position recognition, the same pairing the load cases below show.
    EXPECT_TRUE(Control<QRadioButton>(window, "rbOLE")->isChecked());
    EXPECT_TRUE(Control<QRadioButton>(window, "rbPos")->isChecked());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Настройки"));
}

TEST(IntakeSettings, ClosingStoresCheckedTextsAndRestartKeepsThem)
{
    TSettingsStorage storage;
    {
        Tfs window(&storage);
        // Checking rbNative and rbRegEx leaves rbOLE and rbPos unchecked, which is why those two
        // are expected as empty texts once stored.
        Control<QRadioButton>(window, "rbNative")->setChecked(true);
        Control<QRadioButton>(window, "rbRegEx")->setChecked(true);
        Control<QLineEdit>(window, "eRegEx")->setText(QStringLiteral("^(\\d+)_"));
        Control<QCheckBox>(window, "cbInfo")->setChecked(true);
        Control<QLineEdit>(window, "eMask")->setText(QStringLiteral("2024*"));
        Control<QSpinBox>(window, "meDivFrom")->setValue(5);
        // Readers see a change at once, before the window closes.
        EXPECT_EQ(window.Settings().Reader(), ReaderKind::Native);
        EXPECT_EQ(window.Settings().Mask(), QStringLiteral("2024*"));
        EXPECT_EQ(window.Settings().Position(), 5);
        // The values are in the storage once the window has been accepted and then destroyed at
        // the closing brace.
        window.accept();
    }
    // Radio buttons and check boxes are stored as "Checked" or an empty text, and edits as their
    // text. eMask and meDivFrom are never written, so they read back as the fallback.
    EXPECT_EQ(Stored(storage, "rbNative"), QStringLiteral("Checked"));
    EXPECT_EQ(Stored(storage, "rbOLE"), QString());
    EXPECT_EQ(Stored(storage, "rbRegEx"), QStringLiteral("Checked"));
    EXPECT_EQ(Stored(storage, "rbPos"), QString());
    EXPECT_EQ(Stored(storage, "cbInfo"), QStringLiteral("Checked"));
    EXPECT_EQ(Stored(storage, "cbListAuto"), QString());
    EXPECT_EQ(Stored(storage, "eRegEx"), QStringLiteral("^(\\d+)_"));
    EXPECT_EQ(Stored(storage, "eMask"), QStringLiteral("<missing>"));
    EXPECT_EQ(Stored(storage, "meDivFrom"), QStringLiteral("<missing>"));

    // A second window over the same storage gets the checked states and the regex back, but the
    // mask and position start again from empty and 1.
    Tfs restarted(&storage);
    EXPECT_TRUE(Control<QRadioButton>(restarted, "rbNative")->isChecked());
    EXPECT_TRUE(Control<QRadioButton>(restarted, "rbRegEx")->isChecked());
    EXPECT_TRUE(Control<QCheckBox>(restarted, "cbInfo")->isChecked());
    EXPECT_EQ(Control<QLineEdit>(restarted, "eRegEx")->text(), QStringLiteral("^(\\d+)_"));
    EXPECT_EQ(restarted.Settings().Mask(), QString());
    EXPECT_EQ(restarted.Settings().Position(), 1);
}

TEST(IntakeSettings, OfSeveralCheckedTheLastReadWinsAndOnlyCheckedCounts)
{
    struct Case {
        QStringList checked;
        RecognitionMode mode;
        ReaderKind reader;
    } cases[] = {
        {{"rbRegEx", "rbFileContent"}, RecognitionMode::FileContent, ReaderKind::Automation},
        {{"rbFileName", "rbPos"}, RecognitionMode::FileName, ReaderKind::Automation},
        {{"rbNative", "rbOLE"}, RecognitionMode::Position, ReaderKind::Automation},
        {{"rbNative"}, RecognitionMode::Position, ReaderKind::Native},
    };
    // The loader reads the keys in its own order, not in the order they were written. rbFileName
    // with rbPos gives FileName although rbPos is listed last, so FileName is read after Pos.
    // rbNative with rbOLE gives Automation, so rbOLE is read after rbNative.
    for (const Case& c : cases) {
        TSettingsStorage storage;
        for (const QString& key : c.checked)
            storage.WriteString(kPath + key, QStringLiteral("Checked"));
        // The storage's boolean reading would take "TRUE" as true, so writing it to cbListAuto
        // shows that the settings compare against "Checked" instead.
        storage.WriteString(kPath + QStringLiteral("cbListAuto"), QStringLiteral("TRUE"));
        TIntakeSettings settings;
        // Load fills the settings straight from the storage under the given path, with no window
        // involved.
        settings.Load(storage, kPath);
        EXPECT_EQ(settings.Recognition(), c.mode) << c.checked.join(',').toStdString();
        EXPECT_EQ(settings.Reader(), c.reader) << c.checked.join(',').toStdString();
        EXPECT_FALSE(settings.ListAuto()); // only "Checked" switches a check box on
    }
}

TEST(IntakeSettings, PositionStaysWithinOneToTwenty)
{
    TIntakeSettings settings;
    // SetPosition clamps into 1..20: 0 becomes 1 and 21 becomes 20.
    settings.SetPosition(0);
    EXPECT_EQ(settings.Position(), 1);
    settings.SetPosition(21);
    EXPECT_EQ(settings.Position(), 20);
    // Without storage the window still works, and spin box edits reach Settings at once. 99 ends
    // as 20 and -3 as 1, whether the spin box's range or the settings do the clamping.
    Tfs window(nullptr);
    Control<QSpinBox>(window, "meDivFrom")->setValue(99);
    EXPECT_EQ(window.Settings().Position(), 20);
    Control<QSpinBox>(window, "meDivFrom")->setValue(-3);
    EXPECT_EQ(window.Settings().Position(), 1);
}
