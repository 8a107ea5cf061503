// NextGeneratorValue: draws the next value of a generator through its quoted
// name, the way the intake numbers the divisions it creates ("GEN_DIV_ID").
#pragma once

#include <QString>
#include <QtGlobal>

namespace nolt {

namespace db { class Transaction; }

// Runs SELECT GEN_ID ( "<name>", <step> ) FROM RDB$DATABASE and returns the
// column GEN_ID. The name is quoted, so it must be stored in upper case; a
// name that is not a plain identifier is refused before any SQL is built.
qint64 NextGeneratorValue(db::Transaction& transaction, const QString& generatorName, qint64 step);

} // namespace nolt
