// TDataSet: an editable set of rows over one table, the way every window
// edits data. It keeps the window's select, insert, update, delete and
// refresh statements as given (line by line), fetches the select's rows
// lazily, and writes a row back when it is posted: the insert or update runs
// with the row's values as parameters (":OLD_<field>" gives a field's value
// as it was read), then the refresh statement reads the row back. New rows
// take their key from a generator the moment they are inserted. Detail sets
// follow a master set's current row through parameters named after the
// master's fields. Look-up fields show the text of a key from a look-up list;
// calculated fields are computed from the row. QtCore only: windows bind a
// TDataSetModel and a grid to it, tests drive it directly.
#pragma once

#include "ui/filterclause.h"

#include <QMetaType>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <QVector>

#include <functional>
#include <memory>
#include <stdexcept>

namespace nolt {

namespace db {
class Query;
class Transaction;
}
class TLookupList;

// A refused dataset operation (a required field left empty, a read-only set,
// a value of the wrong kind). Database errors pass through as db::DbError.
class DataSetError : public std::runtime_error {
public:
    explicit DataSetError(const QString& text) : std::runtime_error(text.toStdString()) {}
    QString text() const { return QString::fromStdString(what()); }
};

enum class TDataSetState { Inactive, Browse, Edit, Insert };

class TDataSet : public QObject {
    Q_OBJECT
public:
    enum class FieldKind { Data, Lookup, Calculated };
    using CalcFunction = std::function<QVariant(const TDataSet&, int row)>;
    using Event = std::function<void(TDataSet&)>;

    // Rows read per fetch; a grid asks for more as it scrolls.
    static constexpr int FetchBlock = 256;

    explicit TDataSet(QObject* parent = nullptr);
    ~TDataSet() override;

    // ---- Configuration --------------------------------------------------------
    void SetTransaction(db::Transaction* transaction) { m_transaction = transaction; }
    db::Transaction* Transaction() const { return m_transaction; }

    void SetSelectSQL(const QStringList& lines) { m_selectSQL = lines; }
    void SetInsertSQL(const QStringList& lines) { m_insertSQL = lines; }
    void SetModifySQL(const QStringList& lines) { m_modifySQL = lines; }
    void SetDeleteSQL(const QStringList& lines) { m_deleteSQL = lines; }
    void SetRefreshSQL(const QStringList& lines) { m_refreshSQL = lines; }
    const QStringList& SelectSQL() const { return m_selectSQL; }
    const QStringList& InsertSQL() const { return m_insertSQL; }
    const QStringList& ModifySQL() const { return m_modifySQL; }
    const QStringList& DeleteSQL() const { return m_deleteSQL; }
    const QStringList& RefreshSQL() const { return m_refreshSQL; }

    // The key field filled from the generator when a row is inserted.
    void SetGenerator(const QString& field, const QString& generator, int increment = 1);

    // Parameters of the select (":report_id"); names compare without case.
    void SetParam(const QString& name, const QVariant& value);
    QVariant Param(const QString& name) const;
    // A detail set: its select's parameters named after fields of the master
    // take their values from the master's current row, and it reopens when
    // that row changes (a pending edit of the detail is posted first).
    void SetMaster(TDataSet* master);
    TDataSet* Master() const { return m_master; }

    // Conditions for the "/*Filter*/ 1=1" marker, applied by the next Open.
    void SetFilter(const TFilterClause& clause) { m_filter = clause; }
    const TFilterClause& Filter() const { return m_filter; }
    bool HasFilterMarker() const;

    // Field properties, also for fields that appear only once the set opens.
    void SetFieldRequired(const QString& field, bool required = true);
    void SetFieldLabel(const QString& field, const QString& label);
    void SetFieldReadOnly(const QString& field, bool readOnly = true);
    // A field showing lookup's text for the key in keyField; setting it to a
    // text sets keyField to that text's key.
    void AddLookupField(const QString& name, const QString& keyField, TLookupList* lookup);
    void AddCalculatedField(const QString& name, CalcFunction calc);

    // Runs for a new row after its key is drawn (defaults such as ACT = 1).
    Event OnNewRecord;
    // Runs before a row is written; throw to refuse the post.
    Event BeforePost;
    // Runs before the current row is deleted in the database; throw to
    // refuse (the row stays).
    Event BeforeDelete;

    // ---- Opening and fetching -------------------------------------------------
    void Open();
    void Close();
    bool IsActive() const { return m_state != TDataSetState::Inactive; }
    // Closes and opens again, staying on the row with the same key when it
    // is among the rows read.
    void Reopen();
    bool CanFetchMore() const;
    // Reads up to count more rows; returns how many came.
    int FetchMore(int count = FetchBlock);
    void FetchAll();
    bool AllFetched() const { return !CanFetchMore(); }
    // The statement the last Open ran (filter applied).
    QString EffectiveSelect() const { return m_effectiveSelect; }

