// TDatabaseList: the configured databases, held as the XML document of the
// list file ("nolt2005.xml" in the data folder) with one TDatabaseItem per
// "database" element. The list owns its entries and the document.
#pragma once

#include "connection/databaseitem.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <pugixml.hpp>

#include <memory>
#include <vector>

namespace nolt {

class TDatabaseList {
public:
    TDatabaseList();
    ~TDatabaseList();
    TDatabaseList(const TDatabaseList&) = delete;
    TDatabaseList& operator=(const TDatabaseList&) = delete;

    // The file SaveList writes; LoadList sets it too.
    QString FileName() const { return m_fileName; }
    void SetFileName(const QString& path) { m_fileName = path; }

    // Parses the file and rebuilds the entries in document order. Throws
    // XmlFileError when the file cannot be read; the list is then empty.
    void LoadList(const QString& path);
    // Replaces the list file with the document (Windows-1251, owner-only).
    void SaveList() const;

    TDatabaseItem* AddItem();
    void RemoveItem(TDatabaseItem* item);
    int Count() const { return int(m_items.size()); }
    TDatabaseItem* Item(int index) const { return m_items.at(size_t(index)).get(); }
    int IndexOf(const TDatabaseItem* item) const;

    TDatabaseItem* DefaultItem() const;
    void SetDefaultItem(TDatabaseItem* item);

    // One line per entry: its name (the entry is found again by index).
    QStringList FillNames() const;

    const pugi::xml_document& Document() const { return m_doc; }

private:
    pugi::xml_node Databases();
    void Rebuild();

    pugi::xml_document m_doc;
    std::vector<std::unique_ptr<TDatabaseItem>> m_items;
    QString m_fileName;
};

// The list file's name in a data folder (which ends in a separator or is empty).
QString DatabaseListFileName(const QString& dataFolder);

} // namespace nolt
