// TFormTown: the window "Градове" over TOWN, opened from the divisions
// window to choose a division's town.
#pragma once

#include "reference/uformnamelist.h"

namespace nolt {

class TFormTown : public TuFormNameList {
    Q_OBJECT
public:
    explicit TFormTown(TAppContext& context, QWidget* parent = nullptr);
};

} // namespace nolt
