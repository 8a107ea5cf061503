// TFormRegion: the window "Региони" over REGION, opened from the divisions
// window to choose a division's region.
#pragma once

#include "reference/uformnamelist.h"

namespace nolt {

class TFormRegion : public TuFormNameList {
    Q_OBJECT
public:
    explicit TFormRegion(TAppContext& context, QWidget* parent = nullptr);
};

} // namespace nolt
