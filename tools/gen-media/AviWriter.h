#pragma once
// Writes a silent AVI clip (RIFF 'AVI ', one video stream, an index) from frames, either
// as uncompressed 24-bit pictures or as RLE8 with one palette. Used by the media
// generator and by the clip reader's tests.

#include <QByteArray>
#include <QImage>

#include <vector>

// 24-bit uncompressed frames; the pictures are converted as needed and must all have the
// size of the first.
QByteArray WriteAviRgb24(const std::vector<QImage>& frames, int microSecPerFrame);

// RLE8 frames; every picture is Format_Indexed8 with the first frame's colour table and size.
// Each frame is a complete picture (a key frame).
QByteArray WriteAviRle8(const std::vector<QImage>& frames, int microSecPerFrame);

// One RLE8 picture: bottom row first, each row closed by end-of-line, the last by end-of-picture.
QByteArray EncodeRle8(const QImage& indexed);

// The pieces of a clip as they are stored, for tests that build damaged files.
struct AviStreamFormat {
    int Width = 0;
    int Height = 0;
    int BitCount = 24;
    quint32 Compression = 0; // 0 uncompressed, 1 RLE8
    QList<QRgb> Palette;     // 8-bit clips only
};
QByteArray WriteAvi(const AviStreamFormat& format, const std::vector<QByteArray>& frameData,
                    int microSecPerFrame);
