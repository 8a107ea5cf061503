// Filling a picker (QComboBox) from the shared look-ups and bringing back the
// choice the window stored:
//
//     FillPicker(cbReport, PickItems(LoadReports(tr)), context.storage, "uFormPredali\\");
//     const qint64 reportId = PickedId(cbReport);
//
// The items' texts are shown and their ids kept as item data. The stored
// choice is the text the user saw (see selections.h), under the picker's
// object name.
#pragma once

#include "appcore/lookups.h"

#include <QString>

class QComboBox;

namespace nolt {

class TSettingsStorage;

// Replaces the picker's items; nothing is chosen afterwards and no change
// signal goes out. With a storage the stored choice is then selected (its
// change signals go out, as for a choice of the user).
void FillPicker(QComboBox* picker, const QVector<TPickItem>& items, const TSettingsStorage* storage = nullptr,
                const QString& path = QString());

// Replaces the items and chooses the item with the id chosen before again
// (nothing when it is gone), with one change signal for that choice.
void RefillPicker(QComboBox* picker, const QVector<TPickItem>& items);

// The id of the chosen item; 0 when nothing is chosen.
qint64 PickedId(const QComboBox* picker);

} // namespace nolt
