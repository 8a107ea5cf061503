// Saving and restoring a window's picker selections ("cbReport", "cbPeriod",
// "cbSheet", "cbTable", "cbSPR") and its folder edit ("eDir") under the
// window's storage path. The stored value is the text the user saw, never a
// key, so a renamed report or period is not found again.
//
//     // when shown (after the pickers' lists are loaded):
//     RestoreSelections(this, *context.storage, "uFormPredali\\", {"cbReport", "cbPeriod"});
//     // when closing:
//     SaveSelections(this, *context.storage, "uFormPredali\\", {"cbReport", "cbPeriod"});
//
// Controls are found among the window's children by object name: a QComboBox
// for any key, or a QLineEdit (the usual "eDir").
#pragma once

#include <QString>
#include <QStringList>

class QComboBox;
class QWidget;

namespace nolt {

class TSettingsStorage;

// All keys the windows use.
QStringList SelectionKeys();

// Writes each control's displayed text under its key, also when empty.
void SaveSelections(const QWidget* window, TSettingsStorage& storage, const QString& path,
                    const QStringList& keys = SelectionKeys());
// Reads each key (missing: empty) into its control. A combo box selects the
// item whose text equals it, or nothing when there is none or it is empty.
void RestoreSelections(QWidget* window, const TSettingsStorage& storage, const QString& path,
                       const QStringList& keys = SelectionKeys());

// One picker: selects the item showing exactly text, else nothing.
void SelectByText(QComboBox* picker, const QString& text);

} // namespace nolt
