/*
 * Keeps the type table as a function-local static built on first use, so ColumnTypeByKey can hand
 * out pointers into it that stay valid. ApplyTypeDefaults works on the key text alone.
 */
#include "usertables/columntype.h"

namespace nolt {

const QVector<TColumnType>& ColumnTypes()
{
    static const QVector<TColumnType> types{
        {QStringLiteral("Текст"), QStringLiteral("VARCHAR"), true, false},
        {QStringLiteral("Цяло число"), QStringLiteral("INTEGER"), false, false},
        {QStringLiteral("Дробно число"), QStringLiteral("NUMERIC"), true, true},
        {QStringLiteral("Дата"), QStringLiteral("DATE"), false, false},
    };
    return types;
}

const TColumnType* ColumnTypeByKey(const QString& key)
{
    // Keys compare case-sensitively, so "varchar" gives nullptr.
    for (const TColumnType& type : ColumnTypes())
        if (type.key == key)
            return &type;
    return nullptr;
}

void ApplyTypeDefaults(const QString& key, int& size, int& scale)
{
    if (key == QLatin1String("VARCHAR")) {
        if (size == 0)
            size = 100;
        scale = 0;
    } else if (key == QLatin1String("NUMERIC")) {
        if (size == 0)
            size = 15;
        if (scale == 0)
            scale = 2;
    } else if (key == QLatin1String("INTEGER") || key == QLatin1String("DATE")) {
        // Any key other than these four falls through every branch and leaves size and scale as
        // they were.
        size = 0;
        scale = 0;
    }
}

} // namespace nolt
