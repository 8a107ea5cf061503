// Filter-row conditions turned into SQL: each condition names a known column
// and passes the user's text only as a bound parameter (":filter_<n>"), and
// the joined conditions take the place of the "/*Filter*/ 1=1" marker of a
// select statement. Nothing the user types ever becomes statement text.
#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <QVector>

#include <stdexcept>

namespace nolt {

// A filter text that cannot be read for its column (a number column given
// letters, a date column given no date). what() is the user-visible text.
class FilterError : public std::runtime_error {
public:
    explicit FilterError(const QString& text) : std::runtime_error(text.toStdString()) {}
};

// How a column's filter text is understood.
enum class FilterKind {
    Text,     // case-insensitive "contains" (Firebird CONTAINING: no wildcards)
    Number,   // optional operator (=, <>, <, <=, >, >=) then a number, "." or ","
    Date,     // optional operator then a date: dd.MM.yyyy or yyyy-MM-dd
    Key,      // equality with a chosen value (look-up columns: the key)
};

struct TColumnFilter {
    QString field;        // a column of the select; must be a plain identifier
    FilterKind kind = FilterKind::Text;
    QString text;         // what the user typed (Text, Number, Date)
    QVariant value;       // the chosen key (Key)
};

struct TFilterClause {
    QString sql;          // "" when no condition applies
    QVariantMap params;   // filter_0, filter_1, ...
    bool isEmpty() const { return sql.isEmpty(); }
};

// Builds the conditions of all non-empty filters, joined with "and".
// Raises FilterError for unreadable texts and for a field name that is not
// a plain identifier (which would otherwise become statement text).
TFilterClause BuildFilterClause(const QVector<TColumnFilter>& filters);

// True when the statement carries the "/*Filter*/ 1=1" marker.
bool HasFilterMarker(const QString& select);

// The select with the marker's "1=1" replaced by the clause (the marker
// comment stays). An empty clause leaves the statement as it is.
QString ApplyFilterClause(const QString& select, const TFilterClause& clause);

} // namespace nolt
