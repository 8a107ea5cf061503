/*
 * Shows a dialog of rich text in a text edit. AddLine appends each entry as a paragraph. Print
 * asks for a printer and prints the whole document. Exit closes the dialog with the Accepted
 * result.
 */
#include "ui/formmemo.h"

#include <QHBoxLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace nolt {

TFormMemo::TFormMemo(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FormMemo"));
    setWindowTitle(QStringLiteral("Открити грешки"));
    resize(640, 420);

    m_memo = new QTextEdit(this);
    m_memo->setObjectName(QStringLiteral("RichEdit"));
    m_memo->setAcceptRichText(true);

    auto* print = new QPushButton(QStringLiteral("Печат"), this);
    print->setObjectName(QStringLiteral("btnPrint"));
    auto* exit = new QPushButton(QStringLiteral("Изход"), this);
    exit->setObjectName(QStringLiteral("btnExit"));
    connect(print, &QPushButton::clicked, this, &TFormMemo::Print);
    connect(exit, &QPushButton::clicked, this, &QDialog::accept);

    auto* bar = new QHBoxLayout;
    bar->addStretch();
    bar->addWidget(print);
    bar->addWidget(exit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_memo, 1);
    layout->addLayout(bar);
}

void TFormMemo::Clear()
{
    m_memo->clear();
}

void TFormMemo::AddLine(const QString& html)
{
    m_memo->append(html);
}

void TFormMemo::Print()
{
    QPrinter printer;
    printer.setDocName(QStringLiteral("Печат"));
    QPrintDialog dialog(&printer, this);
    // Cancelling the printer dialog prints nothing.
    if (dialog.exec() == QDialog::Accepted)
        m_memo->document()->print(&printer);
}

} // namespace nolt
