// TGridHeader: the column titles of the data grid. A title "top|bottom" is
// drawn on two levels, the top text spanning neighbouring columns that share
// it; under the titles an optional filter row holds one editor per column
// (a drop-down for look-up and pick-list columns) that follows the columns
// as they are resized, moved and scrolled.
#pragma once

#include <QHeaderView>
#include <QPointer>
#include <QVector>

class QComboBox;
class QLineEdit;

namespace nolt {

class TDataSetModel;

class TGridHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit TGridHeader(QWidget* parent = nullptr);

    void SetDataModel(TDataSetModel* model);
    void SetFilterRowVisible(bool visible);
    bool FilterRowVisible() const { return m_filterVisible; }
    // Rebuilds the filter editors (after the columns or look-ups changed).
    void RebuildFilterEditors();
    // The text of a column's filter editor.
    QString FilterText(int column) const;
    void SetFilterText(int column, const QString& text);
    // A drop-down for look-up and pick-list columns, a line edit otherwise.
    QWidget* FilterEditor(int column) const;
    void LayoutFilterEditors();

    QSize sizeHint() const override;

signals:
    // Enter in a filter editor or a choice from its list.
    void filterSubmitted();

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int levels() const;
    int titleHeight() const;
    int rowHeight() const;
    QString topText(int logicalIndex) const;

    TDataSetModel* m_model = nullptr;
    bool m_filterVisible = false;
    QVector<QPointer<QWidget>> m_editors;
};

} // namespace nolt
