/*
 * Builds a toolbar for moving through and editing the records of the attached dataset; each action
 * calls the matching dataset method. Commands go through run(), which shows any std::exception in
 * an error box and then recomputes which actions are enabled. The dataset's state, current-row,
 * reset and row insert and remove signals also trigger that recompute. Icons are painted at run
 * time from triangles or glyphs.
 */
#include "ui/recordtoolbar.h"

#include "ui/dataset.h"
#include "ui/errorbox.h"

#include <QAction>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPolygonF>

#include <exception>

namespace nolt {

namespace {

// A toolbar icon drawn from one glyph, so that no image files are needed.
QIcon glyphIcon(const QString& glyph, const QColor& color)
{
    QPixmap pm(20, 20);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QFont f = p.font();
    f.setPixelSize(16);
    f.setBold(true);
    p.setFont(f);
    p.setPen(color);
    p.drawText(pm.rect(), Qt::AlignCenter, glyph);
    return QIcon(pm);
}

// Navigation icons drawn as triangles with an optional bar, which every font
// can show (the media glyphs are missing from many).
QIcon arrowIcon(bool left, bool bar, const QColor& color)
{
    QPixmap pm(20, 20);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    QPolygonF triangle;
    // Pointing left, the tip is at x 6 and the bar sits beyond it at x 3; pointing right, the tip
    // is at 14 and the bar at 14.5. First and Last therefore show a bar past the tip.
    if (left)
        triangle << QPointF(14, 4) << QPointF(14, 16) << QPointF(6, 10);
    else
        triangle << QPointF(6, 4) << QPointF(6, 16) << QPointF(14, 10);
    p.drawPolygon(triangle);
    if (bar)
        p.drawRect(left ? QRectF(3, 4, 2.5, 12) : QRectF(14.5, 4, 2.5, 12));
    return QIcon(pm);
}

} // namespace

TRecordToolbar::TRecordToolbar(QWidget* parent) : QToolBar(parent)
{
    // The 20x20 size matches the pixmaps that glyphIcon and arrowIcon draw, so the icons are not
    // scaled.
    setIconSize(QSize(20, 20));
    const QColor nav(40, 70, 140);
    // Each action gets its glyph as text and icon text; the painted icons set below are what the
    // toolbar shows.
    acFirst = addCommand(QStringLiteral("⏮"), QStringLiteral("Първи"), &TRecordToolbar::first);
    acPrior = addCommand(QStringLiteral("◀"), QStringLiteral("Предходен"), &TRecordToolbar::prior);
    acNext = addCommand(QStringLiteral("▶"), QStringLiteral("Следващ"), &TRecordToolbar::next);
    acLast = addCommand(QStringLiteral("⏭"), QStringLiteral("Последен"), &TRecordToolbar::last);
    acFirst->setIcon(arrowIcon(true, true, nav));
    acPrior->setIcon(arrowIcon(true, false, nav));
    acNext->setIcon(arrowIcon(false, false, nav));
    acLast->setIcon(arrowIcon(false, true, nav));
    acInsert = addCommand(QStringLiteral("+"), QStringLiteral("Дабавяне"), &TRecordToolbar::insert);
    acDelete = addCommand(QStringLiteral("−"), QStringLiteral("Изтриване"), &TRecordToolbar::remove);
    acEdit = addCommand(QStringLiteral("✎"), QStringLiteral("Редакция"), &TRecordToolbar::edit);
    acPost = addCommand(QStringLiteral("✔"), QStringLiteral("Потвърждаване"), &TRecordToolbar::post);
    acCancel = addCommand(QStringLiteral("✖"), QStringLiteral("Отказ"), &TRecordToolbar::cancel);
    acInsert->setIcon(glyphIcon(QStringLiteral("+"), QColor(20, 120, 40)));
    acDelete->setIcon(glyphIcon(QStringLiteral("−"), QColor(170, 30, 30)));
    acEdit->setIcon(glyphIcon(QStringLiteral("✎"), QColor(60, 60, 60)));
    acPost->setIcon(glyphIcon(QStringLiteral("✔"), QColor(20, 120, 40)));
    acCancel->setIcon(glyphIcon(QStringLiteral("✖"), QColor(170, 30, 30)));
    UpdateActions();
}

QAction* TRecordToolbar::addCommand(const QString& glyph, const QString& hint,
                                    void (TRecordToolbar::*slot)())
{
    QAction* a = addAction(glyph);
    a->setIconText(glyph);
    a->setToolTip(hint);
    a->setStatusTip(hint);
    connect(a, &QAction::triggered, this, slot);
    return a;
}

void TRecordToolbar::SetDataSet(TDataSet* dataSet)
{
    // Drops every connection from the previous dataset to this toolbar, so its signals no longer
    // update the actions.
    if (m_dataSet)
        disconnect(m_dataSet, nullptr, this, nullptr);
    m_dataSet = dataSet;
    if (dataSet) {
        connect(dataSet, &TDataSet::stateChanged, this, &TRecordToolbar::UpdateActions);
        connect(dataSet, &TDataSet::currentRowChanged, this, &TRecordToolbar::UpdateActions);
        connect(dataSet, &TDataSet::resetDone, this, &TRecordToolbar::UpdateActions);
        connect(dataSet, &TDataSet::rowsInsertedDone, this, &TRecordToolbar::UpdateActions);
        connect(dataSet, &TDataSet::rowRemovedDone, this, &TRecordToolbar::UpdateActions);
    }
    UpdateActions();
}

void TRecordToolbar::UpdateActions()
{
    // Each flag builds on the one before, so a missing or inactive dataset disables every action.
    // Backward moves are off at Bof and forward moves at Eof. Edit is off while already editing,
    // and Post and Cancel are on only while editing.
    const bool active = m_dataSet && m_dataSet->IsActive();
    const bool editing = active && m_dataSet->IsEditing();
    const bool hasRow = active && !m_dataSet->IsEmpty();
    acFirst->setEnabled(hasRow && !m_dataSet->Bof());
    acPrior->setEnabled(hasRow && !m_dataSet->Bof());
    acNext->setEnabled(hasRow && !m_dataSet->Eof());
    acLast->setEnabled(hasRow && !m_dataSet->Eof());
    acInsert->setEnabled(active && m_dataSet->CanInsert());
    acDelete->setEnabled(hasRow && m_dataSet->CanDelete());
    acEdit->setEnabled(hasRow && !editing && m_dataSet->CanModify());
    acPost->setEnabled(editing);
    acCancel->setEnabled(editing);
}

void TRecordToolbar::run(const std::function<void()>& f)
{
    // Without a dataset the command is ignored and the actions are not recomputed.
    if (!m_dataSet)
        return;
    // The actions are recomputed after the call, whether it succeeded or threw.
    try {
        f();
    } catch (const std::exception& e) {
        ShowErrorBox(window(), e);
    }
    UpdateActions();
}

void TRecordToolbar::first() { run([this] { m_dataSet->First(); }); }
void TRecordToolbar::prior() { run([this] { m_dataSet->Prior(); }); }
void TRecordToolbar::next() { run([this] { m_dataSet->Next(); }); }
void TRecordToolbar::last() { run([this] { m_dataSet->Last(); }); }
void TRecordToolbar::insert() { run([this] { m_dataSet->Insert(); }); }
void TRecordToolbar::edit() { run([this] { m_dataSet->Edit(); }); }
void TRecordToolbar::post() { run([this] { m_dataSet->Post(); }); }
void TRecordToolbar::cancel() { run([this] { m_dataSet->Cancel(); }); }

void TRecordToolbar::remove()
{
    // Nothing happens on an empty dataset. With m_confirmDelete set, the user is asked first with
    // No as the default button, so pressing Enter does not delete.
    run([this] {
        if (m_dataSet->IsEmpty())
            return;
        if (m_confirmDelete
            && QMessageBox::question(window(), QStringLiteral("Изтриване"),
                                     QStringLiteral("Да бъде ли изтрит записът?"),
                                     QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
                   != QMessageBox::Yes)
            return;
        m_dataSet->Delete();
    });
}

} // namespace nolt
