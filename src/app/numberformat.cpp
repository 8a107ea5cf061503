/*
 * Sets both the C library's numeric locale and QLocale's default to C.
 */
#include "app/numberformat.h"

#include <QLocale>

#include <clocale>

namespace nolt {

void UsePointDecimalSeparator()
{
    std::setlocale(LC_NUMERIC, "C");
    QLocale::setDefault(QLocale::c());
}

} // namespace nolt
