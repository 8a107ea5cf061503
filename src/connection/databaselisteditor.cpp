/*
 * Drives the database list editor on top of a TDatabaseList. Rows are list indices, and one entry
 * can be current, with its values copied into m_fields by LoadFields. Edits go to m_fields, and
 * StoreFields writes them back when Select moves away or CloneRow needs current values. Row
 * commands add, remove, rename and clone entries directly in the list.
 */
#include "connection/databaselisteditor.h"

#include "connection/databaselist.h"
#include "connection/logonchoice.h"
#include "schema/createdatabase.h"

#include <QFileInfo>

#include <stdexcept>

namespace nolt {

TDatabaseListEditor::TDatabaseListEditor(TDatabaseList& list)
    : m_list(list)
{
}

int TDatabaseListEditor::RowCount() const
{
    return m_list.Count();
}

TDatabaseItem* TDatabaseListEditor::Entry(int row) const
{
    // Any index outside 0..Count()-1 gives null. The row accessors turn null into a neutral value
    // instead of reaching Item's checked at().
    return row >= 0 && row < m_list.Count() ? m_list.Item(row) : nullptr;
}

QString TDatabaseListEditor::RowCaption(int row) const
{
    TDatabaseItem* entry = Entry(row);
    return entry ? entry->Name() : QString();
}

TConnectionType TDatabaseListEditor::RowConnectionType(int row) const
{
    TDatabaseItem* entry = Entry(row);
    // ConnectionType may write a missing connection element into the document, even when called
    // from this const method.
    return entry ? entry->ConnectionType() : TConnectionType::Local;
}

QString TDatabaseListEditor::RowHint(int row) const
{
    return DatabaseHint(Entry(row));
}

int TDatabaseListEditor::CurrentRow() const
{
    // IndexOf searches the list each time, so the row number follows the entry after other rows
    // are removed.
    return m_current ? m_list.IndexOf(m_current) : -1;
}

void TDatabaseListEditor::Select(int row)
{
    // The fields are stored before m_current changes. Otherwise the edits would be lost or written
    // into the newly selected row.
    StoreCurrent();
    m_current = Entry(row);
    m_fields = m_current ? LoadFields(*m_current) : TDatabaseFields();
}

void TDatabaseListEditor::StoreCurrent()
{
    if (m_current)
        StoreFields(m_fields, *m_current);
}

void TDatabaseListEditor::ChooseCodePage(const QString& name)
{
    m_fields.codePage = name == NoCodePageText() ? QString() : name;
    // An empty codePage stands for the "no code page" choice. LinesWithCodePage then updates the
    // parameter lines to match.
    m_fields.params = LinesWithCodePage(m_fields.params, m_fields.codePage);
}

int TDatabaseListEditor::AddRow()
{
    TDatabaseItem* entry = m_list.AddItem();
    // Count() already includes the new entry, so the first row added to an empty list is numbered
    // 1.
    entry->SetName(QStringLiteral("База данни #%1").arg(m_list.Count()));
    return m_list.Count() - 1;
}

void TDatabaseListEditor::RemoveRow(int row)
{
    TDatabaseItem* entry = Entry(row);
    if (!entry)
        return;
    // m_current is cleared before RemoveItem destroys the entry, so it never points at a destroyed
    // object.
    if (entry == m_current) {
        m_current = nullptr;
        m_fields = TDatabaseFields();
    }
    m_list.RemoveItem(entry);
}

bool TDatabaseListEditor::RenameRow(int row, const QString& name)
{
    TDatabaseItem* entry = Entry(row);
    // The name is checked trimmed but stored as given.
    if (!entry || name.trimmed().isEmpty())
        return false;
    entry->SetName(name);
    return true;
}

int TDatabaseListEditor::CloneRow(int row)
{
    TDatabaseItem* source = Entry(row);
    if (!source)
        return -1;
    // Storing first matters when row is the current one, because AssignFrom copies from the entry
    // and not from m_fields.
    StoreCurrent();
    const QString caption = source->Name();
    TDatabaseItem* copy = m_list.AddItem();
    copy->AssignFrom(*source);
    // The number is the row count after AddItem, so cloning in a list of three gives "#4".
    copy->SetName(QStringLiteral("%1 (Копие #%2)").arg(caption, QString::number(m_list.Count())));
    return m_list.Count() - 1;
}

bool TDatabaseListEditor::LocalControlsEnabled() const
{
    return m_current && m_fields.connectionType == TConnectionType::Local;
}

bool TDatabaseListEditor::RemoteControlsEnabled() const
{
    return m_current && m_fields.connectionType == TConnectionType::Remote;
}

void TDatabaseListEditor::CreateLocalDatabase(const QString& path)
{
    if (path.isEmpty())
        return;
    if (QFileInfo::exists(path))
        throw std::runtime_error(QStringLiteral("Файлът вече съществува: %1").arg(path).toStdString());
    // A blank user name from the parameter lines falls back to SYSDBA. The password is passed
    // exactly as read.
    QString user = ParamValue(m_fields.params, QStringLiteral("user_name")).trimmed();
    if (user.isEmpty())
        user = QStringLiteral("SYSDBA");
    CreateDatabase(path, user, ParamValue(m_fields.params, QStringLiteral("password")));
    // Only the fields receive the path; the entry gets it when the fields are next stored.
    m_fields.databaseName = path;
}

} // namespace nolt
