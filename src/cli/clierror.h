// Error for a command line the tool cannot use (unknown option, missing value).
#pragma once

#include <stdexcept>
#include <string>

namespace nolt {

// Reported with the command's usage line and exit code 2.
class CliUsageError : public std::runtime_error
{
public:
    explicit CliUsageError(const std::string &text) : std::runtime_error(text) {}
};

} // namespace nolt
