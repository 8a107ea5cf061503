// Where the optional copy of a generated report-definition document goes:
// the report's name with ".xml", in the data folder (the program's own folder
// is not writable once installed).
#pragma once

#include <QString>

namespace nolt {

// folder + "/" + report name + ".xml"; characters that cannot stand in a file
// name (path separators among them) become "_", so the copy never lands
// outside the folder.
QString XmlCopyPath(const QString& folder, const QString& reportName);

} // namespace nolt
