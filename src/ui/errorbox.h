// The standard error box: shows an error's text (for database errors, the
// database's own text) with an error icon and an OK button.
#pragma once

#include <QString>

#include <exception>

class QWidget;

namespace nolt {

void ShowErrorBox(QWidget* parent, const QString& text);
void ShowErrorBox(QWidget* parent, const std::exception& error);

} // namespace nolt
