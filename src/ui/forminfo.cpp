/*
 * Shows a dialog whose list lines hold HTML markup. The HTML is painted by a delegate: the style
 * first draws the item background with the text removed, then a QTextDocument lays out the markup
 * inside the style's text rectangle. AddLine appends a line and scrolls to it. Lines returns the
 * stored markup, not the rendered text.
 */
#include "ui/forminfo.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTextDocument>
#include <QVBoxLayout>

namespace nolt {

namespace {

// Paints a list line as rich text instead of plain text.
class HtmlLineDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QString html = opt.text;
        // The text is cleared so the style draws only the background, selection and focus, not the
        // raw markup.
        opt.text.clear();
        QStyle* style = opt.widget ? opt.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);

        QTextDocument doc;
        doc.setDocumentMargin(1);
        doc.setDefaultFont(opt.font);
        doc.setHtml(html);
        QAbstractTextDocumentLayout::PaintContext context;
        context.palette = opt.palette;
        // Selected lines switch to the highlighted text colour so they stay readable on the
        // selection background.
        if (opt.state & QStyle::State_Selected)
            context.palette.setColor(QPalette::Text, opt.palette.color(QPalette::HighlightedText));
        const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, opt.widget);
        painter->save();
        painter->translate(textRect.topLeft());
        // The document is drawn from its own origin, so the painter is moved to the text
        // rectangle. The clip, given in these moved coordinates, keeps long lines inside the cell.
        painter->setClipRect(textRect.translated(-textRect.topLeft()));
        doc.documentLayout()->draw(painter, context);
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        QTextDocument doc;
        doc.setDocumentMargin(1);
        doc.setDefaultFont(opt.font);
        doc.setHtml(opt.text);
        // The size comes from the laid-out document with the same margin of 1 that paint uses,
        // plus 8 pixels across and 2 down.
        return QSize(int(doc.idealWidth()) + 8, int(doc.size().height()) + 2);
    }
};

} // namespace

TFormInfo::TFormInfo(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FormInfo"));
    setWindowTitle(QStringLiteral("Информация"));
    resize(640, 420);

    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("lbInfo"));
    m_list->setItemDelegate(new HtmlLineDelegate(m_list));

    auto* exit = new QPushButton(QStringLiteral("Изход"), this);
    exit->setObjectName(QStringLiteral("btnExit"));
    // Exit rejects, so the dialog ends with the Rejected result.
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);

    auto* bar = new QHBoxLayout;
    bar->addStretch();
    bar->addWidget(exit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addLayout(bar);
}

void TFormInfo::Clear()
{
    m_list->clear();
}

void TFormInfo::AddLine(const QString& html)
{
    m_list->addItem(html);
    // Keeps the newest line in view as lines arrive.
    m_list->scrollToBottom();
}

QStringList TFormInfo::Lines() const
{
    QStringList lines;
    for (int i = 0; i < m_list->count(); ++i)
        lines << m_list->item(i)->text();
    return lines;
}

} // namespace nolt
