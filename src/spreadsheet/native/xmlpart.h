// Helpers for the XML parts of .xlsx and .ods packages, read with pugixml.
// Parts are parsed in place, without any document type declaration (a part
// that carries one is refused, so no entity can ever be declared, let alone
// expanded), and elements and attributes are matched by their local name so
// that any namespace prefix a writer chose reads the same.
#pragma once

#include <pugixml.hpp>

#include <cstring>
#include <string>

namespace nolt::xmlpart {

// Parses text in place into doc (text must outlive doc). Raises
// XlsFormatError for malformed XML or a DOCTYPE.
void parse(std::string& text, pugi::xml_document& doc);

// The name without its namespace prefix.
inline const char* localName(const char* name)
{
    const char* colon = std::strchr(name, ':');
    return colon ? colon + 1 : name;
}

inline bool is(const pugi::xml_node& node, const char* local)
{
    return node.type() == pugi::node_element && std::strcmp(localName(node.name()), local) == 0;
}

// The first child element with this local name.
pugi::xml_node child(const pugi::xml_node& node, const char* local);
// The attribute with this local name (any prefix).
pugi::xml_attribute attribute(const pugi::xml_node& node, const char* local);

} // namespace nolt::xmlpart
