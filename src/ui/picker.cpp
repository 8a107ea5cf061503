/*
 * Fills combo boxes with id/text items, keeping the id as item data, with nothing selected
 * afterwards. Signals are blocked only while the items are replaced, so the selection that
 * follows, whether the stored text or the previous id, emits its change signals as usual.
 */
#include "ui/picker.h"

#include "appcore/settingsstorage.h"
#include "ui/selections.h"

#include <QComboBox>
#include <QSignalBlocker>

namespace nolt {

namespace {

void SetItems(QComboBox* picker, const QVector<TPickItem>& items)
{
    picker->clear();
    for (const TPickItem& item : items)
        picker->addItem(item.text, item.id);
    picker->setCurrentIndex(-1);
}

} // namespace

void FillPicker(QComboBox* picker, const QVector<TPickItem>& items, const TSettingsStorage* storage,
                const QString& path)
{
    {
        const QSignalBlocker block(picker);
        SetItems(picker, items);
    }
    if (storage)
        SelectByText(picker, storage->ReadString(StoragePath(path, picker->objectName())));
}

void RefillPicker(QComboBox* picker, const QVector<TPickItem>& items)
{
    // An id of 0 means nothing is chosen, so an item whose id is 0 is not chosen again.
    const qint64 chosen = PickedId(picker);
    {
        const QSignalBlocker block(picker);
        SetItems(picker, items);
    }
    picker->setCurrentIndex(chosen != 0 ? picker->findData(chosen) : -1);
}

qint64 PickedId(const QComboBox* picker)
{
    return picker->currentIndex() >= 0 ? picker->currentData().toLongLong() : 0;
}

} // namespace nolt
