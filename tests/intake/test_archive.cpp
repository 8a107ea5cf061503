// TArchiveExtractor on real .zip archives: the expected workbook lands beside
// the archive, and hostile or broken archives are refused with nothing
// written outside (or inside) the folder.
#include "intake/archiveextractor.h"
#include "intake/zipentrynames.h"
#include "zipwriter.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace nolt {
namespace {

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class ArchiveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        ASSERT_TRUE(QDir(root.path()).mkdir(QStringLiteral("in")));
        folder = QDir(root.path()).filePath(QStringLiteral("in"));
    }
    QString In(const QString& name) const { return QDir(folder).filePath(name); }
    QString Out(const QString& name) const { return QDir(root.path()).filePath(name); }
    // What the folder holds besides the archives.
    QStringList Extracted() const
    {
        QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::Dirs
                                                   | QDir::NoDotAndDotDot);
        names.removeIf([](const QString& n) { return n.endsWith(QLatin1String(".zip")); });
        return names;
    }

    QTemporaryDir root;
    QString folder;
};

TEST_F(ArchiveTest, ExtractsTheExpectedWorkbookOnly)
{
    WriteZip(In("a.zip"), {{"readme.txt", "hello"}, {"A.XLS", "workbook bytes"}, {"sub/a.xls", "deeper"}});
    EXPECT_TRUE(TArchiveExtractor().ExtractWorkbook(In("a.zip"), folder, "a.xls"));
    EXPECT_EQ(ReadAll(In("a.xls")), QByteArray("workbook bytes"));
    EXPECT_EQ(Extracted(), QStringList{"a.xls"});
}

TEST_F(ArchiveTest, ReplacesAnEarlierCopyAndAnswersFalseWithoutTheWorkbook)
{
    QFile(In("a.xls")).open(QIODevice::WriteOnly);
    WriteZip(In("a.zip"), {{"a.xls", "new"}});
    EXPECT_TRUE(TArchiveExtractor().ExtractWorkbook(In("a.zip"), folder, "a.xls"));
    EXPECT_EQ(ReadAll(In("a.xls")), QByteArray("new"));

    WriteZip(In("b.zip"), {{"other.xls", "x"}});
    EXPECT_FALSE(TArchiveExtractor().ExtractWorkbook(In("b.zip"), folder, "b.xls"));
    EXPECT_FALSE(QFileInfo::exists(In("b.xls")));
}

// The workbook may be in any format the reader takes; .xls comes first.
TEST_F(ArchiveTest, TheWorkbookMayBeXlsXlsxOrOds)
{
    EXPECT_EQ(ExpectedWorkbookNames(QStringLiteral("a.zip")), (QStringList{"a.xls", "a.xlsx", "a.ods"}));
    EXPECT_EQ(ExpectedWorkbookNames(QStringLiteral("zipdata.zip")),
              (QStringList{"xlsdata.xls", "xlsdata.xlsx", "xlsdata.ods"}));
    EXPECT_EQ(ExpectedWorkbookNames(QStringLiteral("A.ZIP")), QStringList{"A.ZIP"});

    const struct {
        const char* archive;
        QVector<TZipEntry> entries;
        const char* extracted;
    } cases[] = {
        {"o.zip", {{"readme.txt", "x"}, {"O.ODS", "ods"}}, "o.ods"},
        {"x.zip", {{"x.ods", "ods"}, {"x.xlsx", "xlsx"}}, "x.xlsx"},
        {"b.zip", {{"b.xlsx", "xlsx"}, {"b.xls", "xls"}, {"b.ods", "ods"}}, "b.xls"},
        {"n.zip", {{"n.xlsm", "xlsm"}, {"sub/n.xlsx", "deeper"}}, ""},
    };
    for (const auto& c : cases) {
        const QString archive = QString::fromLatin1(c.archive);
        WriteZip(In(archive), c.entries);
        EXPECT_EQ(TArchiveExtractor().ExtractWorkbook(In(archive), folder, ExpectedWorkbookNames(archive)),
                  QString::fromLatin1(c.extracted))
            << c.archive;
    }
    EXPECT_EQ(ReadAll(In("b.xls")), QByteArray("xls"));
    EXPECT_EQ(ReadAll(In("x.xlsx")), QByteArray("xlsx"));
    EXPECT_EQ(Extracted(), (QStringList{"b.xls", "o.ods", "x.xlsx"}));
}

