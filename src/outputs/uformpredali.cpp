/*
 * Builds the window that lists, for a picked report and period, each division the status query
 * returns with its code, its long name and a report mark, in bold when a file is stored and in red
 * when not. The constructor opens a snapshot transaction with commit as its default action and
 * hands it to TSubmissionStatus. The pickers are filled once, on the first show, and their choices
 * are saved when the window closes. "Обработка" swaps the list's rows for the query result of the
 * two picked ids. Load and query errors go to an error box and leave the window open.
 */
#include "outputs/uformpredali.h"

#include "db/transaction.h"
#include "ui/appcontext.h"
#include "ui/errorbox.h"
#include "ui/formstorage.h"
#include "ui/picker.h"
#include "ui/selections.h"
#include "ui/ticklistview.h"

#include <QColor>
#include <QComboBox>
#include <QFont>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace nolt {

namespace {
// One key prefix for the window's geometry, for the pickers' fill and for saving their choices, so
// all of them read and write the same entries.
const QString kStoragePath = QStringLiteral("uFormPredali\\");
// Object names of the pickers whose choices done() saves; they must match the setObjectName calls
// in the constructor.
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
    // m_logic is declared after m_transaction, so it is destroyed before the transaction it was
    // built on.
    m_logic = std::make_unique<TSubmissionStatus>(*m_transaction);

    cbReport = new QComboBox;
    cbReport->setObjectName(QStringLiteral("cbReport"));
    cbPeriod = new QComboBox;
    cbPeriod->setObjectName(QStringLiteral("cbPeriod"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Отчет"), cbReport);
    form->addRow(QStringLiteral("Период"), cbPeriod);

    // Every division, "Да" in bold when a file is stored, "Не" in red when not.
    auto column = [](QString title, QString (*text)(const SubmissionRow&)) {
        // The callback captures the plain function pointer by value. Roles other than display,
        // font and foreground give an empty QVariant, so the view keeps its defaults for them.
        return TTickList<SubmissionRow>::Column{title, [text](const SubmissionRow& row, int role) -> QVariant {
            switch (role) {
            case Qt::DisplayRole:
                return text(row);
            case Qt::FontRole:
                if (row.hasFile) {
                    QFont bold;
                    bold.setBold(true);
                    return bold;
                }
                return {};
            case Qt::ForegroundRole:
                // An empty QVariant keeps the default colour for rows with a file; only rows
                // without one get pure red.
                return row.hasFile ? QVariant() : QVariant(QColor(255, 0, 0));
            default:
                return {};
            }
        }};
    };
    // The model is built over m_rows. Process later replaces its rows through SetRows.
    m_list = new TTickList<SubmissionRow>(
        m_rows,
        {column(QStringLiteral("Шифър"), [](const SubmissionRow& r) { return r.divShif; }),
         column(QStringLiteral("Поделение"), [](const SubmissionRow& r) { return r.divLongName; }),
         column(QStringLiteral(" "), [](const SubmissionRow& r) { return r.haveReport(); })},
        this, false);
    grid = new TTickListView;
    grid->setObjectName(QStringLiteral("grid"));
    grid->SetTickList(m_list);
    // The name column (index 1) takes the spare width instead of the last one, so the narrow mark
    // column keeps its size.
    grid->horizontalHeader()->setStretchLastSection(false);
    grid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);

    btnProcess = new QPushButton(QStringLiteral("Обработка"));
    btnProcess->setObjectName(QStringLiteral("btnProcess"));
    btnExit = new QPushButton(QStringLiteral("Изход"));
    btnExit->setObjectName(QStringLiteral("btnExit"));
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
    // Only the first show fills the pickers; a later hide and show keeps whatever the user picked.
    if (m_restored)
        return;
    m_restored = true;
    try {
        // This window's period picker shows the names alone.
        QVector<TPickItem> periods;
        // Periods are mapped to {id, name} by hand so the picker shows the name alone, while
        // reports go through PickItems.
        for (const TPeriodInfo& period : LoadPeriods(*m_transaction))
            periods.append({period.id, period.name});
        // FillPicker gets the storage and the prefix that done() saves under, so it can restore an
        // earlier choice.
        FillPicker(cbReport, PickItems(LoadReports(*m_transaction)), m_context.storage, kStoragePath);
        FillPicker(cbPeriod, periods, m_context.storage, kStoragePath);
    } catch (const std::exception& e) {
        ShowErrorBox(this, e);
    }
}

void TuFormPredali::done(int result)
{
    // Choices are saved only when a storage exists; the dialog closes either way.
    if (m_context.storage)
        SaveSelections(this, *m_context.storage, kStoragePath, kPickers);
    QDialog::done(result);
}

void TuFormPredali::Process()
{
    try {
        // When the query throws, SetRows is never reached and the previous rows stay in the list.
        m_list->SetRows(m_logic->Query(PickedId(cbReport), PickedId(cbPeriod)));
    } catch (const std::exception& e) {
        ShowErrorBox(this, e);
    }
}

} // namespace nolt
