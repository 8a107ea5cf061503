// The report-definition document of the demo report, made from the
// marked-up template the way the template scan makes it (references
// resolved, one element per line), plus the dynamic-area key that a template
// cannot carry.
#pragma once

#include "demo/demoreport.h"
#include "demo/fodsdocument.h"

#include <QByteArray>
#include <QStringList>

namespace nolt::demo {

QStringList ReportDefinitionLines(const DemoReport& report, const FodsDocument& markedUpTemplate);
// The lines as a Windows-1251 text with CR LF line ends.
QByteArray ReportDefinitionDocument(const QStringList& lines);

// Windows-1251 bytes of text made of ASCII, Cyrillic and a few signs;
// throws std::invalid_argument for any other character.
QByteArray EncodeWin1251(const QString& text);

} // namespace nolt::demo
