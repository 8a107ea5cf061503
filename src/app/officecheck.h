// Whether the spreadsheet application (LibreOffice) is installed: "soffice" on
// the search path or in LibreOffice's usual program folder.
#pragma once

namespace nolt {

bool IsSpreadsheetApplicationInstalled();

} // namespace nolt
