// TFormSetName: the name prompt of the OLAP windows — "Наименование" with an
// edit box and a "Запис" button that closes it with OK; closing it any
// other way cancels.
#pragma once

#include <QDialog>

class QLineEdit;

namespace nolt {

class TFormSetName : public QDialog {
    Q_OBJECT
public:
    explicit TFormSetName(const QString& name = QStringLiteral("Нова справка"), QWidget* parent = nullptr);
    QString Name() const;

    QLineEdit* eName = nullptr;
};

} // namespace nolt
