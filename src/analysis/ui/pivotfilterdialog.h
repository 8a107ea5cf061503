// TPivotFilterDialog: ticks the values of one field that the pivot keeps;
// the values left unticked are filtered out.
#pragma once

#include <QDialog>
#include <QStringList>

class QListWidget;

namespace nolt {

class TPivotFilterDialog : public QDialog {
    Q_OBJECT
public:
    // `labels`: the field's values (empty text = the empty value);
    // `excluded`: those filtered out now.
    TPivotFilterDialog(const QString& caption, const QStringList& labels, const QStringList& excluded,
                       QWidget* parent = nullptr);
    QStringList Excluded() const;

private:
    void TickAll(bool ticked);
    QListWidget* m_list;
};

} // namespace nolt
