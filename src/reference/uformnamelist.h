// TuFormNameList: the small editor of a list of names (towns, regions): the
// record toolbar at the top, one grid column with a filter row and a footer
// counting the rows, and "Запис" / "Отказ". It is opened from the divisions
// window to pick a row: "Запис" posts, commits retaining (the rows stay open
// and the current one can be read) and closes with OK; "Отказ" rolls back
// and closes with Cancel.
#pragma once

#include "reference/udefaultdbform.h"

#include <QVariant>

namespace nolt {

class TuFormNameList : public TuDefaultDBForm {
    Q_OBJECT
public:
    // table, keyField and nameField are fixed names of the schema.
    TuFormNameList(TAppContext& context, const QString& table, const QString& keyField,
                   const QString& nameField, const QString& generator, const QString& title,
                   QWidget* parent);

    // The key of the current row (after "Запис": the row the user chose).
    QVariant CurrentKey() const;

    void Save() override;

private:
    QString m_keyField;
};

} // namespace nolt
