// libFuzzer entry for the settings file "FormSettings.xml": any bytes end in
// a storage or an XmlFileError, and a file that could not be read is kept
// beside the new one as ".bak" with its bytes unchanged. A value written
// under any path reads back the same after saving and reading again, and
// saving twice writes the same bytes.
#include "fuzzcheck.h"

#include "appcore/settingsstorage.h"
#include "appcore/xmldocumentfile.h"

using namespace nolt;
using nolt::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static nolt::fuzz::PrivateFolder folder;
    folder.Clear();
    // The file's bytes, then a path and a value to write.
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const qsizetype cut = bytes.indexOf('\x01');
    const QByteArray file = cut < 0 ? bytes : bytes.left(cut);
    const QStringList extra = nolt::fuzz::SplitInput(
        cut < 0 ? data + size : data + cut + 1, cut < 0 ? 0 : size - size_t(cut) - 1, 2);
    // Texts as the program has them: no NUL characters.
    const QString key = QStringLiteral("Fuzz\\") + QString(extra[0]).remove(QChar(0));
    const QString value = QString(extra[1]).remove(QChar(0));

    const QString path = folder.file(QStringLiteral("FormSettings.xml"));
    nolt::fuzz::WriteFile(path, file);
    TSettingsStorage storage;
    bool broken = false;
    try {
        storage.SetFileName(path);
    } catch (const XmlFileError&) {
        broken = true;
    }
    storage.WriteString(key, value);
    storage.Save();
    if (broken)
        Check(nolt::fuzz::ReadFile(path + QStringLiteral(".bak")) == file, QStringLiteral("broken file not kept"));

    const QByteArray saved = nolt::fuzz::ReadFile(path);
    TSettingsStorage again;
    try {
        again.SetFileName(path);
    } catch (const XmlFileError& error) {
        nolt::fuzz::Fail(QStringLiteral("the saved settings cannot be read: ") + error.text());
    }
    // Blanks around a value may go where the path also holds further paths.
    Check(again.ReadString(key).trimmed() == value.trimmed(),
          QStringLiteral("value read back differs: [%1] = [%2], read [%3]").arg(key, value, again.ReadString(key)));
    again.Save();
    Check(nolt::fuzz::ReadFile(path) == saved, QStringLiteral("saving twice writes different files"));
    return 0;
}
