// TReportDefError: a failure of reading, generating or importing a report
// definition; what() carries the text shown to the user.
#pragma once

#include <QString>

#include <stdexcept>

namespace nolt {

class TReportDefError : public std::runtime_error {
public:
    explicit TReportDefError(const QString& text) : std::runtime_error(text.toStdString()) {}
    QString text() const { return QString::fromStdString(what()); }
};

} // namespace nolt
