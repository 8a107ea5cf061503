// TPivotField: one field of the rows a pivot is built from — its name (the
// query column), the caption users see and what kind of values it holds.
#pragma once

#include <QString>

namespace nolt {

enum class TPivotFieldKind { Text, Number, Date };

struct TPivotField {
    QString name;
    QString caption;
    TPivotFieldKind kind = TPivotFieldKind::Text;
};

} // namespace nolt
