// TLookupList: the rows of a look-up query (a key and the text shown for it,
// e.g. town_id and town_name), read in one go and kept in the query's order.
// Look-up fields of a dataset and the look-up columns of a grid read it.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace nolt {

namespace db { class Transaction; }

class TLookupList : public QObject {
    Q_OBJECT
public:
    // sql: the statement as lines; its first column is the key, its second
    // the text shown.
    explicit TLookupList(QStringList sql = {}, QObject* parent = nullptr);

    void SetSQL(const QStringList& sql) { m_sql = sql; }
    const QStringList& SQL() const { return m_sql; }

    // Reads the rows in the given transaction (again, when already open).
    void Open(db::Transaction& transaction);
    // Reads again in the transaction of the last Open.
    void Reopen();
    void Close();
    bool IsOpen() const { return m_open; }

    int Count() const { return static_cast<int>(m_keys.size()); }
    QVariant Key(int i) const { return m_keys.value(i); }
    QString Text(int i) const { return m_texts.value(i); }
    QStringList Texts() const { return m_texts; }
    // The text shown for a key; empty for NULL or an unknown key.
    QString TextOf(const QVariant& key) const;
    // The key of the first row showing text; invalid when none does.
    QVariant KeyOf(const QString& text) const;

signals:
    // The rows were read again (or cleared).
    void changed();

private:
    QStringList m_sql;
    db::Transaction* m_transaction = nullptr;
    QVector<QVariant> m_keys;
    QStringList m_texts;
    bool m_open = false;
};

} // namespace nolt
