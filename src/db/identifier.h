#pragma once
// Internal to the database layer: checks a fixed object name (generator,
// procedure) before it is written into a statement's text.
#include <QString>

namespace nolt::db {

// Returns the name as it may stand in SQL: a plain identifier unchanged
// ("gen_div_id") or a quoted one ("\"GEN_DIV_ID\""); throws DbError otherwise.
QString checkedIdentifier(const QString &name);
// The name as the system tables store it: plain identifiers in upper case,
// quoted ones without their quotes.
QString storedIdentifier(const QString &name);

} // namespace nolt::db
