#pragma once
// Pictures and clips drawn a second time for screens of twice the density lie beside their
// originals as "name@2x.ext" (in the resources or in the program's folder). They are read
// only where such a screen is attached, and used only where they have exactly twice the
// original's size.

#include <QPixmap>
#include <QString>

// "folder/logo.png" gives "folder/logo@2x.png".
QString DoubleOf(const QString& path);

// Whether any screen shows more than one device pixel to a logical one.
bool DenseScreenAttached();

// The picture for a widget that draws at that device pixel ratio: above 1 the double,
// marked as twice as dense, where there is a fitting one; otherwise the picture itself.
QPixmap PictureAtRatio(const QString& path, qreal ratio);
