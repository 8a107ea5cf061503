/*
 * Builds an "execute procedure" statement for one stored procedure from its parameter list in the
 * catalog, then binds inputs by name and reads the single output row. The constructor reads
 * rdb$procedure_parameters once, putting type 0 rows in m_inputs and every other type in
 * m_outputs. The order of m_inputs is also the order of the statement's positional markers, and
 * setParam turns a name into that index. execute runs the statement and fetches one row, which
 * value() and outputs() then read.
 */
#include "db/storedproc.h"

#include "db/dberror.h"
#include "db/identifier.h"
#include "db/query.h"

namespace nolt::db {

StoredProc::StoredProc(Transaction &transaction, const QString &name)
{
    const QString sqlName = checkedIdentifier(name);
    {
        Query params(transaction,
                     QStringLiteral("select trim(rdb$parameter_name), rdb$parameter_type "
                                    "from rdb$procedure_parameters "
                                    "where rdb$procedure_name = :name and rdb$package_name is null "
                                    "order by rdb$parameter_type, rdb$parameter_number"));
        // The catalog lookup uses storedIdentifier's form of the name, while the statement text
        // uses the checkedIdentifier form.
        params.setParam(QStringLiteral("name"), storedIdentifier(name));
        params.execute();
        // Sorting by type, then by number, keeps each list in declaration order, so an input's
        // index in m_inputs is its marker's position.
        while (params.next()) {
            (params.value(1).toInt() == 0 ? m_inputs : m_outputs).append(params.value(0).toString());
        }
    }
    // Inputs go by position, so the statement needs no names of its own.
    QString sql = QStringLiteral("execute procedure ") + sqlName;
    // A procedure without inputs gets no parentheses at all; with three inputs the text becomes
    // "execute procedure NAME(?,?,?)".
    if (!m_inputs.isEmpty()) {
        QStringList marks;
        for (qsizetype i = 0; i < m_inputs.size(); ++i)
            marks.append(QStringLiteral("?"));
        sql += QLatin1Char('(') + marks.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    m_query = std::make_unique<Query>(transaction, sql);
}

StoredProc::~StoredProc() = default;

QStringList StoredProc::inputNames() const
{
    return m_inputs;
}

QStringList StoredProc::outputNames() const
{
    return m_outputs;
}

void StoredProc::setParam(const QString &name, const QVariant &value)
{
    // The match ignores case, and the first hit wins; index i is the marker position for the
    // reason given in the constructor.
    for (qsizetype i = 0; i < m_inputs.size(); ++i) {
        if (m_inputs[i].compare(name, Qt::CaseInsensitive) == 0) {
            m_query->setParam(static_cast<int>(i), value);
            return;
        }
    }
    throw DbError(QStringLiteral("The procedure has no input parameter %1.").arg(name));
}

void StoredProc::clearParams()
{
    m_query->clearParams();
}

void StoredProc::execute()
{
    m_query->execute();
    // This fetch makes the output row current for value() and outputs().
    m_query->next();
}

QVariant StoredProc::value(const QString &name) const
{
    return m_query->value(name);
}

QVariantMap StoredProc::outputs() const
{
    return m_query->row();
}

} // namespace nolt::db
