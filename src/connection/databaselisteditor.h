// TDatabaseListEditor: the database list editor without its widgets. Rows are
// the list's entries in list order; one of them may be current, and its
// fields are the editing area, which the window edits in place. The fields
// go back into the entry when another row is selected and whenever the entry
// is about to be used as a whole (closing, cloning, backup, restore), so no
// edit is lost. Every change is made to the list in memory; the caller saves it.
#pragma once

#include "connection/databasefields.h"

#include <QString>

namespace nolt {

class TDatabaseList;
class TDatabaseItem;

class TDatabaseListEditor {
public:
    explicit TDatabaseListEditor(TDatabaseList& list);

    TDatabaseList& List() { return m_list; }
    int RowCount() const;
    TDatabaseItem* Entry(int row) const;
    QString RowCaption(int row) const;
    TConnectionType RowConnectionType(int row) const;
    // "Тип връзка: %s\r\nСървър: %s\r\nБаза данни: %s".
    QString RowHint(int row) const;

    // The current row, -1 when none.
    int CurrentRow() const;
    TDatabaseItem* CurrentEntry() const { return m_current; }
    // Stores the fields into the current entry, then makes the row current
    // and loads its fields (-1: no current entry).
    void Select(int row);
    // The editing area of the current entry.
    TDatabaseFields& Fields() { return m_fields; }
    const TDatabaseFields& Fields() const { return m_fields; }
    // Writes the fields into the current entry (no-op without one).
    void StoreCurrent();

    // A code page chosen in its list: the fields take it, and the parameter
    // lines get its "lc_type" line (or lose it for "<няма>").
    void ChooseCodePage(const QString& name);

    // "База данни #%d", %d the number of rows after adding; not selected.
    int AddRow();
    // Removes the row's entry from the list; a current entry removed is
    // cleared without storing its fields.
    void RemoveRow(int row);
    // A blank name is refused (false): an entry without a name cannot be
    // told apart in the logon dialog.
    bool RenameRow(int row, const QString& name);
    // "%s (Копие #%d)": a copy of the row's entry, without the default mark.
    // The current fields are stored first so the copy has them.
    int CloneRow(int row);

    // "Избор" and "Създаване на БД" for a local entry; server and protocol
    // for a remote one.
    bool LocalControlsEnabled() const;
    bool RemoteControlsEnabled() const;

    // Makes a new database file at path from the creation script, owned by
    // the user of the parameter lines (SYSDBA when none), and puts the path
    // into the fields. Throws when the file exists or creation fails.
    void CreateLocalDatabase(const QString& path);

private:
    TDatabaseList& m_list;
    TDatabaseItem* m_current = nullptr;
    TDatabaseFields m_fields;
};

} // namespace nolt
