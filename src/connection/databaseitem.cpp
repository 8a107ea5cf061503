/*
 * Maps one database entry onto its XML element. Each getter reads a child element's trimmed text,
 * and each setter replaces that text, creating the child through ChildElement when it is missing.
 * The user name, password, code page and free-form parameters sit under a nested "parameters"
 * child, which GetParams and SetParams turn into and from "name=value" lines. ConnectionType and
 * CodePage can write to the document while reading, so they are not const. ConnectionString and
 * AssignFrom combine the accessors: one builds the client's database name from type, protocol,
 * server and path, and the other copies each field in turn.
 */
#include "connection/databaseitem.h"

#include "appcore/xmldocumentfile.h"

namespace nolt {

namespace {

const char* const kParameters = "parameters";
const char* const kUserName = "user_name";
const char* const kPassword = "password";
const char* const kCodePage = "lc_type";

// Returns the first child of that name, or appends an empty one when there is none. Setters
// therefore always have an element to write into, and a second call with the same name finds the
// child just appended rather than adding a duplicate.
pugi::xml_node ChildElement(pugi::xml_node parent, const char* name)
{
    pugi::xml_node node = parent.child(name);
    if (!node)
        node = parent.append_child(name);
    return node;
}

} // namespace

QString ConnectionTypeName(TConnectionType type)
{
    return type == TConnectionType::Remote ? QStringLiteral("Remote") : QStringLiteral("Local");
}

QString ProtocolTypeName(TProtocolType protocol)
{
    // TCP and any value outside the enumeration both reach the shared return below.
    switch (protocol) {
    case TProtocolType::NetBEU: return QStringLiteral("NetBEU");
    case TProtocolType::SPX: return QStringLiteral("SPX");
    case TProtocolType::TCP: break;
    }
    return QStringLiteral("TCP");
}

QString NodeText(pugi::xml_node element)
{
    QString text;
    // Joins every text and CDATA child and skips element children, so mixed content "a<b/>c" reads
    // as "ac". Trimming runs once, on the joined text. A null element has no children, so an
    // absent child reads as the empty string.
    for (pugi::xml_node child : element.children()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
            text += QString::fromUtf8(child.value());
    }
    return text.trimmed();
}

void SetNodeText(pugi::xml_node element, const QString& value)
{
    // The next sibling is taken before removal, so the loop still reaches every later child after
    // the current one is detached.
    for (pugi::xml_node child = element.first_child(); child;) {
        pugi::xml_node next = child.next_sibling();
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
            element.remove_child(child);
        child = next;
    }
    // An empty value leaves the element with no text node at all. Otherwise the new text goes
    // first, ahead of any child elements that were kept.
    if (!value.isEmpty())
        element.prepend_child(pugi::node_pcdata).set_value(value.toUtf8().constData());
}

QString TDatabaseItem::ChildText(const char* name) const
{
    return NodeText(m_element.child(name));
}

void TDatabaseItem::SetChildText(const char* name, const QString& value)
{
    SetNodeText(ChildElement(m_element, name), value);
}

pugi::xml_node TDatabaseItem::Parameters()
{
    return ChildElement(m_element, kParameters);
}

QString TDatabaseItem::Name() const { return ChildText("name"); }
void TDatabaseItem::SetName(const QString& value) { SetChildText("name", value); }
QString TDatabaseItem::Server() const { return ChildText("server"); }
void TDatabaseItem::SetServer(const QString& value) { SetChildText("server", value); }
QString TDatabaseItem::DatabaseName() const { return ChildText("databasename"); }
void TDatabaseItem::SetDatabaseName(const QString& value) { SetChildText("databasename", value); }

// A recognised name wins. Otherwise the type follows Server(): an empty server gives Local, and
// server "db1" gives Remote.
TConnectionType TDatabaseItem::ConnectionType()
{
    const pugi::xml_node node = m_element.child("connection");
    const QString text = NodeText(node);
    if (text == QLatin1String("Local"))
        return TConnectionType::Local;
    if (text == QLatin1String("Remote"))
        return TConnectionType::Remote;
    const TConnectionType derived =
        Server().isEmpty() ? TConnectionType::Local : TConnectionType::Remote;
    // An unknown name is left as it stands; only a missing element is filled in.
    if (!node)
        SetConnectionType(derived);
    return derived;
}

void TDatabaseItem::SetConnectionType(TConnectionType type)
{
    SetChildText("connection", ConnectionTypeName(type));
}

TProtocolType TDatabaseItem::Protocol() const
{
    // Matching is exact and case-sensitive after trimming, so "spx" or "tcp" both read as TCP.
    const QString text = ChildText("protocol");
    if (text == QLatin1String("NetBEU"))
        return TProtocolType::NetBEU;
    if (text == QLatin1String("SPX"))
        return TProtocolType::SPX;
    return TProtocolType::TCP;
}

void TDatabaseItem::SetProtocol(TProtocolType protocol)
{
    SetChildText("protocol", ProtocolTypeName(protocol));
}

QString TDatabaseItem::UserName() const
{
    // Reads without creating anything: a missing "parameters" or user_name child yields the empty
    // string. CodePage behaves differently because it goes through ChildElement.
    return NodeText(m_element.child(kParameters).child(kUserName));
}

void TDatabaseItem::SetUserName(const QString& value)
{
    SetNodeText(ChildElement(Parameters(), kUserName), value);
}

QString TDatabaseItem::Password() const
{
    return NodeText(m_element.child(kParameters).child(kPassword));
}

void TDatabaseItem::SetPassword(const QString& value)
{
    SetNodeText(ChildElement(Parameters(), kPassword), value);
}

QString TDatabaseItem::CodePage()
{
    // ChildElement creates both "parameters" and "lc_type" when they are missing, so merely
    // reading the code page changes the document.
    return NodeText(ChildElement(Parameters(), kCodePage));
}

void TDatabaseItem::SetCodePage(const QString& value)
{
    SetNodeText(ChildElement(Parameters(), kCodePage), value);
}

void TDatabaseItem::SetParam(const QString& name, const QString& value)
{
    // The free-form name goes through TXmlDocumentFile::ElementName before it is used as an
    // element name. The UTF-8 buffer is kept in key so its constData stays alive for the call
    // below.
    const QByteArray key = TXmlDocumentFile::ElementName(name).toUtf8();
    SetNodeText(ChildElement(Parameters(), key.constData()), value);
}

QStringList TDatabaseItem::GetParams() const
{
    QStringList lines;
    // Only element children count, and one with empty text is left out. A parameter set to blank
    // therefore vanishes from the lines although its element remains.
    for (pugi::xml_node child : m_element.child(kParameters).children()) {
        if (child.type() != pugi::node_element)
            continue;
        const QString value = NodeText(child);
        if (!value.isEmpty())
            lines << QString::fromUtf8(child.name()) + QLatin1Char('=') + value;
    }
    return lines;
}

void TDatabaseItem::SetParams(const QStringList& lines)
{
    QStringList names;
    for (const QString& line : lines) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // The name is the trimmed text before the first '='. A line with no '=' gives an empty
        // value. For example, "lc_type=WIN1251=x" writes the untrimmed value "WIN1251=x". Blank
        // names are skipped before ElementName is called.
        const QString raw = (eq < 0 ? line : line.left(eq)).trimmed();
        const QString name = raw.isEmpty() ? raw : TXmlDocumentFile::ElementName(raw);
        if (name.isEmpty())
            continue;
        SetParam(name, eq < 0 ? QString() : line.mid(eq + 1));
        // The converted names are collected so that the removal pass compares them with
        // child.name() in the same form.
        names << name;
    }
    pugi::xml_node params = Parameters();
    // Removes every parameter element whose name no line produced, including user_name, password
    // and lc_type when the lines omit them. next is saved before removal, as in SetNodeText.
    for (pugi::xml_node child = params.first_child(); child;) {
        pugi::xml_node next = child.next_sibling();
        if (child.type() == pugi::node_element
            && !names.contains(QString::fromUtf8(child.name())))
            params.remove_child(child);
        child = next;
    }
}

