// TSettingsStorage: the application's settings file "FormSettings.xml" (root
// element "uMain"). A value is addressed by a path of names separated by "\";
// each segment is an element and the value is the innermost element's text.
// The whole file is read when its name is set and written by Save.
#pragma once

#include <QString>

#include <pugixml.hpp>

namespace nolt {

class TSettingsStorage {
public:
    TSettingsStorage();

    QString FileName() const { return m_fileName; }
    // Names the file and reads it; a missing file gives an empty storage. A
    // file that is not well-formed throws XmlFileError and leaves the storage
    // empty; Save then keeps a copy of that file beside it (".bak") before
    // writing, so nothing is lost.
    void SetFileName(const QString& path);
    // Writes the whole storage to the file.
    void Save();

    bool Contains(const QString& path) const;
    QString ReadString(const QString& path, const QString& defaultValue = QString()) const;
    void WriteString(const QString& path, const QString& value);
    // "TRUE", "YES", "Y" read as true and "FALSE", "NO", "N" as false (any
    // case); anything else gives the default. Written as "TRUE" / "FALSE".
    bool ReadBool(const QString& path, bool defaultValue) const;
    void WriteBool(const QString& path, bool value);
    int ReadInteger(const QString& path, int defaultValue) const;
    void WriteInteger(const QString& path, int value);
    // Removes the value or the whole subtree at path.
    void DeleteValue(const QString& path);

private:
    pugi::xml_node Find(const QString& path) const;
    pugi::xml_node Create(const QString& path);
    pugi::xml_node Root();

    pugi::xml_document m_doc;
    QString m_fileName;
    bool m_keepBrokenFile = false;
};

// Joins a window's storage path ("FormMain\") and a key.
QString StoragePath(const QString& windowPath, const QString& key);

} // namespace nolt
