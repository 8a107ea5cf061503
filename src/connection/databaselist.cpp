/*
 * Owns the parsed list file and a vector of TDatabaseItem views, one per "database" element under
 * the "databases" root, in document order. LoadList parses the file and Rebuild recreates the
 * views. AddItem and RemoveItem change the document and the vector together, so the vector's order
 * matches the document's. Item pointers stay valid until their entry is removed or the list is
 * reloaded.
 */
#include "connection/databaselist.h"

#include "appcore/xmldocumentfile.h"

namespace nolt {

TDatabaseList::TDatabaseList() = default;
TDatabaseList::~TDatabaseList() = default;

pugi::xml_node TDatabaseList::Databases()
{
    pugi::xml_node node = m_doc.child("databases");
    if (!node)
        node = m_doc.append_child("databases");
    return node;
}

void TDatabaseList::Rebuild()
{
    m_items.clear();
    // A missing root yields no entries rather than creating one. Elements with other names under
    // the root are ignored.
    for (pugi::xml_node element : m_doc.child("databases").children("database"))
        m_items.push_back(std::make_unique<TDatabaseItem>(element));
}

void TDatabaseList::LoadList(const QString& path)
{
    m_fileName = path;
    // The views are cleared before loading, so none points into the document Load replaces, and
    // the list stays empty if Load throws.
    m_items.clear();
    TXmlDocumentFile::Load(m_doc, path, TXmlDocumentFile::Encoding::Windows1251);
    Rebuild();
}

void TDatabaseList::SaveList() const
{
    TXmlDocumentFile::Save(m_doc, m_fileName, TXmlDocumentFile::Encoding::Windows1251,
                           TXmlDocumentFile::Layout::ValueOnOwnLine);
}

TDatabaseItem* TDatabaseList::AddItem()
{
    m_items.push_back(std::make_unique<TDatabaseItem>(Databases().append_child("database")));
    return m_items.back().get();
}

void TDatabaseList::RemoveItem(TDatabaseItem* item)
{
    const int index = IndexOf(item);
    if (index < 0)
        return;
    // The element is detached from the document first, while item is still alive, and only then is
    // its owner erased.
    Databases().remove_child(item->Element());
    m_items.erase(m_items.begin() + index);
}

int TDatabaseList::IndexOf(const TDatabaseItem* item) const
{
    for (size_t i = 0; i < m_items.size(); ++i) {
        if (m_items[i].get() == item)
            return int(i);
    }
    return -1;
}

TDatabaseItem* TDatabaseList::DefaultItem() const
{
    for (const auto& item : m_items) {
        if (item->IsDefault())
            return item.get();
    }
    return nullptr;
}

void TDatabaseList::SetDefaultItem(TDatabaseItem* item)
{
    // Every entry marked "yes" is cleared, not only the first, so a hand-edited
    // file with two defaults ends with exactly one.
    for (const auto& entry : m_items) {
        if (entry.get() != item && entry->IsDefault())
            entry->SetDefault(false);
    }
    // A null item just clears every default mark.
    if (item)
        item->SetDefault(true);
}

QStringList TDatabaseList::FillNames() const
{
    QStringList names;
    for (const auto& item : m_items)
        names << item->Name();
    return names;
}

QString DatabaseListFileName(const QString& dataFolder)
{
    // dataFolder is prepended unchanged, so it must already end with a separator. An empty folder
    // gives a name relative to the current directory.
    return dataFolder + QStringLiteral("nolt2005.xml");
}

} // namespace nolt
