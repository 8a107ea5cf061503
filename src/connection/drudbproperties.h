// TDruDBProperties: "Настройка на базата данни", the database list editor.
// The frame fills it; "&Затваряне" (and Esc) closes it with OK after the
// current entry's edits are stored. The list changes in memory only; the
// caller saves it when the window has closed.
#pragma once

#include <QDialog>

class QPushButton;

namespace nolt {

class TDatabaseList;
class TPropFrameDatabases;

class TDruDBProperties : public QDialog {
    Q_OBJECT
public:
    explicit TDruDBProperties(TDatabaseList& list, QWidget* parent = nullptr);

    TPropFrameDatabases* Frame() const { return m_frame; }
    QPushButton* CloseButton() const { return btnClose; }

    void done(int result) override;

private:
    TPropFrameDatabases* m_frame;
    QPushButton* btnHelp;
    QPushButton* btnClose;
};

} // namespace nolt
