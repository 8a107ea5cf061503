// TPivotGridView: shows a laid-out pivot as a grid whose header rows and
// row headers stay in place while the values scroll. Clicking the label of
// an item with inner items folds or unfolds it.
#pragma once

#include "analysis/pivotpagepainter.h"
#include "analysis/pivotsheet.h"

#include <QAbstractScrollArea>
#include <QVector>

namespace nolt {

class TPivotGridView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit TPivotGridView(QWidget* parent = nullptr);

    void SetSheet(TPivotSheet sheet);
    const TPivotSheet& Sheet() const { return m_sheet; }
    // The cell under a point of the viewport; false when none.
    bool CellAt(const QPoint& point, int* row, int* column) const;
    // The viewport rectangle of a cell as it is painted now.
    QRect CellRect(int row, int column) const;

signals:
    // An item's label was clicked: fold it (collapse) or unfold it.
    void toggleRequested(bool rowAxis, const QStringList& path, bool collapse);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void Measure();
    void UpdateScrollBars();
    QString CellText(int row, int column) const;
    int FrozenWidth() const;
    int FrozenHeight() const;

    TPivotSheet m_sheet;
    TPivotCellStyle m_style;
    QVector<int> m_left;    // left edge of each column in sheet coordinates
    QVector<int> m_widths;
    int m_rowHeight = 20;
    int m_padding = 4;
};

} // namespace nolt
