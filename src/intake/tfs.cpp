/*
 * Builds the settings dialog in code, loads the stored TIntakeSettings into it, and mirrors them
 * into the controls. From then on, every change to any control copies all controls back into
 * m_settings, so readers of Settings see it at once. The constructor's order matters: load, show,
 * then connect signals, so the first fill does not write back. Closing through done writes the
 * values to storage.
 */
#include "intake/tfs.h"

#include "appcore/settingsstorage.h"
#include "ui/formstorage.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace nolt {

QString Tfs::StoragePathName()
{
    // One path serves both the settings values and the form's stored layout.
    return QStringLiteral("fs\\");
}

Tfs::Tfs(TSettingsStorage* storage, QWidget* parent)
    : QDialog(parent)
    , m_storage(storage)
{
    setObjectName(QStringLiteral("fs"));
    setWindowTitle(QStringLiteral("Настройки"));

    auto* toolBar = new QToolBar(this);
    toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    QAction* exit = toolBar->addAction(style()->standardIcon(QStyle::SP_DialogCloseButton),
                                       QStringLiteral("Изход"));
    // Exit accepts, and accept goes through done, so the settings are saved. Qt's reject also
    // calls done, so closing with Escape saves them too.
    connect(exit, &QAction::triggered, this, &QDialog::accept);

    auto* page = new QWidget;
    auto* pageLayout = new QVBoxLayout(page);

    auto* readerGroup = new QGroupBox(QStringLiteral("Обработка чрез използване на"), page);
    // Radio buttons with the same parent are exclusive in Qt, so the two reader buttons form one
    // choice.
    rbOLE = new QRadioButton(QStringLiteral("OLE Automation"), readerGroup);
    rbOLE->setObjectName(QStringLiteral("rbOLE"));
    rbNative = new QRadioButton(QStringLiteral("Native Excel"), readerGroup);
    rbNative->setObjectName(QStringLiteral("rbNative"));
    auto* readerLayout = new QHBoxLayout(readerGroup);
    readerLayout->addWidget(rbOLE);
    readerLayout->addWidget(rbNative);
    readerLayout->addStretch();
    pageLayout->addWidget(readerGroup);

    auto* maskLabel = new QLabel(QStringLiteral("Файлова Маска (празно=всички файлове)"), page);
    eMask = new QLineEdit(page);
    eMask->setObjectName(QStringLiteral("eMask"));
    eMask->setToolTip(QStringLiteral("Не коригирайте маската ако не знаете какво правите !\n"
                                     "1. Маската важи за zip i xls файловете едновременно.\n"
                                     "2. * - заменя мого символи ? - заменя произволен символ."));
    maskLabel->setBuddy(eMask);
    pageLayout->addWidget(maskLabel);
    pageLayout->addWidget(eMask);

    auto* modeGroup = new QGroupBox(QStringLiteral("Разпознаване на файл -> поделение"), page);
    // The four recognition buttons share modeGroup and so exclude one another. The expression and
    // position fields stay enabled whatever is chosen.
    rbRegEx = new QRadioButton(
        QStringLiteral("Шифър на поделение - от име на файл чрез регулярен израз"), modeGroup);
    rbRegEx->setObjectName(QStringLiteral("rbRegEx"));
    rbPos = new QRadioButton(
        QStringLiteral("Шифър на поделение - от име на файл започващ от позиция"), modeGroup);
    rbPos->setObjectName(QStringLiteral("rbPos"));
    rbFileContent = new QRadioButton(
        QStringLiteral("Наименование на поделение от стойност на клетка във файл"), modeGroup);
    rbFileContent->setObjectName(QStringLiteral("rbFileContent"));
    rbFileName = new QRadioButton(
        QStringLiteral("Само име на файл (без рапознаване на поделение)"), modeGroup);
    rbFileName->setObjectName(QStringLiteral("rbFileName"));
    eRegEx = new QLineEdit(modeGroup);
    eRegEx->setObjectName(QStringLiteral("eRegEx"));
    meDivFrom = new QSpinBox(modeGroup);
    meDivFrom->setObjectName(QStringLiteral("meDivFrom"));
    // QSpinBox clamps a stored position outside this range when ShowSettings sets it.
    meDivFrom->setRange(TIntakeSettings::kMinPosition, TIntakeSettings::kMaxPosition);
    m_cellNote = new QLabel(QStringLiteral("* Адресът на клетката се настройва в "
                                           "\"Настройки на отчетите\""), modeGroup);
    m_cellNote->setStyleSheet(QStringLiteral("color: #a03030;"));

    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Регулярен израз"), eRegEx);
    fields->addRow(QStringLiteral("Позиция"), meDivFrom);
    auto* modeLayout = new QVBoxLayout(modeGroup);
    modeLayout->addWidget(rbRegEx);
    modeLayout->addWidget(rbPos);
    modeLayout->addWidget(rbFileContent);
    modeLayout->addWidget(rbFileName);
    modeLayout->addLayout(fields);
    modeLayout->addWidget(m_cellNote);
    pageLayout->addWidget(modeGroup);

    cbListAuto = new QCheckBox(QStringLiteral("Автоматично зареждане на списъка с файлове"), page);
    cbListAuto->setObjectName(QStringLiteral("cbListAuto"));
    cbInfo = new QCheckBox(QStringLiteral("Показване на допълнителна информация след обработка"), page);
    cbInfo->setObjectName(QStringLiteral("cbInfo"));
    pageLayout->addWidget(cbListAuto);
    pageLayout->addWidget(cbInfo);
    pageLayout->addStretch();

    auto* tabs = new QTabWidget(this);
    tabs->addTab(page, QStringLiteral("Общи"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(toolBar);
    layout->addWidget(tabs, 1);

    // A null storage leaves the defaults of TIntakeSettings; Attach is still given the null
    // pointer.
    if (m_storage)
        m_settings.Load(*m_storage, StoragePathName());
    // Runs before any signal is connected, so filling the controls does not call TakeControls.
    ShowSettings();

    for (QRadioButton* button : {rbOLE, rbNative, rbRegEx, rbPos, rbFileContent, rbFileName})
        connect(button, &QRadioButton::toggled, this, &Tfs::TakeControls);
    for (QCheckBox* box : {cbListAuto, cbInfo})
        connect(box, &QCheckBox::toggled, this, &Tfs::TakeControls);
    for (QLineEdit* edit : {eMask, eRegEx})
        connect(edit, &QLineEdit::textChanged, this, &Tfs::TakeControls);
    connect(meDivFrom, &QSpinBox::valueChanged, this, &Tfs::TakeControls);

    TFormStorage::Attach(this, m_storage, StoragePathName());
}

void Tfs::ShowSettings()
{
    // setChecked emits toggled; while m_updating is set, TakeControls ignores those signals, so a
    // half-filled form is never copied back.
    m_updating = true;
    (m_settings.Reader() == ReaderKind::Native ? rbNative : rbOLE)->setChecked(true);
    eMask->setText(m_settings.Mask());
    switch (m_settings.Recognition()) {
    case RecognitionMode::RegEx: rbRegEx->setChecked(true); break;
    case RecognitionMode::Position: rbPos->setChecked(true); break;
    case RecognitionMode::FileContent: rbFileContent->setChecked(true); break;
    case RecognitionMode::FileName: rbFileName->setChecked(true); break;
    }
    eRegEx->setText(m_settings.RegEx());
    meDivFrom->setValue(m_settings.Position());
    cbListAuto->setChecked(m_settings.ListAuto());
    cbInfo->setChecked(m_settings.ShowInfo());
    m_cellNote->setVisible(m_settings.Recognition() == RecognitionMode::FileContent);
    m_updating = false;
}

void Tfs::TakeControls()
{
    // A radio button's toggle arrives once for the old button and once for the
    // new one; reading every control keeps the settings whole either way.
    if (m_updating)
        return;
    // Reads all controls each time, not just the one that changed.
    m_settings.SetReader(rbNative->isChecked() ? ReaderKind::Native : ReaderKind::Automation);
    m_settings.SetMask(eMask->text());
    // If no recognition button is checked, the previous mode is kept.
    if (rbRegEx->isChecked())
        m_settings.SetRecognition(RecognitionMode::RegEx);
    else if (rbPos->isChecked())
        m_settings.SetRecognition(RecognitionMode::Position);
    else if (rbFileContent->isChecked())
        m_settings.SetRecognition(RecognitionMode::FileContent);
    else if (rbFileName->isChecked())
        m_settings.SetRecognition(RecognitionMode::FileName);
    m_settings.SetRegEx(eRegEx->text());
    m_settings.SetPosition(meDivFrom->value());
    m_settings.SetListAuto(cbListAuto->isChecked());
    m_settings.SetShowInfo(cbInfo->isChecked());
    // The note about the cell address shows only in the file-content mode.
    m_cellNote->setVisible(m_settings.Recognition() == RecognitionMode::FileContent);
}

void Tfs::done(int result)
{
    // Saved whatever the result, accepted or rejected; edits are already in m_settings.
    if (m_storage)
        m_settings.Save(*m_storage, StoragePathName());
    QDialog::done(result);
}

} // namespace nolt
