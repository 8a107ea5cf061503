/*
 * Draws every picture of the program with QPainter from four shared palette colours. LogoPixmap
 * draws the rounded logo square. NewReportIcon draws a multi-size icon. PaintWallpaper and
 * PaintSplashBackground paint onto a caller's painter, each one saving and restoring its state.
 * Both backgrounds share PaintCells, which draws a faint grid that fades away from the top left.
 */
#include "app/artwork.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace nolt {

namespace {

const QColor kDeep(0x1d, 0x3a, 0x55);
const QColor kMid(0x2f, 0x62, 0x86);
const QColor kGreen(0x21, 0x7a, 0x4b);
const QColor kGreenLight(0x3f, 0xa8, 0x6b);

// Faint spreadsheet cells across the area, stronger towards the top left.
void PaintCells(QPainter& painter, const QRect& area, int cellWidth, int cellHeight, int alpha)
{
    painter.save();
    for (int x = area.left(); x < area.right(); x += cellWidth) {
        const int a = alpha * (area.width() - (x - area.left())) / qMax(1, area.width());
        painter.setPen(QPen(QColor(255, 255, 255, a), 1));
        painter.drawLine(x, area.top(), x, area.bottom());
    }
    for (int y = area.top(); y < area.bottom(); y += cellHeight) {
        // Rows fade the same way, from full alpha at the top towards zero at the bottom.
        const int a = alpha * (area.height() - (y - area.top())) / qMax(1, area.height());
        painter.setPen(QPen(QColor(255, 255, 255, a), 1));
        painter.drawLine(area.left(), y, area.right(), y);
    }
    painter.restore();
}

} // namespace

QPixmap LogoPixmap(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The box is inset by 4% on every side (0.04 + 0.92 + 0.04 = 1). At size 96 it spans 3.84 to
    // 92.16, with a 15.36 corner radius.
    const QRectF box(size * 0.04, size * 0.04, size * 0.92, size * 0.92);
    QLinearGradient fill(box.topLeft(), box.bottomRight());
    fill.setColorAt(0, kGreenLight);
    fill.setColorAt(1, kGreen);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(box, size * 0.16, size * 0.16);

    // A small sheet: three rows of cells.
    const QRectF sheet(size * 0.18, size * 0.2, size * 0.64, size * 0.6);
    p.setBrush(QColor(255, 255, 255, 235));
    p.drawRoundedRect(sheet, size * 0.04, size * 0.04);
    // The pen grows with the size but is never thinner than one pixel: size 96 gives 1.5.
    p.setPen(QPen(QColor(0x21, 0x7a, 0x4b, 120), qMax(1.0, size / 64.0)));
    // Each pass draws one horizontal and one vertical line, at one third and two thirds, which
    // splits the sheet into a 3 by 3 grid.
    for (int i = 1; i < 3; ++i) {
        const qreal y = sheet.top() + sheet.height() * i / 3;
        p.drawLine(QPointF(sheet.left(), y), QPointF(sheet.right(), y));
        const qreal x = sheet.left() + sheet.width() * i / 3;
        p.drawLine(QPointF(x, sheet.top()), QPointF(x, sheet.bottom()));
    }
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    // The glyph is 42% of the size, but at least 6 pixels. Size 96 gives 40, while size 12 would
    // give 5 and is raised to 6.
    font.setPixelSize(qMax(6, int(size * 0.42)));
    p.setFont(font);
    p.setPen(kDeep);
    p.drawText(sheet, Qt::AlignCenter, QStringLiteral("Σ"));
    return pixmap;
}

