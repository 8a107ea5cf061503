/*
 * Builds the small name prompt: a toolbar action that accepts, a caption, and an edit box
 * pre-filled with the given name. Name() reads the box after exec() returns.
 */
#include "analysis/ui/tformsetname.h"

#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <QVBoxLayout>

namespace nolt {

TFormSetName::TFormSetName(const QString& name, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FormSetName"));
    setWindowTitle(QStringLiteral("Наименование"));
    auto* toolBar = new QToolBar(this);
    // Only this action returns OK, so a caller checks exec() before calling Name().
    toolBar->addAction(QStringLiteral("Запис"), this, &QDialog::accept)->setObjectName(QStringLiteral("btnSave"));
    eName = new QLineEdit(name, this);
    eName->setObjectName(QStringLiteral("eName"));
    // Longer names are cut at typing time, so stored names never exceed 50 characters.
    eName->setMaxLength(50);
    // Selecting all of the text lets the first keystroke replace the suggested name.
    eName->selectAll();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(toolBar);
    layout->addWidget(new QLabel(QStringLiteral("Наименование"), this));
    layout->addWidget(eName);
    resize(360, sizeHint().height());
}

QString TFormSetName::Name() const
{
    return eName->text();
}

} // namespace nolt
