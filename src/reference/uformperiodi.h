// TuFormPeriodi: the reporting periods window "Отчетни периоди" over PERIODS.
#pragma once

#include "reference/udefaultdbform.h"

namespace nolt {

class TuFormPeriodi : public TuDefaultDBForm {
    Q_OBJECT
public:
    explicit TuFormPeriodi(TAppContext& context, QWidget* parent = nullptr);
};

} // namespace nolt