    // ---- Fields ------------------------------------------------------------------
    int FieldCount() const { return static_cast<int>(m_fields.size()); }
    QString FieldName(int field) const;
    // -1 when there is no such field (names compare without case).
    int FieldIndex(const QString& name) const;
    FieldKind FieldKindOf(int field) const;
    QMetaType FieldType(int field) const;
    bool FieldRequired(int field) const;
    bool FieldReadOnly(int field) const;
    QString FieldLabel(int field) const;
    TLookupList* FieldLookup(int field) const;
    QString FieldKeyField(int field) const;

    // ---- Rows ----------------------------------------------------------------------
    int RecordCount() const { return static_cast<int>(m_rows.size()); }
    bool IsEmpty() const { return m_rows.empty(); }
    int CurrentRow() const { return m_current; }
    // Moves to another row; a pending edit is posted first (a failed post
    // raises and the current row stays).
    void SetCurrentRow(int row);
    void First();
    void Prior();
    void Next();
    void Last();
    bool Bof() const { return m_current <= 0; }
    bool Eof() const { return m_current >= RecordCount() - 1 && !CanFetchMore(); }

    QVariant Value(int row, int field) const;
    QVariant Value(const QString& field) const;        // current row
    QVariant OldValue(const QString& field) const;     // current row as read
    // Sets a field of the current row, starting an edit when browsing. Text
    // is converted to the field's type ("." or "," as decimal separator,
    // dates dd.MM.yyyy); empty text becomes NULL.
    void SetValue(int field, const QVariant& value);
    void SetValue(const QString& field, const QVariant& value);

    // ---- Editing -----------------------------------------------------------------
    TDataSetState State() const { return m_state; }
    bool IsEditing() const { return m_state == TDataSetState::Edit || m_state == TDataSetState::Insert; }
    bool CanInsert() const { return !m_insertSQL.isEmpty(); }
    bool CanModify() const { return !m_modifySQL.isEmpty(); }
    bool CanDelete() const { return !m_deleteSQL.isEmpty(); }
    // A new row before the current one (Insert) or after the last (Append).
    void Insert();
    void Append();
    void Edit();
    // Writes the row; on any failure the row stays in edit, unchanged.
    void Post();
    void Cancel();
    // Deletes the current row in the database and from the set.
    void Delete();

    // Sorts the rows read so far (all are read first); fields with order.
    void Sort(const QVector<QPair<int, Qt::SortOrder>>& order);
    QVector<QPair<int, Qt::SortOrder>> SortOrder() const { return m_sortOrder; }

signals:
    void aboutToReset();
    void resetDone();
    void rowsAboutToBeInserted(int first, int last);
    void rowsInsertedDone();
    void rowAboutToBeRemoved(int row);
    void rowRemovedDone();
    void rowChanged(int row);
    // Every row may show other values (a look-up list was read again).
    void allRowsChanged();
    void currentRowChanged(int row);
    void stateChanged(nolt::TDataSetState state);

private:
    struct Field {
        QString name;
        FieldKind kind = FieldKind::Data;
        QMetaType type;
        int keyField = -1;                 // look-up: index of the key field
        QString keyFieldName;
        QPointer<TLookupList> lookup;
        CalcFunction calc;
    };
    struct Extra {
        QString name;
        FieldKind kind;
        QString keyField;
        TLookupList* lookup = nullptr;
        CalcFunction calc;
    };
    struct Row {
        QVector<QVariant> values;   // data fields only
        QVector<QVariant> old;      // as read or last posted
    };

    void requireActive() const;
    void startInsert(int position);
    void setState(TDataSetState state);
    void checkRequired() const;
    void runStatement(const QStringList& lines, const Row& row);
    void refreshRow(Row& row);
    QVariantMap selectParams() const;
    QVariant paramValue(const QString& name, const Row* row) const;
    void bindParams(db::Query& query, const Row* row) const;
    qint64 nextGeneratorValue();
    QVariant convertForField(int field, const QVariant& value) const;
    void masterMoved();
    void closeCursor();

    db::Transaction* m_transaction = nullptr;
    QStringList m_selectSQL, m_insertSQL, m_modifySQL, m_deleteSQL, m_refreshSQL;
    QString m_generatorField, m_generatorName;
    int m_generatorIncrement = 1;
    QVariantMap m_params;                 // upper-case names
    QPointer<TDataSet> m_master;
    QVector<QPointer<TDataSet>> m_details;
    TFilterClause m_filter;
    QString m_effectiveSelect;

    QStringList m_required, m_readOnly;   // upper-case names
    QMap<QString, QString> m_labels;      // upper-case name -> label
    QVector<Extra> m_extras;

    QVector<Field> m_fields;
    int m_dataFieldCount = 0;
    std::vector<Row> m_rows;
    std::unique_ptr<db::Query> m_cursor;
    int m_current = -1;
    TDataSetState m_state = TDataSetState::Inactive;
    Row m_editBackup;
    QVector<QPair<int, Qt::SortOrder>> m_sortOrder;
};

} // namespace nolt