// Made as Windows archivers make them: the Cyrillic name in code page 866
// without the UTF-8 flag, beside a name flagged as UTF-8.
TEST_F(ArchiveTest, NamesWithoutTheUtf8FlagAreCp866)
{
    const QString archive = In(QStringLiteral("отчет_101.zip"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(NOLT_FIXTURES_DIR "/intake/cp866.zip"), archive));
    EXPECT_EQ(ZipEntryNames(archive), (QStringList{QStringLiteral("отчет_101.xls"), QStringLiteral("бележка.txt")}));
    EXPECT_EQ(TArchiveExtractor().ExtractWorkbook(archive, folder, ExpectedWorkbookNames(QStringLiteral("отчет_101.zip"))),
              QStringLiteral("отчет_101.xls"));
    EXPECT_EQ(ReadAll(In(QStringLiteral("отчет_101.xls"))),
              ReadAll(QStringLiteral(NOLT_FIXTURES_DIR "/intake/101.xls")));
    EXPECT_EQ(DecodeCp866(QByteArray("\x8e\xe2\xe7\xa5\xe2 \xf0\xf1 \xfc")), QStringLiteral("Отчет Ёё №"));
}

TEST_F(ArchiveTest, RefusesHostileAndBrokenArchives)
{
    struct Case { const char* name; QVector<TZipEntry> entries; };
    const QVector<Case> cases = {
        {"slip", {{"../evil.xls", "x"}, {"slip.xls", "ok"}}},
        {"slipdeep", {{"sub/../../evil.xls", "x"}, {"slipdeep.xls", "ok"}}},
        {"absolute", {{Out("evil.xls"), "x"}, {"absolute.xls", "ok"}}},
        {"link", {TZipEntry::Link("link.xls", Out("evil.xls"))}},
        {"big", {TZipEntry::Zeros("big.xls", 3 << 20)}},
    };
    const TArchiveExtractor extractor(1 << 20);   // 1 MiB bound for the test
    for (const Case& c : cases) {
        const QString archive = In(QString::fromLatin1(c.name) + ".zip");
        WriteZip(archive, c.entries);
        EXPECT_THROW(extractor.ExtractWorkbook(archive, folder, QString::fromLatin1(c.name) + ".xls"), TArchiveError)
            << c.name;
    }
    QFile garbage(In("garbage.zip"));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write("PK\x03\x04 this is no archive at all");
    garbage.close();
    EXPECT_THROW(extractor.ExtractWorkbook(In("garbage.zip"), folder, "garbage.xls"), TArchiveError);
    EXPECT_THROW(extractor.ExtractWorkbook(In("missing.zip"), folder, "missing.xls"), TArchiveError);

    EXPECT_FALSE(QFileInfo::exists(Out("evil.xls")));
    EXPECT_TRUE(Extracted().isEmpty()) << Extracted().join(", ").toStdString();
}

TEST_F(ArchiveTest, ALinkAtTheTargetIsRefusedAndNotFollowed)
{
    QFile outside(Out("victim.txt"));
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.write("keep me");
    outside.close();
    ASSERT_TRUE(QFile::link(Out("victim.txt"), In("d.xls")));
    WriteZip(In("d.zip"), {{"d.xls", "data"}});
    EXPECT_THROW(TArchiveExtractor().ExtractWorkbook(In("d.zip"), folder, "d.xls"), TArchiveError);
    EXPECT_EQ(ReadAll(Out("victim.txt")), QByteArray("keep me"));
}

} // namespace
} // namespace nolt
