// The program's pictures, drawn in code so no image files need shipping: the
// logo (a sheet with a sum sign), the main window's wallpaper and the splash
// background.
#pragma once

#include <QPixmap>

class QPainter;
class QRect;

namespace nolt {

QPixmap LogoPixmap(int size);
void PaintWallpaper(QPainter& painter, const QRect& area);
void PaintSplashBackground(QPainter& painter, const QRect& area);

} // namespace nolt