bool TDatabaseItem::IsDefault() const
{
    // Only the exact attribute text "yes" counts. A missing attribute reads as empty and so as
    // false.
    return QString::fromUtf8(m_element.attribute("default").value()) == QLatin1String("yes");
}

void TDatabaseItem::SetDefault(bool flag)
{
    // An existing attribute is overwritten with "yes" or "no". A missing one is created only to
    // set it, so clearing an unmarked entry adds nothing.
    pugi::xml_attribute attribute = m_element.attribute("default");
    if (attribute)
        attribute.set_value(flag ? "yes" : "no");
    else if (flag)
        m_element.append_attribute("default").set_value("yes");
}

QString TDatabaseItem::ConnectionString()
{
    // ConnectionType() may write a missing connection element back before the string is built.
    if (ConnectionType() == TConnectionType::Local)
        return DatabaseName();
    QString pattern;
    switch (Protocol()) {
    case TProtocolType::TCP: pattern = QStringLiteral("%1:%2"); break;
    case TProtocolType::NetBEU: pattern = QStringLiteral("\\\\%1\\%2"); break;
    case TProtocolType::SPX: pattern = QStringLiteral("%1@%2"); break;
    }
    // Built by hand so that a "%1" inside a name stays literal.
    const QString server = Server();
    const QString path = DatabaseName();
    // Example for NetBEU: the pattern is \\%1\%2, so first is 2 and second is 5. With server "srv"
    // and path "c:/db.fdb" the result is \\srv\c:/db.fdb.
    const qsizetype first = pattern.indexOf(QLatin1String("%1"));
    const qsizetype second = pattern.indexOf(QLatin1String("%2"));
    return pattern.left(first) + server + pattern.mid(first + 2, second - first - 2) + path;
}

void TDatabaseItem::AssignFrom(TDatabaseItem& other)
{
    // An entry assigned to itself is left untouched.
    if (&other == this)
        return;
    // Parameters go first because SetParams drops every parameter element its lines do not name,
    // and GetParams omits empty values. The setters below then rewrite the user name, password and
    // code page explicitly. The default mark is not copied.
    SetParams(other.GetParams());
    SetName(other.Name());
    SetDatabaseName(other.DatabaseName());
    SetServer(other.Server());
    SetConnectionType(other.ConnectionType());
    SetProtocol(other.Protocol());
    SetUserName(other.UserName());
    SetPassword(other.Password());
    SetCodePage(other.CodePage());
}

} // namespace nolt
