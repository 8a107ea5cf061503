// TUserTableError: a refused action on a user-defined table (a validation
// message, a drop the database would not do); its text is shown as it stands.
#pragma once

#include <QString>
#include <stdexcept>

namespace nolt {

class TUserTableError : public std::runtime_error {
public:
    explicit TUserTableError(const QString& text) : std::runtime_error(text.toStdString()) {}
    QString text() const { return QString::fromStdString(what()); }
};

} // namespace nolt
