// TIntakeError: a failure of the intake the user is shown as it stands
// (a malformed expression, a refused archive, a run already going on).
#pragma once

#include <QString>
#include <stdexcept>

namespace nolt {

class TIntakeError : public std::runtime_error {
public:
    explicit TIntakeError(const QString& text) : std::runtime_error(text.toStdString()) {}
    QString text() const { return QString::fromStdString(what()); }
};

} // namespace nolt
