// TFormCube: the window "OLAP Справки по таблици" — the rows a user-defined
// table holds for a report and period in the pivot grid and chart, with
// named layouts kept per table (TBL_SPR).
#pragma once

#include "analysis/tablecube.h"
#include "analysis/ui/tcubewindow.h"

namespace nolt {

class TFormCube : public TCubeWindow {
    Q_OBJECT
public:
    explicit TFormCube(TAppContext& context, QWidget* parent = nullptr);

    // The table chosen now (id 0 when none), with the sheet its rows are
    // read from.
    TCubeTable CurrentTable() const;

protected:
    QVector<TPickItem> LoadOwners(qint64 reportId) override;

private:
    QVector<TCubeTable> m_tables;
};

} // namespace nolt
