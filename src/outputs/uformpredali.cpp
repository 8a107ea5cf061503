#include "outputs/uformpredali.h"

#include "db/transaction.h"
#include "ui/appcontext.h"
#include "ui/errorbox.h"
#include "ui/formstorage.h"
#include "ui/picker.h"
#include "ui/selections.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace nolt {

namespace {
const QString kStoragePath = QStringLiteral("uFormPredali\\");
const QStringList kPickers{QStringLiteral("cbReport"), QStringLiteral("cbPeriod")};
} // namespace

TuFormPredali::TuFormPredali(TAppContext& context, QWidget* parent)
    : QDialog(parent ? parent : context.mainWindow)
    , m_context(context)
{
    setObjectName(QStringLiteral("uFormPredali"));
    setWindowTitle(QStringLiteral("Поделения предали отчет"));
    m_transaction = std::make_unique<db::Transaction>(*context.connection, db::TransactionKind::Snapshot,
                                                      db::DefaultAction::Commit);
    m_logic = std::make_unique<TSubmissionStatus>(*m_transaction);

    cbReport = new QComboBox;
    cbReport->setObjectName(QStringLiteral("cbReport"));
    cbPeriod = new QComboBox;
    cbPeriod->setObjectName(QStringLiteral("cbPeriod"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Отчет"), cbReport);
    form->addRow(QStringLiteral("Период"), cbPeriod);

    grid = new QTableWidget(0, 3);
    grid->setHorizontalHeaderLabels({QStringLiteral("Шифър"), QStringLiteral("Поделение"), QStringLiteral(" ")});
    grid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->verticalHeader()->setVisible(false);

    btnProcess = new QPushButton(QStringLiteral("Обработка"));
    btnExit = new QPushButton(QStringLiteral("Изход"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnProcess);
    buttons->addWidget(btnExit);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(new QLabel(QStringLiteral("Поделения предали отчет")));
    layout->addWidget(grid);
    layout->addLayout(buttons);

    connect(btnProcess, &QPushButton::clicked, this, &TuFormPredali::Process);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::accept);
    resize(640, 520);
    TFormStorage::Attach(this, context.storage, kStoragePath);
}

TuFormPredali::~TuFormPredali() = default;

void TuFormPredali::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_restored)
        return;
    m_restored = true;
    try {
        // This window's period picker shows the names alone.
        QVector<TPickItem> periods;
        for (const TPeriodInfo& period : LoadPeriods(*m_transaction))
            periods.append({period.id, period.name});
        FillPicker(cbReport, PickItems(LoadReports(*m_transaction)), m_context.storage, kStoragePath);
        FillPicker(cbPeriod, periods, m_context.storage, kStoragePath);
    } catch (const std::exception& e) {
        ShowErrorBox(this, e);
    }
}

void TuFormPredali::done(int result)
{
    if (m_context.storage)
        SaveSelections(this, *m_context.storage, kStoragePath, kPickers);
    QDialog::done(result);
}

void TuFormPredali::Process()
{
    QList<SubmissionRow> rows;
    try {
        rows = m_logic->Query(PickedId(cbReport), PickedId(cbPeriod));
    } catch (const std::exception& e) {
        ShowErrorBox(this, e);
        return;
    }
    grid->setRowCount(0);
    grid->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const SubmissionRow& row = rows[r];
        const QString texts[] = {row.divShif, row.divLongName, row.haveReport()};
        for (int c = 0; c < 3; ++c) {
            auto* item = new QTableWidgetItem(texts[c]);
            if (row.hasFile) {
                QFont bold = item->font();
                bold.setBold(true);
                item->setFont(bold);
            } else {
                item->setForeground(QColor(255, 0, 0));
            }
            grid->setItem(r, c, item);
        }
    }
}

} // namespace nolt
