/*
 * Builds the backup dialog for one database entry: a save-file picker for the backup file, a
 * two-column grid of option check boxes, and Backup and Cancel buttons. Options copies the boxes
 * into db::BackupOptions. Run passes the file, the options and the log choice to
 * RunServiceFromWindow, whose callback calls RunBackup with the target and login it receives. The
 * entry is held by reference, so it must outlive the dialog.
 */
#include "connection/drubackupdialog.h"

#include "connection/filenameedit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace nolt {

namespace {

const char* const kBackupFilters =
    "Firebird Backup (*.fbk);;Interbase Backup (*.gbk);;All files (*)";

// Fills the grid row by row in two columns; index 5, for example, goes to row 2, column 1.
QCheckBox* AddCheck(QGridLayout* grid, int index, const QString& text, const char* name, QWidget* parent)
{
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(QString::fromLatin1(name));
    grid->addWidget(box, index / 2, index % 2);
    return box;
}

} // namespace

TDruBackupDialog::TDruBackupDialog(TDatabaseItem& entry, QWidget* parent)
    : QDialog(parent)
    , m_entry(entry)
{
    setObjectName(QStringLiteral("DruBackupDialog"));
    setWindowTitle(QStringLiteral("Архивиране"));
    auto* layout = new QVBoxLayout(this);

    auto* label = new QLabel(QStringLiteral("Backup File:"), this);
    // Opens in save mode with the filter list above and "fbk" passed as the suffix.
    eFile = new TFileNameEdit(TFileNameEdit::Mode::Save, QStringLiteral("Архивиране във файл"),
                              QString::fromLatin1(kBackupFilters), QStringLiteral("fbk"), this);
    eFile->setObjectName(QStringLiteral("eFile"));
    eFile->setMinimumWidth(380);
    label->setBuddy(eFile);
    layout->addWidget(label);
    layout->addWidget(eFile);

    auto* grid = new QGridLayout;
    cbNonTransportable = AddCheck(grid, 0, QStringLiteral("Non - Transportable"), "cbNonTransportable", this);
    cbMetadataOnly = AddCheck(grid, 1, QStringLiteral("Metadata Only"), "cbMetadataOnly", this);
    cbNoGarbageCollection = AddCheck(grid, 2, QStringLiteral("No Garbage Collection"), "cbNoGarbageCollection", this);
    cbIgnoreLimbo = AddCheck(grid, 3, QStringLiteral("Ignore Limbo"), "cbIgnoreLimbo", this);
    cbIgnoreChecksums = AddCheck(grid, 4, QStringLiteral("Ignore Checksums"), "cbIgnoreChecksums", this);
    cbConvertExtTables = AddCheck(grid, 5, QStringLiteral("Convert Ext Tables"), "cbConvertExtTables", this);
    // cbShowLog is not part of Options; Run reads it separately through ShowLog.
    cbShowLog = AddCheck(grid, 6, QStringLiteral("Show Backup Log"), "cbShowLog", this);
    layout->addLayout(grid);
    layout->addStretch();

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnBackup = new QPushButton(QStringLiteral("Архивиране"), this);
    btnBackup->setObjectName(QStringLiteral("btnBackup"));
    // As the default button, Backup is triggered by Enter.
    btnBackup->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Отказ"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnBackup);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);

    // Backup calls Run, which accepts the dialog itself; Cancel rejects it directly.
    connect(btnBackup, &QPushButton::clicked, this, &TDruBackupDialog::Run);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

db::BackupOptions TDruBackupDialog::Options() const
{
    db::BackupOptions options;
    options.nonTransportable = cbNonTransportable->isChecked();
    options.metadataOnly = cbMetadataOnly->isChecked();
    options.noGarbageCollection = cbNoGarbageCollection->isChecked();
    options.ignoreLimbo = cbIgnoreLimbo->isChecked();
    options.ignoreChecksums = cbIgnoreChecksums->isChecked();
    options.convertExtTables = cbConvertExtTables->isChecked();
    return options;
}

bool TDruBackupDialog::ShowLog() const
{
    return cbShowLog->isChecked();
}

void TDruBackupDialog::Run()
{
    const QString file = eFile->FileName();
    // Without a file there is nothing to do; the dialog closes as after a run.
    if (!file.isEmpty()) {
        // The options are read once before the run and captured by reference together with file.
        // ShowLog is read again inside the callback.
        const db::BackupOptions options = Options();
        RunServiceFromWindow(this, parentWidget(), m_entry, windowTitle(), ShowLog(), m_prompt,
                             [&](const TServiceTarget& target, const TServiceLogin& login, TRunFeedback& feedback) {
                                 RunBackup(target, login, file, options, ShowLog(), feedback);
                             });
    }
    // accept is reached only when RunServiceFromWindow returns normally. An exception thrown out
    // of it leaves the dialog open.
    accept();
}

} // namespace nolt
