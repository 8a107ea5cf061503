// TXmlDocumentFile: reads and writes the program's small XML configuration
// files (database list, window settings) through pugixml, in the file's code
// page, with one element per line and an atomic, owner-only replace on save.
#pragma once

#include <QString>

#include <pugixml.hpp>

#include <stdexcept>

namespace nolt {

// A configuration file that cannot be read or written; what() is the text
// shown to the user.
class XmlFileError : public std::runtime_error {
public:
    explicit XmlFileError(const QString& text) : std::runtime_error(text.toStdString()) {}
    QString text() const { return QString::fromUtf8(what()); }
};

class TXmlDocumentFile {
public:
    enum class Encoding { Utf8, Windows1251 };
    enum class Layout {
        ValueOnOwnLine, // <name>\n    value\n  </name> (readers trim the text)
        ValueInline     // <name>value</name>
    };

    // Parses the file into doc. Throws XmlFileError when the file cannot be
    // opened or is not well-formed XML; doc is then left empty.
    static void Load(pugi::xml_document& doc, const QString& path, Encoding encoding);

    // Replaces the file with the document, indenting two spaces per level and
    // without an XML declaration for Windows-1251 files. Characters the code
    // page lacks are written as character references, so nothing is lost;
    // where names or comments hold such characters (a file that was read as
    // UTF-8), the file is written as UTF-8 with a byte-order mark instead. The
    // file is written under a temporary name and renamed into place, readable
    // by its owner only. Throws XmlFileError on failure; the old file survives.
    static void Save(const pugi::xml_document& doc, const QString& path, Encoding encoding,
                     Layout layout);

    // The serialised text, as Save writes it before encoding.
    static QString ToText(const pugi::xml_document& doc, Layout layout);

    // A valid element name for a key: characters not allowed in XML names
    // become "_" (and a leading digit, dot or hyphen gets a "_" in front).
    static QString ElementName(const QString& key);
};

} // namespace nolt
