// TPivotDataModel: the rows a pivot is built from as a plain read-only
// table, one column per field under its caption (the "Данни" tab).
#pragma once

#include "analysis/pivotdata.h"

#include <QAbstractTableModel>

namespace nolt {

class TPivotDataModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TPivotDataModel(QObject* parent = nullptr);

    // The rows to show (not owned); nullptr shows nothing.
    void SetData(const TPivotData* data);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    const TPivotData* m_data = nullptr;
};

} // namespace nolt
