// TFormDataCube: the window "OLAP Справки по Данни" — the stored values of
// one sheet of a report for a period in the pivot grid and chart, with
// named layouts kept per sheet (CUBE_SPR_DATA).
#pragma once

#include "analysis/ui/tcubewindow.h"

namespace nolt {

class TFormDataCube : public TCubeWindow {
    Q_OBJECT
public:
    explicit TFormDataCube(TAppContext& context, QWidget* parent = nullptr);

protected:
    QVector<TPickItem> LoadOwners(qint64 reportId) override;
};

} // namespace nolt
