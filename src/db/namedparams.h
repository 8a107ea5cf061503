#pragma once
// NamedParams: translates a statement written with `:name` parameters into
// Firebird's positional `?` form, remembering which name each `?` stands for.
// Text inside string literals ('...', q'{...}'), quoted identifiers ("...")
// and comments (/* ... */ including the "/*Filter*/" marker, and -- to the
// end of the line) is copied unchanged. A name may appear several times.
// A `?` already in the text stays a positional parameter with an empty name.
#include <QString>
#include <QStringList>

namespace nolt::db {

struct NamedParams {
    QString sql;          // the statement with every :name replaced by ?
    QStringList names;    // one entry per ?, in order; upper case; "" for a bare ?

    static NamedParams translate(const QString &sql);
};

} // namespace nolt::db
