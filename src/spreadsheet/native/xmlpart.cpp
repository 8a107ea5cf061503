/*
 * Implements the helpers declared beside it. parse loads a part with pugixml and refuses it for
 * malformed XML or a DOCTYPE at top level. child and attribute scan in order and compare local
 * names, so any prefix reads the same.
 */
#include "spreadsheet/native/xmlpart.h"

#include "spreadsheet/native/xlsformaterror.h"

namespace nolt::xmlpart {

void parse(std::string& text, pugi::xml_document& doc)
{
    // parse_doctype keeps a DOCTYPE as a node so that it can be refused;
    // parse_ws_pcdata_single keeps a text made of blanks alone.
    const unsigned options = pugi::parse_default | pugi::parse_doctype | pugi::parse_ws_pcdata_single;
    const pugi::xml_parse_result result =
        doc.load_buffer_inplace(text.data(), text.size(), options, pugi::encoding_auto);
    if (!result)
        throw XlsFormatError::damaged();
    // A document type declaration can only stand in the prolog, so the document's direct children
    // are the only nodes to check.
    for (pugi::xml_node n = doc.first_child(); n; n = n.next_sibling()) {
        if (n.type() == pugi::node_doctype)
            throw XlsFormatError::declarations();
    }
}

pugi::xml_node child(const pugi::xml_node& node, const char* local)
{
    for (pugi::xml_node n = node.first_child(); n; n = n.next_sibling()) {
        if (is(n, local))
            return n;
    }
    // An empty node tests as false, so callers can check the result without a separate found flag.
    return pugi::xml_node();
}

pugi::xml_attribute attribute(const pugi::xml_node& node, const char* local)
{
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
        if (std::strcmp(localName(a.name()), local) == 0)
            return a;
    }
    return pugi::xml_attribute();
}

} // namespace nolt::xmlpart
