/*
 * Finds and loads the double-density twin of a picture, and falls back to the original when the
 * ratio is 1 or lower or no double of exactly twice the size loads.
 */
#include "DensePictures.h"

#include <QFileInfo>
#include <QGuiApplication>

QString DoubleOf(const QString& path) {
    const QFileInfo info(path);
    const QString suffix = info.suffix();
    const int cut = suffix.isEmpty() ? int(path.size()) : int(path.size() - suffix.size() - 1);
    return path.left(cut) + QStringLiteral("@2x") + path.mid(cut);
}

bool DenseScreenAttached() {
    return qGuiApp && qGuiApp->devicePixelRatio() > 1.0;
}

QPixmap PictureAtRatio(const QString& path, qreal ratio) {
    QPixmap picture(path);
    if (ratio <= 1.0) return picture;
    QPixmap dense(DoubleOf(path));
    if (picture.isNull() || dense.size() != 2 * picture.size()) return picture;
    dense.setDevicePixelRatio(2.0);
    return dense;
}
