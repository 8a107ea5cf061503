// TPivotChartView: the pivot as a bar chart — categories from the outer row
// field, one series per item of the outer column field, the first measure;
// bars side by side with their values on them.
#pragma once

#include "analysis/pivotdata.h"
#include "analysis/pivotlayout.h"

#include <QChartView>

namespace nolt {

class TPivotChartView : public QChartView {
    Q_OBJECT
public:
    explicit TPivotChartView(QWidget* parent = nullptr);

    // Draws the chart of `data` under `layout`; an empty chart when there
    // are no rows.
    void Show(const TPivotData& data, const TPivotLayout& layout);
    // Empties the chart (while its tab is hidden nothing is drawn).
    void Clear();
    // Categories and series of the chart shown (for tests and designs).
    QStringList Categories() const { return m_categories; }
    QStringList SeriesNames() const { return m_series; }

private:
    QStringList m_categories;
    QStringList m_series;
};

} // namespace nolt
