// libFuzzer entry for taking a workbook out of a division's .zip archive: any
// bytes as the archive end in "extracted", "not there" or a TArchiveError,
// and the only file ever written is the expected workbook in the target
// folder: nothing beside it, nothing outside it, no temporary file left, and
// nothing at all when the archive was refused.
#include "fuzzcheck.h"

#include "intake/archiveextractor.h"

using namespace nolt;
using nolt::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The private folder holds the archive and the target folder "out"; a
    // second folder beside "out" must stay empty.
    static nolt::fuzz::PrivateFolder folder;
    folder.Clear();
    const QString archive = folder.file(QStringLiteral("a.zip"));
    nolt::fuzz::WriteFile(archive, QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    QDir(folder.path()).mkpath(QStringLiteral("out"));
    QDir(folder.path()).mkpath(QStringLiteral("side"));

    // A small size bound keeps a zip bomb from filling the disk.
    const TArchiveExtractor extractor(64 * 1024);
    // The workbook may be a.xls, a.xlsx or a.ods; the name extracted says which.
    QString extracted;
    bool refused = false;
    try {
        extracted = extractor.ExtractWorkbook(archive, folder.file(QStringLiteral("out")),
                                              ExpectedWorkbookNames(QStringLiteral("a.zip")));
    } catch (const TArchiveError&) {
        refused = true;
    }

    QStringList expected{QStringLiteral("a.zip"), QStringLiteral("out"), QStringLiteral("side")};
    if (!extracted.isEmpty()) {
        Check(ExpectedWorkbookNames(QStringLiteral("a.zip")).contains(extracted),
              QStringLiteral("extracted an unexpected name: ") + extracted);
        expected << QStringLiteral("out/") + extracted;
    }
    expected.sort();
    const QStringList entries = folder.Entries();
    Check(entries == expected,
          QStringLiteral("written: %1 (extracted %2, refused %3)")
              .arg(entries.join(QLatin1Char(' ')))
              .arg(extracted)
              .arg(refused));
    if (!extracted.isEmpty()) {
        const QFileInfo workbook(folder.file(QStringLiteral("out/") + extracted));
        Check(workbook.isFile() && !workbook.isSymLink() && workbook.size() <= 64 * 1024,
              QStringLiteral("the workbook is not a plain file within the bound"));
    }
    return 0;
}
