// TLookupError: a report, period, sheet or division named by the user does
// not exist; its text is shown to the user as it stands.
#pragma once

#include <stdexcept>

namespace nolt {

class TLookupError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace nolt
