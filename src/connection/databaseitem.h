// TDatabaseItem: one configured database, a view of one "database" element of
// the database list document. Reading an absent value yields the empty text;
// writing one creates its element.
#pragma once

#include <QString>
#include <QStringList>

#include <pugixml.hpp>

namespace nolt {

enum class TConnectionType { Local, Remote };
enum class TProtocolType { TCP, NetBEU, SPX };

QString ConnectionTypeName(TConnectionType type);
QString ProtocolTypeName(TProtocolType type);

class TDatabaseItem {
public:
    explicit TDatabaseItem(pugi::xml_node element) : m_element(element) {}

    QString Name() const;
    void SetName(const QString& value);
    QString Server() const;
    void SetServer(const QString& value);
    QString DatabaseName() const;
    void SetDatabaseName(const QString& value);

    // When the element is missing the type follows the server (Remote when one
    // is named) and is written back, so the file names it from then on.
    TConnectionType ConnectionType();
    void SetConnectionType(TConnectionType type);
    // TCP when the element is missing or holds an unknown name.
    TProtocolType Protocol() const;
    void SetProtocol(TProtocolType protocol);

    QString UserName() const;
    void SetUserName(const QString& value);
    QString Password() const;
    void SetPassword(const QString& value);
    // Reading creates the element with the empty text when it is missing.
    QString CodePage();
    void SetCodePage(const QString& value);

    // Writes one child of "parameters", creating it when missing.
    void SetParam(const QString& name, const QString& value);
    // "name=value" for every parameter with a non-empty value, in document order.
    QStringList GetParams() const;
    // Writes every line's parameter, then drops parameters no line names.
    void SetParams(const QStringList& lines);

    bool IsDefault() const;
    void SetDefault(bool flag);

    // The database name the client library opens: "server:path" style for a
    // Remote entry (by protocol), the path alone for a Local one.
    QString ConnectionString();

    // Makes this entry describe the same database as the other one.
    void AssignFrom(TDatabaseItem& other);

    pugi::xml_node Element() const { return m_element; }

private:
    QString ChildText(const char* name) const;
    void SetChildText(const char* name, const QString& value);
    pugi::xml_node Parameters();

    pugi::xml_node m_element;
};

// Element text as the program sees it: UTF-8 decoded and trimmed.
QString NodeText(pugi::xml_node element);
// Replaces the element's text content, keeping its child elements.
void SetNodeText(pugi::xml_node element, const QString& value);

} // namespace nolt
