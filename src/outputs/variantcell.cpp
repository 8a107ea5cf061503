/*
 * Maps a database QVariant to a CellVariant: invalid or null gives an empty cell, numeric types
 * and bools give numbers, dates give date cells, and anything else gives text.
 */
#include "outputs/variantcell.h"

#include <QDateTime>

namespace nolt {

CellVariant VariantToCell(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return CellVariant();
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::Double:
    case QMetaType::Float:
        return CellVariant::number(value.toDouble());
    case QMetaType::Bool:
        return CellVariant::number(value.toBool() ? 1 : 0);
    case QMetaType::QDate:
        return CellVariant::date(value.toDate());
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        const double day = CellVariant::date(dt.date()).numberValue();
        // The time becomes a fraction of a day: 18:00 is 64 800 000 ms / 86 400 000 = 0.75, added
        // to the date's serial.
        return CellVariant::dateSerial(day + dt.time().msecsSinceStartOfDay() / 86400000.0);
    }
    default:
        return CellVariant::text(value.toString());
    }
}

} // namespace nolt
