// TFormParallelCol ("Справка за колона"): the editor of the column inquiry
// settings (PARALLELCOL) — which report sheet and column are inquired, the
// template that is filled, its first division column and header rows.
#pragma once

#include "reference/udefaultdbform.h"

namespace nolt {

class TFormParallelCol : public TuDefaultDBForm {
    Q_OBJECT
public:
    explicit TFormParallelCol(TAppContext& context, QWidget* parent = nullptr);

private:
    // The template cell's ellipsis: a file dialog, the path stored with its
    // macros.
    void ChooseTemplate();
};

} // namespace nolt
