// The program's pictures, drawn in code so no image files need shipping: the
// logo (a sheet with a sum sign), the main window's wallpaper and the splash
// background.
#pragma once

#include <QIcon>
#include <QPixmap>

class QPainter;
class QRect;

namespace nolt {

QPixmap LogoPixmap(int size);
// "Нов отчет": a white sheet with a green plus, in full colour at every size.
QIcon NewReportIcon();
void PaintWallpaper(QPainter& painter, const QRect& area);
void PaintSplashBackground(QPainter& painter, const QRect& area);

} // namespace nolt