QIcon NewReportIcon()
{
    QIcon icon;
    // All four sizes go into one icon, so Qt can pick the closest pixmap for each place it is
    // shown.
    for (const int size : {16, 24, 32, 48}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        const qreal pen = qMax(1.0, size / 16.0);
        // The sheet with its folded corner, rows of cells drawn in blue.
        const qreal left = size * 0.12, top = size * 0.06, right = size * 0.78, bottom = size * 0.94;
        const qreal fold = size * 0.22;
        QPainterPath sheet;
        sheet.moveTo(left, top);
        sheet.lineTo(right - fold, top);
        sheet.lineTo(right, top + fold);
        sheet.lineTo(right, bottom);
        sheet.lineTo(left, bottom);
        sheet.closeSubpath();
        p.setPen(QPen(kDeep, pen));
        p.setBrush(Qt::white);
        p.drawPath(sheet);
        p.setPen(QPen(kMid, pen));
        for (int i = 1; i <= 3; ++i) {
            // The three rows sit below the fold. At size 32 the span after the fold is 21.12, so
            // the rows fall at about 13.65, 18.35 and 23.04, and the lowest row is at two thirds
            // of the span.
            const qreal y = top + fold + (bottom - top - fold) * i / 4.5;
            p.drawLine(QPointF(left + size * 0.12, y), QPointF(right - size * 0.12, y));
        }
        // The plus on a green disc at the lower right.
        const qreal r = size * 0.24;
        // The disc is pulled in by half a pen width from the corner. At size 32, r is 7.68 and the
        // centre is 23.32, so the disc ends at 31.0.
        const QPointF centre(size - r - pen / 2, size - r - pen / 2);
        p.setPen(Qt::NoPen);
        p.setBrush(kGreen);
        p.drawEllipse(centre, r, r);
        p.setPen(QPen(Qt::white, qMax(1.5, size / 10.0), Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QPointF(centre.x() - r * 0.55, centre.y()), QPointF(centre.x() + r * 0.55, centre.y()));
        p.drawLine(QPointF(centre.x(), centre.y() - r * 0.55), QPointF(centre.x(), centre.y() + r * 0.55));
        // Painting is ended before the pixmap is handed to the icon, so the icon gets the finished
        // picture.
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

void PaintWallpaper(QPainter& painter, const QRect& area)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(area.topLeft(), area.bottomRight());
    sky.setColorAt(0, kMid);
    sky.setColorAt(1, kDeep);
    painter.fillRect(area, sky);

    // The glow is centred at 30% across and 25% down, with a radius of 0.6 of the longer side.
    QRadialGradient glow(QPointF(area.left() + area.width() * 0.3, area.top() + area.height() * 0.25),
                         qMax(area.width(), area.height()) * 0.6);
    glow.setColorAt(0, QColor(255, 255, 255, 40));
    glow.setColorAt(1, QColor(255, 255, 255, 0));
    painter.fillRect(area, glow);
    PaintCells(painter, area, 96, 24, 28);

    const int margin = 36;
    const QPixmap logo = LogoPixmap(96);
    QFont title(QStringLiteral("DejaVu Sans"));
    title.setBold(true);
    title.setPixelSize(40);
    QFont subtitle(QStringLiteral("DejaVu Sans"));
    subtitle.setPixelSize(18);
    // The text box is 80 pixels high, sits above the bottom margin and leaves room for the logo
    // plus a 20-pixel gap. For a 1280x800 area at the origin it starts at (36, 683) and is 1092
    // wide.
    const QRect textArea(area.left() + margin, area.bottom() - margin - 80,
                         area.width() - 2 * margin - logo.width() - 20, 80);
    painter.setPen(QColor(255, 255, 255, 220));
    painter.setFont(title);
    // The title is aligned to the top right of the box and the subtitle to its bottom right, so
    // both end beside the logo.
    painter.drawText(textArea, Qt::AlignRight | Qt::AlignTop, QStringLiteral("Нолт 2005"));
    painter.setPen(QColor(255, 255, 255, 170));
    painter.setFont(subtitle);
    painter.drawText(textArea, Qt::AlignRight | Qt::AlignBottom,
                     QStringLiteral("Консолидиране на MS Excel форми"));
    // The opacity is set after the text, so only the logo is drawn at 0.9. restore() brings back
    // full opacity for the caller.
    painter.setOpacity(0.9);
    painter.drawPixmap(area.right() - margin - logo.width(), textArea.top() - 8, logo);
    painter.restore();
}

void PaintSplashBackground(QPainter& painter, const QRect& area)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // Shrinking the rectangle by half a pixel puts the 1-pixel outline on pixel centres, so it
    // stays sharp and inside the area.
    shape.addRoundedRect(QRectF(area).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
    QLinearGradient fill(area.topLeft(), area.bottomRight());
    fill.setColorAt(0, kMid);
    fill.setColorAt(1, kDeep);
    painter.fillPath(shape, fill);
    // The clip keeps the grid lines inside the rounded corners. Clipping is turned off again
    // before the outline is drawn.
    painter.setClipPath(shape);
    PaintCells(painter, area, 64, 18, 40);
    painter.setClipping(false);
    painter.setPen(QPen(QColor(255, 255, 255, 90), 1));
    painter.drawPath(shape);
    painter.restore();
}

} // namespace nolt
