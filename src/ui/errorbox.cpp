/*
 * Shows a modal critical box titled with the application name. The exception overload passes
 * what(), decoded as UTF-8.
 */
#include "ui/errorbox.h"

#include <QCoreApplication>
#include <QMessageBox>

namespace nolt {

void ShowErrorBox(QWidget* parent, const QString& text)
{
    QMessageBox box(QMessageBox::Critical, QCoreApplication::applicationName(), text,
                    QMessageBox::Ok, parent);
    box.exec();
}

void ShowErrorBox(QWidget* parent, const std::exception& error)
{
    ShowErrorBox(parent, QString::fromUtf8(error.what()));
}

} // namespace nolt
