/*
 * Draws a pivot as a bar chart. Show computes a reduced copy of the layout with ComputePivot, then
 * rebuilds the chart from an empty one via Clear. Each result column becomes a QBarSet and each
 * result row becomes a category, and only measure 0 is read. Category and series names are kept in
 * two lists so they can be read after drawing.
 */
#include "analysis/ui/pivotchartview.h"

#include "analysis/pivotengine.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QValueAxis>

#include <cmath>

namespace nolt {

TPivotChartView::TPivotChartView(QWidget* parent)
    : QChartView(parent)
{
    setObjectName(QStringLiteral("pivotChart"));
    setRenderHint(QPainter::Antialiasing);
    setRubberBand(QChartView::NoRubberBand);
    Clear();
}

void TPivotChartView::Clear()
{
    m_categories.clear();
    m_series.clear();
    auto* chart = new QChart;
    chart->legend()->setVisible(false);
    setChart(chart);  // the view deletes the chart it showed before
}

void TPivotChartView::Show(const TPivotData& data, const TPivotLayout& layout)
{
    // One field of each axis and the first measure, without totals.
    TPivotLayout chartLayout;
    // mid(0, 1) keeps at most the first field on each axis; an empty axis stays empty.
    chartLayout.rows = layout.rows.mid(0, 1);
    chartLayout.columns = layout.columns.mid(0, 1);
    // With no measures in the layout, the default measures are taken whole; only measure 0 is
    // drawn below.
    chartLayout.measures = layout.measures.isEmpty() ? DefaultPivotMeasures(data) : layout.measures.mid(0, 1);
    chartLayout.excluded = layout.excluded;
    chartLayout.rowSort = layout.rowSort;
    // Sorting by measure is pointed at measure 0, the one drawn.
    chartLayout.rowSort.measure = 0;
    chartLayout.columnSort = layout.columnSort;
    chartLayout.columnSort.measure = 0;
    // Totals are asked for only on an axis with no field.
    chartLayout.rowTotals = chartLayout.rows.isEmpty();
    chartLayout.columnTotals = chartLayout.columns.isEmpty();
    const TPivotResult result = ComputePivot(data, chartLayout);

    // Comes after ComputePivot, so even when there are no rows the previous chart is replaced by
    // an empty one.
    Clear();
    if (data.RowCount() == 0)
        return;
    auto* series = new QBarSeries;
    // Both bounds start at 0, so the value axis always includes zero: values 5 to 20 give 0 to 20.
    double low = 0;
    double high = 0;
    for (int c = 0; c < result.columns.size(); ++c) {
        // With no column field, the single series is named after the first measure; otherwise it
        // takes the column item's outer header text.
        const QString name = result.columnFields.isEmpty() ? result.measureCaptions.value(0)
                                                           : result.HeaderTexts(false, c, false).value(0);
        auto* set = new QBarSet(name);
        set->setLabelColor(Qt::black);
        for (int r = 0; r < result.rows.size(); ++r) {
            const double value = result.Value(r, c, 0);
            // An empty cell (NaN) is drawn as a zero bar and counted as 0 in the range.
            const double shown = std::isnan(value) ? 0.0 : value;
            low = qMin(low, shown);
            high = qMax(high, shown);
            set->append(shown);
        }
        series->append(set);
        m_series.append(name);
    }
    for (int r = 0; r < result.rows.size(); ++r)
        m_categories.append(result.HeaderTexts(true, r, false).value(0));
    series->setLabelsVisible(true);
    series->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    // Twelve digits, so bar labels are not cut to a few significant figures.
    series->setLabelsPrecision(12);
    series->setLabelsFormat(QStringLiteral("@value"));

    QChart* chart = this->chart();
    chart->addSeries(series);
    auto* axisX = new QBarCategoryAxis;
    axisX->append(m_categories);
    chart->addAxis(axisX, Qt::AlignBottom);
    series->attachAxis(axisX);
    auto* axisY = new QValueAxis;
    // Adds 10% headroom for the labels: 0 to 20 becomes 0 to 22. An all-zero range becomes 0 to 1,
    // so the axis never collapses. applyNiceNumbers then rounds the bounds.
    axisY->setRange(low, high == low ? low + 1 : high + (high - low) * 0.1);
    axisY->setLabelFormat(QStringLiteral("%.2f"));
    axisY->applyNiceNumbers();
    chart->addAxis(axisY, Qt::AlignLeft);
    series->attachAxis(axisY);
    chart->legend()->setVisible(true);
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->setTitle(result.measureCaptions.value(0));
}

} // namespace nolt
