// TFormInfo: the information window "Информация": a list whose lines render
// simple HTML markup (bold, colour, italics), and "Изход" (closes with the
// Cancel result).
#pragma once

#include <QDialog>
#include <QStringList>

class QListWidget;

namespace nolt {

class TFormInfo : public QDialog {
    Q_OBJECT
public:
    explicit TFormInfo(QWidget* parent = nullptr);

    QListWidget* List() const { return m_list; }
    void Clear();
    void AddLine(const QString& html);
    QStringList Lines() const;

private:
    QListWidget* m_list;
};

} // namespace nolt
