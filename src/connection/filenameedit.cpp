/*
 * A line edit paired with a browse button. Typed text and a file chosen in the dialog both end up
 * in the same edit, and FileName reads that edit trimmed. Browse opens a QFileDialog at the
 * current text, using the stored title, filters and suffix, in open or save mode.
 */
#include "connection/filenameedit.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>

namespace nolt {

TFileNameEdit::TFileNameEdit(Mode mode, const QString& dialogTitle, const QString& filters,
                             const QString& defaultSuffix, QWidget* parent)
    : QWidget(parent)
    , m_mode(mode)
    , m_title(dialogTitle)
    , m_filters(filters)
    , m_suffix(defaultSuffix)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    m_edit = new QLineEdit(this);
    m_button = new QToolButton(this);
    m_button->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    layout->addWidget(m_edit, 1);
    layout->addWidget(m_button);
    // Focus and buddy labels reach the edit rather than the container.
    setFocusProxy(m_edit);
    connect(m_button, &QToolButton::clicked, this, &TFileNameEdit::Browse);
}

QString TFileNameEdit::FileName() const
{
    return m_edit->text().trimmed();
}

void TFileNameEdit::SetFileName(const QString& path)
{
    m_edit->setText(path);
}

void TFileNameEdit::Browse()
{
    // The dialog starts at the trimmed typed text.
    QFileDialog dialog(this, m_title, FileName(), m_filters);
    dialog.setDefaultSuffix(m_suffix);
    if (m_mode == Mode::Open) {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    } else {
        // The folder must exist; the dialog asks before overwriting a file.
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
    }
    // Cancel or an empty selection leaves the edit unchanged; a chosen file is written as an
    // absolute path.
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        m_edit->setText(QFileInfo(dialog.selectedFiles().first()).absoluteFilePath());
}

} // namespace nolt
