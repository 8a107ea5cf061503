// libFuzzer entry for the database list file: any bytes as "nolt2005.xml"
// end in a list or an XmlFileError. A list that was read survives saving:
// read again it gives every entry the same values (name, server, database,
// connection type, protocol, user, password, code page, parameters, default,
// connection string).
#include "fuzzcheck.h"

#include "connection/databaselist.h"
#include "appcore/xmldocumentfile.h"

using namespace nolt;
using nolt::fuzz::Check;

namespace {

QStringList View(TDatabaseItem& item)
{
    return {item.Name(), item.Server(), item.DatabaseName(),
            ConnectionTypeName(item.ConnectionType()), ProtocolTypeName(item.Protocol()),
            item.UserName(), item.Password(), item.CodePage(),
            item.GetParams().join(QLatin1Char('\n')), item.IsDefault() ? QStringLiteral("yes") : QString(),
            item.ConnectionString()};
}

QList<QStringList> Views(TDatabaseList& list)
{
    QList<QStringList> views;
    for (int i = 0; i < list.Count(); ++i)
        views << View(*list.Item(i));
    return views;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static nolt::fuzz::PrivateFolder folder;
    folder.Clear();
    const QString path = folder.file(QStringLiteral("nolt2005.xml"));
    nolt::fuzz::WriteFile(path, QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));

    TDatabaseList list;
    try {
        list.LoadList(path);
    } catch (const XmlFileError&) {
        Check(list.Count() == 0, QStringLiteral("entries left after a failed read"));
        return 0;
    }
    const QList<QStringList> before = Views(list);
    (void)list.FillNames();
    (void)list.DefaultItem();
    list.SaveList();

    TDatabaseList again;
    try {
        again.LoadList(path);
    } catch (const XmlFileError& error) {
        nolt::fuzz::Fail(QStringLiteral("the saved list cannot be read: ") + error.text());
    }
    const QList<QStringList> after = Views(again);
    for (int i = 0; i < before.size() && i < after.size(); ++i)
        for (int k = 0; k < before[i].size(); ++k)
            Check(before[i][k] == after[i][k], QStringLiteral("the saved list reads differently: entry %1 field %2: [%3] / [%4]")
                                                   .arg(i).arg(k).arg(before[i][k], after[i][k]));
    Check(before == after, QStringLiteral("the saved list reads differently"));
    // (The bytes may change over the first saves: text a hand-made file mixes
    // between elements is gathered in front of them; the values stay.)

    // A copy of an entry describes the same database.
    if (list.Count() > 0) {
        TDatabaseItem* copy = list.AddItem();
        copy->AssignFrom(*list.Item(0));
        QStringList a = View(*list.Item(0)), b = View(*copy);
        a.removeAt(9);
        b.removeAt(9);
        // Parameters are copied one per name, under a valid element name: a
        // hand-made list naming one twice, or with a name that is none (bytes
        // that are not UTF-8), comes across with one value, renamed.
        QStringList names;
        for (const QString& line : list.Item(0)->GetParams()) {
            const QString name = line.section(QLatin1Char('='), 0, 0);
            const bool odd = names.contains(name) || TXmlDocumentFile::ElementName(name) != name;
            names << name;
            if (odd) {
                a.removeAt(8);
                b.removeAt(8);
                break;
            }
        }
        Check(a == b, QStringLiteral("AssignFrom gives another database: [%1] / [%2]")
                          .arg(a.join(QLatin1Char('|')), b.join(QLatin1Char('|'))));
    }
    Check(folder.Entries() == QStringList{QStringLiteral("nolt2005.xml")}, QStringLiteral("stray files"));
    return 0;
}
