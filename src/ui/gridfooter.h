// TGridFooter: the footer row under the data grid: per column the model's
// footer text (row count, sum, a fixed text), aligned with the columns as
// they are resized, moved and scrolled.
#pragma once

#include <QWidget>

class QTableView;

namespace nolt {

class TDataSetModel;

class TGridFooter : public QWidget {
    Q_OBJECT
public:
    TGridFooter(QTableView* view, QWidget* parent = nullptr);
    void SetDataModel(TDataSetModel* model);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QTableView* m_view;
    TDataSetModel* m_model = nullptr;
};

} // namespace nolt
