// TGridDelegate: cell painting and editors of the data grid: a drop-down of
// the look-up's texts for look-up fields, of the items for pick-list columns,
// the ellipsis button of columns that have one (painted in the current cell,
// also when not editing), and the highlight of required cells left empty.
#pragma once

#include <QStyledItemDelegate>

namespace nolt {

class TDataSetModel;

class TGridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    TGridDelegate(TDataSetModel* model, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

    // The rectangle of a cell's ellipsis button.
    static QRect ButtonRect(const QRect& cell);

signals:
    void editButtonClicked(const QModelIndex& index);

private:
    bool hasButton(const QModelIndex& index) const;
    QStringList choices(const QModelIndex& index) const;

    TDataSetModel* m_model;
};

} // namespace nolt
