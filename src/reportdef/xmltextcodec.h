// Reading and writing report-definition documents as text: they are stored
// in Windows-1251, whatever their declaration says or when they carry none,
// unless the declaration names another encoding explicitly.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace nolt {

// Decodes a document's bytes: a byte-order mark or an encoding named in the
// XML declaration wins; otherwise the bytes are Windows-1251. Throws
// TReportDefError for an encoding this system cannot read.
QString DecodeXmlDocument(const QByteArray& bytes);

// Reads a document file into lines. Throws TReportDefError when the file
// cannot be read.
QStringList ReadXmlDocumentLines(const QString& path);

// Writes lines as a Windows-1251 text file (CR LF line ends), replacing any
// file of that name. Characters Windows-1251 lacks become "?".
void WriteXmlDocumentLines(const QString& path, const QStringList& lines);

} // namespace nolt
