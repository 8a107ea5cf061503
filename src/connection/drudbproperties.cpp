#include "connection/drudbproperties.h"

#include "connection/propframedatabases.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace nolt {

TDruDBProperties::TDruDBProperties(TDatabaseList& list, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("DruDBProperties"));
    setWindowTitle(QStringLiteral("Настройка на базата данни"));
    setMinimumSize(440, 350);
    resize(680, 440);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    m_frame = new TPropFrameDatabases(list, this);
    layout->addWidget(m_frame, 1);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(8, 0, 8, 0);
    btnHelp = new QPushButton(QStringLiteral("По&мощ"), this);
    btnHelp->setObjectName(QStringLiteral("btnHelp"));
    // The program has no help file to open.
    btnHelp->setEnabled(false);
    btnHelp->setToolTip(QStringLiteral("Не е налично в тази версия."));
    btnClose = new QPushButton(QStringLiteral("&Затваряне"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    buttons->addWidget(btnHelp);
    buttons->addStretch();
    buttons->addWidget(btnClose);
    layout->addLayout(buttons);

    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
}

void TDruDBProperties::done(int result)
{
    // Esc and the close box end the window like "Затваряне": with OK, and
    // without losing the current entry's edits.
    m_frame->StoreCurrent();
    QDialog::done(result == QDialog::Rejected ? QDialog::Accepted : result);
}

} // namespace nolt
