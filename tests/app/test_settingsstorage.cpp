// The settings file: paths as nested elements under "uMain", boolean texts,
// a missing file, a broken file kept aside, and the point decimal separator.
#include "app/numberformat.h"
#include "appcore/settingsstorage.h"
#include "appcore/xmldocumentfile.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <clocale>
#include <cstdlib>

using namespace nolt;

namespace {

// A missing or unopenable file gives an empty array, so a .bak that was never written compares
// unequal to any non-empty content.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(SettingsStorage, RoundTripThroughTheFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("FormSettings.xml"));
    {
        TSettingsStorage storage;
        storage.SetFileName(path); // missing file: empty storage
        EXPECT_FALSE(storage.Contains(QStringLiteral("FormMain\\Theme")));
        storage.WriteString(QStringLiteral("FormMain\\Theme"), QStringLiteral("Fusion"));
        // Leading and trailing spaces and the characters &, < and > must come back unchanged.
        storage.WriteString(QStringLiteral("uFormInputValue\\eDir"), QStringLiteral(" /data/a&b<c> "));
        storage.WriteBool(QStringLiteral("uFormInputValue\\cbNoPeriod.Checked"), true);
        storage.WriteInteger(QStringLiteral("uFormAutoTrans\\PanelTopMain.Height"), 120);
        // An empty text is still a stored key, unlike one never written.
        storage.WriteString(QStringLiteral("uFormPredali\\cbReport"), QString());
        // Neither part is a valid XML element name. The file shows the space turned into "_" and
        // the leading digit prefixed with "_", and reading maps the key the same way.
        storage.WriteString(QStringLiteral("odd name\\1st"), QStringLiteral("x"));
        // Found by fuzzing: a carriage return came back as a line feed.
        storage.WriteString(QStringLiteral("FormMemo\\Text"), QStringLiteral("line 1\r\nline 2\rend"));
        storage.Save();
    }
    const QString text = QString::fromUtf8(ReadAll(path));
    // Each backslash-separated part of a key becomes a nested element under "uMain", indented by
    // two spaces per level.
    EXPECT_TRUE(text.contains(QStringLiteral("<uMain>\n  <FormMain>\n    <Theme>Fusion</Theme>")))
        << text.toStdString();
    // Booleans are written as the texts "TRUE" and "FALSE".
    EXPECT_TRUE(text.contains(QStringLiteral("<cbNoPeriod.Checked>TRUE</cbNoPeriod.Checked>")));
    EXPECT_TRUE(text.contains(QStringLiteral("<odd_name>\n    <_1st>x</_1st>")));

    TSettingsStorage storage;
    storage.SetFileName(path);
    EXPECT_EQ(storage.ReadString(QStringLiteral("FormMain\\Theme")), QStringLiteral("Fusion"));
    EXPECT_EQ(storage.ReadString(QStringLiteral("uFormInputValue\\eDir")),
              QStringLiteral(" /data/a&b<c> "));
    EXPECT_TRUE(storage.ReadBool(QStringLiteral("uFormInputValue\\cbNoPeriod.Checked"), false));
    EXPECT_EQ(storage.ReadInteger(QStringLiteral("uFormAutoTrans\\PanelTopMain.Height"), 0), 120);
    EXPECT_TRUE(storage.Contains(QStringLiteral("uFormPredali\\cbReport")));
    // The stored empty text wins over the fallback "d", and only the missing key below returns it.
    EXPECT_EQ(storage.ReadString(QStringLiteral("uFormPredali\\cbReport"), QStringLiteral("d")),
              QString());
    EXPECT_EQ(storage.ReadString(QStringLiteral("odd name\\1st")), QStringLiteral("x"));
    EXPECT_EQ(storage.ReadString(QStringLiteral("FormMemo\\Text")), QStringLiteral("line 1\r\nline 2\rend"));
    EXPECT_EQ(storage.ReadString(QStringLiteral("Nowhere\\Key"), QStringLiteral("d")),
              QStringLiteral("d"));
}

TEST(SettingsStorage, BooleanTexts)
{
    TSettingsStorage storage;
    struct Case {
        const char* text;
        bool fallback;
        bool expected;
    } cases[] = {{"TRUE", false, true}, {"yes", false, true}, {"Y", false, true},
                 {"FALSE", true, false}, {"No", true, false}, {"n", true, false},
                 {"maybe", true, true}, {"", false, false}};
    // One key is rewritten for each case, so each read sees only its own text. "yes", "Y", "No"
    // and "n" all count, so case is ignored, and "maybe" matches neither set and yields the
    // fallback, here true.
    for (const Case& c : cases) {
        storage.WriteString(QStringLiteral("W\\B"), QString::fromUtf8(c.text));
        EXPECT_EQ(storage.ReadBool(QStringLiteral("W\\B"), c.fallback), c.expected) << c.text;
    }
    // WriteBool writes false as "FALSE", which ReadString returns as is.
    storage.WriteBool(QStringLiteral("W\\B"), false);
    EXPECT_EQ(storage.ReadString(QStringLiteral("W\\B")), QStringLiteral("FALSE"));
}

// Not well-formed, or nested far deeper than settings (which used to overflow
// the stack on saving).
TEST(SettingsStorage, BrokenFileIsReportedAndKeptAside)
{
    // The first input closes elements in the wrong order, and the second nests 50000 levels deep.
    for (const QByteArray& broken : {QByteArray("<uMain><FormMain><Theme>Fusion</FormMain>"),
                                     "<uMain>" + QByteArray("<a>").repeated(50000)
                                         + QByteArray("</a>").repeated(50000) + "</uMain>"}) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("FormSettings.xml"));
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(broken);
        }
        TSettingsStorage storage;
        // SetFileName reports the broken file by throwing XmlFileError and leaves the storage
        // empty.
        EXPECT_THROW(storage.SetFileName(path), XmlFileError);
        EXPECT_FALSE(storage.Contains(QStringLiteral("FormMain\\Theme")));
        storage.WriteString(QStringLiteral("FormMain\\Theme"), QStringLiteral("Windows"));
        // Saving keeps the broken bytes unchanged in path plus ".bak" and writes a new file, which
        // a fresh storage then reads without error.
        storage.Save();
        EXPECT_EQ(ReadAll(path + QStringLiteral(".bak")), broken);
        TSettingsStorage again;
        again.SetFileName(path);
        EXPECT_EQ(again.ReadString(QStringLiteral("FormMain\\Theme")), QStringLiteral("Windows"));
    }
}

TEST(NumberFormat, PointDecimalSeparatorWhateverTheRegionalSettings)
{
    // The Bulgarian locale uses a comma as its decimal point, which the next check confirms before
    // the switch.
    QLocale::setDefault(QLocale(QLocale::Bulgarian, QLocale::Bulgaria));
    EXPECT_EQ(QLocale().decimalPoint(), QStringLiteral(","));
    // After the call, the default QLocale parses and prints "1.5" with a point and prints 1234567
    // with no group separator. The C library's strtod reads a point as well.
    UsePointDecimalSeparator();
    bool ok = false;
    EXPECT_DOUBLE_EQ(QLocale().toDouble(QStringLiteral("1.5"), &ok), 1.5);
    EXPECT_TRUE(ok);
    EXPECT_EQ(QLocale().toString(1.5), QStringLiteral("1.5"));
    EXPECT_EQ(QLocale().toString(1234567), QStringLiteral("1234567"));
    EXPECT_DOUBLE_EQ(std::strtod("1.5", nullptr), 1.5);
}
