#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// Bits per pixel as stored in a BMP file's header: QImage reads 4-bit and
// 8-bit files into the same format, so the depth is checked at the source.
inline int bmpBitsPerPixel(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return -1;
    const QByteArray header = file.read(30);
    if (header.size() < 30 || !header.startsWith("BM")) return -1;
    return quint8(header[28]) | (quint8(header[29]) << 8);
}
