// Numbers are converted to and from text with "." as decimal separator, and
// without group separators, whatever the user's regional settings say.
#pragma once

namespace nolt {

// Makes the C locale's number format the process-wide one: for QLocale's
// default and for the C library (which QApplication sets from the
// environment).
void UsePointDecimalSeparator();

} // namespace nolt
