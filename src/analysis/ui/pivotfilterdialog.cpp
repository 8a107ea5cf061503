/*
 * Builds a checkable list of one field's values and reports which ones the user left unticked. The
 * constructor ticks every value that is not in the given exclusion list. Two buttons tick or
 * untick all rows at once. After the dialog closes, the caller reads Excluded() for the new set.
 */
#include "analysis/ui/pivotfilterdialog.h"

#include "analysis/pivotresult.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace nolt {

TPivotFilterDialog::TPivotFilterDialog(const QString& caption, const QStringList& labels,
                                       const QStringList& excluded, QWidget* parent)
    : QDialog(parent)
    , m_list(new QListWidget(this))
{
    setWindowTitle(QStringLiteral("Филтър - ") + caption);
    m_list->setObjectName(QStringLiteral("lbValues"));
    for (const QString& label : labels) {
        // An empty label is shown as the text from PivotEmptyLabel(). The raw label is kept under
        // Qt::UserRole, so Excluded() returns the empty string rather than the displayed text.
        auto* item = new QListWidgetItem(label.isEmpty() ? PivotEmptyLabel() : label, m_list);
        item->setData(Qt::UserRole, label);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(excluded.contains(label) ? Qt::Unchecked : Qt::Checked);
    }
    auto* all = new QPushButton(QStringLiteral("Всички"), this);
    auto* none = new QPushButton(QStringLiteral("Никой"), this);
    connect(all, &QPushButton::clicked, this, [this] { TickAll(true); });
    connect(none, &QPushButton::clicked, this, [this] { TickAll(false); });
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Запис"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Отказ"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* ticks = new QHBoxLayout;
    ticks->addWidget(all);
    ticks->addWidget(none);
    ticks->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(ticks);
    layout->addWidget(m_list);
    layout->addWidget(buttons);
    resize(360, 420);
}

void TPivotFilterDialog::TickAll(bool ticked)
{
    for (int i = 0; i < m_list->count(); ++i)
        m_list->item(i)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

QStringList TPivotFilterDialog::Excluded() const
{
    QStringList excluded;
    for (int i = 0; i < m_list->count(); ++i) {
        // Any row not fully Checked counts as excluded, so with every row ticked the result is an
        // empty list.
        if (m_list->item(i)->checkState() != Qt::Checked)
            excluded.append(m_list->item(i)->data(Qt::UserRole).toString());
    }
    return excluded;
}

} // namespace nolt
