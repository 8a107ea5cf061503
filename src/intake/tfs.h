// Tfs: the intake settings window "Настройки". Created once at start and kept
// until the program ends; shown modally from the main window and the intake
// window. Its controls edit a TIntakeSettings at once, so readers see a change
// immediately; closing the window writes the stored values.
#pragma once

#include "intake/intakesettings.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;

namespace nolt {

class TSettingsStorage;

class Tfs : public QDialog {
    Q_OBJECT
public:
    // Reads the stored values from storage (may be null: defaults only).
    explicit Tfs(TSettingsStorage* storage, QWidget* parent = nullptr);

    const TIntakeSettings& Settings() const { return m_settings; }
    // The storage path, "fs\".
    static QString StoragePathName();

    void done(int result) override;

private:
    // The controls (tests find them by their object names).
    QRadioButton* rbOLE = nullptr;
    QRadioButton* rbNative = nullptr;
    QLineEdit* eMask = nullptr;
    QRadioButton* rbRegEx = nullptr;
    QRadioButton* rbPos = nullptr;
    QRadioButton* rbFileContent = nullptr;
    QRadioButton* rbFileName = nullptr;
    QLineEdit* eRegEx = nullptr;
    QSpinBox* meDivFrom = nullptr;
    QCheckBox* cbListAuto = nullptr;
    QCheckBox* cbInfo = nullptr;

    void ShowSettings();
    void TakeControls();

    TSettingsStorage* m_storage;
    TIntakeSettings m_settings;
    QLabel* m_cellNote = nullptr;
    bool m_updating = false;
};

} // namespace nolt
