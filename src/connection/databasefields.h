// TDatabaseFields: what the database list editor shows of one entry — code
// page, parameter lines, connection type, server, protocol and path — and
// the rules that copy them from and into the entry and keep the code page's
// parameter line in step with the chosen code page.
#pragma once

#include "connection/databaseitem.h"

#include <QString>
#include <QStringList>

namespace nolt {

struct TDatabaseFields {
    QString codePage;   // the chosen code page; empty for "<няма>"
    QStringList params; // the parameter lines, "name=value"
    TConnectionType connectionType = TConnectionType::Local;
    QString server;
    TProtocolType protocol = TProtocolType::TCP;
    QString databaseName;
};

// The code page list in its order, "<няма>" first; the protocol names.
QString NoCodePageText();
QStringList CodePageNames();
QStringList ProtocolNames();

// The fields of an entry. Reading the code page creates an empty "lc_type"
// parameter when there is none; a code page not in the list shows as "<няма>".
TDatabaseFields LoadFields(TDatabaseItem& entry);
// Writes the fields into the entry. The parameter lines have the last word:
// a parameter not among them disappears, the code page included.
void StoreFields(const TDatabaseFields& fields, TDatabaseItem& entry);

// The lines with the "lc_type" line set to the code page (replaced or added),
// or without it for "<няма>" or the empty text.
QStringList LinesWithCodePage(const QStringList& lines, const QString& codePage);
// The value of the first line naming the parameter; empty when none does.
QString ParamValue(const QStringList& lines, const QString& name);

} // namespace nolt
