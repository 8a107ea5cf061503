/*
 * Copies an entry's connection settings into a plain field set and back through TDatabaseItem's
 * getters and setters. It also edits the "name=value" parameter lines, where names are matched by
 * the trimmed text before the first '='.
 */
#include "connection/databasefields.h"

namespace nolt {

namespace {

const char* const kCodePageParam = "lc_type";

// A line without '=' is named by its whole trimmed text, so " lc_type " matches.
QString LineName(const QString& line)
{
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    return (eq < 0 ? line : line.left(eq)).trimmed();
}

} // namespace

QString NoCodePageText()
{
    return QStringLiteral("<няма>");
}

QStringList CodePageNames()
{
    return QStringLiteral("<няма>,ASCII,BIG_5,CYRL,DOS437,DOS850,DOS852,DOS857,DOS860,DOS861,"
                          "DOS863,DOS865,EUCJ_0208,GB_2312,ISO8859_1,KSC_5601,NEXT,NONE,OCTETS,"
                          "SJIS_0208,UNICODE_FSS,WIN1250,WIN1251,WIN1252,WIN1253,WIN1254")
        .split(QLatin1Char(','));
}

QStringList ProtocolNames()
{
    return {ProtocolTypeName(TProtocolType::TCP), ProtocolTypeName(TProtocolType::NetBEU),
            ProtocolTypeName(TProtocolType::SPX)};
}

TDatabaseFields LoadFields(TDatabaseItem& entry)
{
    TDatabaseFields fields;
    const QString codePage = entry.CodePage();
    // "<няма>" is a caption, never a stored code page.
    if (codePage != NoCodePageText() && CodePageNames().contains(codePage))
        fields.codePage = codePage;
    fields.params = entry.GetParams();
    fields.server = entry.Server();
    fields.databaseName = entry.DatabaseName();
    fields.connectionType = entry.ConnectionType();
    fields.protocol = entry.Protocol();
    return fields;
}

void StoreFields(const TDatabaseFields& fields, TDatabaseItem& entry)
{
    entry.SetCodePage(fields.codePage);
    entry.SetParams(fields.params);
    entry.SetServer(fields.server);
    entry.SetDatabaseName(fields.databaseName);
    entry.SetConnectionType(fields.connectionType);
    entry.SetProtocol(fields.protocol);
}

// Other lines keep their order. The first lc_type line is replaced in place, and later ones are
// dropped. For example, ["a=1","lc_type=X","lc_type=Y"] with WIN1251 gives
// ["a=1","lc_type=WIN1251"], and with "<няма>" gives ["a=1"]. When there is no lc_type line, the
// new one is appended.
QStringList LinesWithCodePage(const QStringList& lines, const QString& codePage)
{
    const bool none = codePage.isEmpty() || codePage == NoCodePageText();
    const QString line = QLatin1String(kCodePageParam) + QLatin1Char('=') + codePage;
    QStringList result;
    bool placed = false;
    for (const QString& existing : lines) {
        if (LineName(existing) != QLatin1String(kCodePageParam)) {
            result << existing;
        } else if (!none && !placed) {
            result << line;
            placed = true;
        }
    }
    if (!none && !placed)
        result << line;
    return result;
}

QString ParamValue(const QStringList& lines, const QString& name)
{
    for (const QString& line : lines) {
        if (LineName(line) == name) {
            const qsizetype eq = line.indexOf(QLatin1Char('='));
            // The value is everything after the first '=', not trimmed; a matching line without
            // '=' gives an empty value, as no match does.
            return eq < 0 ? QString() : line.mid(eq + 1);
        }
    }
    return {};
}

} // namespace nolt
