/*
 * Builds the restore window. It has a backup file field, four restore switches and a log switch
 * laid out in a two-column grid, a Replace or Create New choice, and the two buttons. Options
 * reads the widgets into db::RestoreOptions. Run passes the file and those options to
 * RunServiceFromWindow together with the entry, the window title, the log switch and m_prompt, and
 * the callback given there calls RunRestore with the target and login it receives.
 */
#include "connection/drurestoredialog.h"

#include "connection/filenameedit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace nolt {

namespace {

// File dialog filter: entries are separated by ";;", and each entry is a label followed by its
// glob patterns in brackets.
const char* const kBackupFilters =
    "Firebird Backup (*.fbk);;Interbase Backup (*.gbk);;All files (*)";

// Puts checkbox number index into a two-column grid at row index/2, column index%2. For example,
// index 4 goes to row 2, column 0, alone under the first four. The object name lets the box be
// found by name.
QCheckBox* AddCheck(QGridLayout* grid, int index, const QString& text, const char* name, QWidget* parent)
{
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(QString::fromLatin1(name));
    grid->addWidget(box, index / 2, index % 2);
    return box;
}

} // namespace

TDruRestoreDialog::TDruRestoreDialog(TDatabaseItem& entry, QWidget* parent)
    : QDialog(parent)
    , m_entry(entry)
{
    setObjectName(QStringLiteral("DruRestoreDialog"));
    setWindowTitle(QStringLiteral("Възстановяване"));
    auto* layout = new QVBoxLayout(this);

    auto* label = new QLabel(QStringLiteral("Backup File"), this);
    // In Open mode the file dialog accepts only an existing file, and "fbk" is added to a chosen
    // name that has no suffix.
    eFile = new TFileNameEdit(TFileNameEdit::Mode::Open, QStringLiteral("Архивиране във файл"),
                              QString::fromLatin1(kBackupFilters), QStringLiteral("fbk"), this);
    eFile->setObjectName(QStringLiteral("eFile"));
    eFile->setMinimumWidth(380);
    label->setBuddy(eFile);
    layout->addWidget(label);
    layout->addWidget(eFile);

    auto* grid = new QGridLayout;
    cbOneRelationAtATime = AddCheck(grid, 0, QStringLiteral("One Relation At Time"), "cbOneRelationAtATime", this);
    cbNoShadow = AddCheck(grid, 1, QStringLiteral("No Shadow"), "cbNoShadow", this);
    cbDeactivateIndexes = AddCheck(grid, 2, QStringLiteral("Deactivate Indexes"), "cbDeactivateIndexes", this);
    cbNoValidityCheck = AddCheck(grid, 3, QStringLiteral("No Validity Check"), "cbNoValidityCheck", this);
    cbShowLog = AddCheck(grid, 4, QStringLiteral("Show Backup Log"), "cbShowLog", this);
    layout->addLayout(grid);

    auto* group = new QGroupBox(QStringLiteral("Restore"), this);
    auto* groupLayout = new QHBoxLayout(group);
    rbReplace = new QRadioButton(QStringLiteral("Replace"), group);
    rbReplace->setObjectName(QStringLiteral("rbReplace"));
    // Replace starts checked. The two radio buttons share one group, so choosing one unchecks the
    // other.
    rbReplace->setChecked(true);
    rbCreateNew = new QRadioButton(QStringLiteral("Create New DB"), group);
    rbCreateNew->setObjectName(QStringLiteral("rbCreateNew"));
    groupLayout->addWidget(rbReplace);
    groupLayout->addWidget(rbCreateNew);
    layout->addWidget(group);
    layout->addStretch();

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnRestore = new QPushButton(QStringLiteral("Възстановяване"), this);
    btnRestore->setObjectName(QStringLiteral("btnRestore"));
    btnRestore->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Отказ"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnRestore);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);

    connect(btnRestore, &QPushButton::clicked, this, &TDruRestoreDialog::Run);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

db::RestoreOptions TDruRestoreDialog::Options() const
{
    db::RestoreOptions options;
    // replace is true for Replace; Create New DB gives false.
    options.replace = rbReplace->isChecked();
    options.oneRelationAtATime = cbOneRelationAtATime->isChecked();
    options.noShadow = cbNoShadow->isChecked();
    options.deactivateIndexes = cbDeactivateIndexes->isChecked();
    options.noValidityCheck = cbNoValidityCheck->isChecked();
    return options;
}

bool TDruRestoreDialog::ShowLog() const
{
    return cbShowLog->isChecked();
}

void TDruRestoreDialog::Run()
{
    // FileName trims blanks, so a name of spaces only counts as empty and no restore runs.
    const QString file = eFile->FileName();
    if (!file.isEmpty()) {
        // The switches are read once, before the run, so the restore uses the state they had when
        // the button was pressed.
        const db::RestoreOptions options = Options();
        RunServiceFromWindow(this, parentWidget(), m_entry, windowTitle(), ShowLog(), m_prompt,
                             [&](const TServiceTarget& target, const TServiceLogin& login, TRunFeedback& feedback) {
                                 RunRestore(target, login, file, options, ShowLog(), feedback);
                             });
    }
    // Reached after an empty file name as well, so the dialog closes in every case.
    accept();
}

} // namespace nolt
