// The four column types of a user-defined table as the type picker offers
// them: the text shown, the key stored in TBL_STRUCT.TS_TYPE, whether a
// length and a scale apply, and the defaults set when a type is chosen.
#pragma once

#include <QString>
#include <QVector>

namespace nolt {

struct TColumnType {
    QString shown;      // "Текст"
    QString key;        // "VARCHAR"
    bool hasLength = false;
    bool hasScale = false;
};

// "Текст", "Цяло число", "Дробно число", "Дата", in this order.
const QVector<TColumnType>& ColumnTypes();
// The type with that TS_TYPE key; nullptr for any other text.
const TColumnType* ColumnTypeByKey(const QString& key);

// Length and scale after a type was chosen (0 stands for an empty value):
// VARCHAR keeps its length or takes 100 and loses its scale; NUMERIC takes
// 15 and 2 where they are empty; INTEGER and DATE lose both.
void ApplyTypeDefaults(const QString& key, int& size, int& scale);

} // namespace nolt
