/*
 * Moves the text of named child controls to and from settings storage, one entry per key under
 * path plus key. A key whose control the window does not have is skipped both when saving and when
 * restoring. Restoring a combo box goes through SelectByText, so it can only land on an item that
 * exists.
 */
#include "ui/selections.h"

#include "appcore/settingsstorage.h"

#include <QComboBox>
#include <QLineEdit>
#include <QWidget>

namespace nolt {

QStringList SelectionKeys()
{
    return {QStringLiteral("cbReport"), QStringLiteral("cbPeriod"), QStringLiteral("cbSheet"),
            QStringLiteral("cbTable"), QStringLiteral("cbSPR"), QStringLiteral("eDir")};
}

void SelectByText(QComboBox* picker, const QString& text)
{
    // An empty text skips the lookup and clears the selection; findText also gives -1 when no item
    // matches, so both cases end at index -1.
    const int index = text.isEmpty() ? -1 : picker->findText(text, Qt::MatchExactly);
    picker->setCurrentIndex(index);
    // An editable combo box keeps an edit text of its own, so that text is cleared too and nothing
    // shows once no item is selected.
    if (picker->isEditable() && index < 0)
        picker->setEditText(QString());
}

void SaveSelections(const QWidget* window, TSettingsStorage& storage, const QString& path,
                    const QStringList& keys)
{
    for (const QString& key : keys) {
        // The combo box lookup runs first, so a key is taken as a QComboBox before a QLineEdit of
        // that name is tried.
        if (const auto* picker = window->findChild<QComboBox*>(key))
            storage.WriteString(StoragePath(path, key), picker->currentText());
        else if (const auto* edit = window->findChild<QLineEdit*>(key))
            storage.WriteString(StoragePath(path, key), edit->text());
    }
}

void RestoreSelections(QWidget* window, const TSettingsStorage& storage, const QString& path,
                       const QStringList& keys)
{
    for (const QString& key : keys) {
        const QString text = storage.ReadString(StoragePath(path, key));
        if (auto* picker = window->findChild<QComboBox*>(key))
            SelectByText(picker, text);
        else if (auto* edit = window->findChild<QLineEdit*>(key))
            edit->setText(text);
    }
}

} // namespace nolt
