/*
 * Holds a look-up query's rows as two parallel lists, keys and texts, in the query's order. Open
 * runs the statement, then replaces both lists together and remembers the transaction for Reopen;
 * Open and Close both emit changed.
 */
#include "ui/lookuplist.h"

#include "db/query.h"
#include "db/transaction.h"

namespace nolt {

TLookupList::TLookupList(QStringList sql, QObject* parent)
    : QObject(parent), m_sql(std::move(sql))
{
}

void TLookupList::Open(db::Transaction& transaction)
{
    m_transaction = &transaction;
    QVector<QVariant> keys;
    QStringList texts;
    db::Query q(transaction, m_sql.join(QLatin1Char('\n')));
    q.execute();
    while (q.next()) {
        keys.append(q.value(0));
        // A query with a single column shows the key itself as its text.
        texts.append(q.columnCount() > 1 ? q.value(1).toString() : q.value(0).toString());
    }
    m_keys = std::move(keys);
    m_texts = std::move(texts);
    m_open = true;
    emit changed();
}

void TLookupList::Reopen()
{
    if (m_transaction)
        Open(*m_transaction);
}

void TLookupList::Close()
{
    m_keys.clear();
    m_texts.clear();
    m_open = false;
    emit changed();
}

QString TLookupList::TextOf(const QVariant& key) const
{
    if (!key.isValid() || key.isNull())
        return {};
    // Linear search; when keys repeat, the first match wins.
    for (int i = 0; i < m_keys.size(); ++i)
        if (m_keys[i] == key)
            return m_texts[i];
    return {};
}

QVariant TLookupList::KeyOf(const QString& text) const
{
    const int i = m_texts.indexOf(text);
    return i >= 0 ? m_keys[i] : QVariant();
}

} // namespace nolt
