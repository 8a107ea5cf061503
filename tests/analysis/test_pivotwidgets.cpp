// The pivot widgets offscreen: fields dragged between axes, items folded by
// a click on their label, the filter of a field, the chart's categories and
// series. With NOLT_SCREENSHOT_DIR set, the widgets are saved as pictures.
#include "analysis/pivotengine.h"
#include "analysis/ui/pivotchartview.h"
#include "analysis/ui/pivotfieldpanel.h"
#include "analysis/ui/pivotgridview.h"
#include "analysis/ui/pivotwidget.h"

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QMouseEvent>
#include <gtest/gtest.h>

using namespace nolt;

namespace {

// The data has five towns in three regions with three kinds each, fifteen rows. Amounts are 1000 +
// 137.25·(n mod 7)·n for n = 1..15, so n = 7 and n = 14 give exactly 1000.
TPivotData SalesData()
{
    TPivotData data({{"REGION", "Област", TPivotFieldKind::Text},
                     {"TOWN", "Град", TPivotFieldKind::Text},
                     {"KIND", "Вид", TPivotFieldKind::Text},
                     {"AMOUNT", "Сума", TPivotFieldKind::Number}});
    // Запад has one town, while Север and Юг have two each and so have something to fold.
    const char* towns[][2] = {{"Юг", "Пловдив"}, {"Юг", "Хасково"}, {"Север", "Русе"}, {"Север", "Плевен"},
                              {"Запад", "София"}};
    const char* kinds[] = {"Храни", "Напитки", "Услуги"};
    int n = 0;
    for (const auto& town : towns) {
        for (const char* kind : kinds) {
            ++n;
            data.AppendRow({town[0], town[1], kind, 1000.0 + 137.25 * (n % 7) * n});
        }
    }
    return data;
}

void Save(QWidget& widget, const char* name)
{
    // Pictures are written only when the variable names a folder; otherwise nothing touches the
    // disk.
    const QString dir = qEnvironmentVariable("NOLT_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        widget.grab().save(QDir(dir).filePath(QString::fromLatin1(name)));
}

// Moves a field's item from one list to another, the way a drop does.
void Drag(TPivotFieldPanel* panel, TPivotLayout::Axis from, const QString& field, TPivotLayout::Axis to)
{
    // takeItem removes the item from the source list and addItem hands it to the target.
    // processEvents then runs pending events so the widget's layout is up to date before the
    // caller reads it.
    QListWidget* source = panel->List(from);
    for (int i = 0; i < source->count(); ++i) {
        // Items are matched by the field key kept under Qt::UserRole, not by the caption they
        // show.
        if (source->item(i)->data(Qt::UserRole).toString() == field) {
            panel->List(to)->addItem(source->takeItem(i));
            break;
        }
    }
    QApplication::processEvents();
}

void Click(TPivotGridView* grid, int row, int column)
{
    // Only a press is sent, at the cell's centre in viewport coordinates, with the matching global
    // position.
    const QPointF point = grid->CellRect(row, column).center();
    QMouseEvent press(QEvent::MouseButtonPress, point, grid->viewport()->mapToGlobal(point), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid->viewport(), &press);
}

} // namespace

TEST(PivotWidgets, FieldsDraggedFoldedAndFiltered)
{
    const TPivotData data = SalesData();
    TPivotWidget widget;
    widget.resize(1000, 480);
    widget.SetData(&data);
    widget.show();
    Drag(widget.Panel(), TPivotLayout::Axis::None, "REGION", TPivotLayout::Axis::Rows);
    Drag(widget.Panel(), TPivotLayout::Axis::None, "TOWN", TPivotLayout::Axis::Rows);
    Drag(widget.Panel(), TPivotLayout::Axis::None, "KIND", TPivotLayout::Axis::Columns);
    EXPECT_EQ(widget.Layout().rows, QStringList({"REGION", "TOWN"}));
    EXPECT_EQ(widget.Layout().columns, QStringList{"KIND"});
    const TPivotSheet& sheet = widget.Grid()->Sheet();
    ASSERT_EQ(sheet.headerRows, 2);
    // Sheet row 2 is the first data row, and Запад comes first in label order.
    EXPECT_EQ(sheet.Text(2, 0), "Запад");
    Save(widget, "pivot-widget.png");

    // A click on "Север" folds its towns into one line.
    int row = -1;
    // The region's label is blank on repeated lines, so "Север" is found on its first town's line
    // only.
    for (int r = 0; r < sheet.RowCount(); ++r) {
        if (sheet.Text(r, 0) == "Север")
            row = r;
    }
    ASSERT_GE(row, 0);
    const int rowsBefore = sheet.RowCount();
    Click(widget.Grid(), row, 0);
    EXPECT_EQ(widget.Layout().collapsedRows, QList<QStringList>{{"Север"}});
    // Север's two towns and its subtotal, three lines, become one folded line, so the sheet is two
    // rows shorter.
    EXPECT_EQ(widget.Grid()->Sheet().RowCount(), rowsBefore - 2);
    EXPECT_EQ(widget.Grid()->Sheet().cells[row][0].toggle, TPivotSheet::Cell::Toggle::Collapsed);
    // And another unfolds them.
    Click(widget.Grid(), row, 0);
    EXPECT_TRUE(widget.Layout().collapsedRows.isEmpty());

    // Taking a field off the rows drops it from the layout.
    Drag(widget.Panel(), TPivotLayout::Axis::Rows, "TOWN", TPivotLayout::Axis::Filters);
    EXPECT_EQ(widget.Layout().rows, QStringList{"REGION"});
    EXPECT_EQ(widget.Layout().filters, QStringList{"TOWN"});
}

TEST(PivotWidgets, ChartTakesTheOuterFieldsAndTheFirstMeasure)
{
    const TPivotData data = SalesData();
    TPivotLayout layout;
    layout.rows = {"REGION", "TOWN"};
    layout.columns = {"KIND"};
    layout.measures = {{"AMOUNT", TPivotAggregate::Sum}, {"AMOUNT", TPivotAggregate::Count}};
    TPivotChartView chart;
    chart.resize(900, 500);
    // Show works from data and layout directly, so categories and series can be read before the
    // view is ever shown.
    chart.Show(data, layout);
    // Categories are the REGION items and series the KIND items, both in label order; the inner
    // TOWN field and the second measure play no part.
    EXPECT_EQ(chart.Categories(), QStringList({"Запад", "Север", "Юг"}));
    EXPECT_EQ(chart.SeriesNames(), QStringList({"Напитки", "Услуги", "Храни"}));
    chart.show();
    QApplication::processEvents();
    Save(chart, "pivot-chart.png");
    // Clear empties the categories.
    chart.Clear();
    EXPECT_TRUE(chart.Categories().isEmpty());
}
