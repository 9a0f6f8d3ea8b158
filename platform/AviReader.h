#pragma once
// Reads a small silent AVI clip (RIFF 'AVI ', one video stream) into its frames. The
// frames may be uncompressed DIBs of 8 bits with a palette, 24 or 32 bits, or RLE8
// (key frames and delta frames that paint over the previous frame). Any damaged input
// gives std::nullopt and a German error text; sizes are bounded before anything is
// allocated, so hostile files cannot make it read outside the bytes or allocate much.

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>
#include <vector>

struct AviClip {
    int Width = 0;
    int Height = 0;
    int MicroSecPerFrame = 0;   // the display time of one frame, as the file gives it
    std::vector<QImage> Frames; // each Width × Height, Format_RGB32

    // The timer interval for one frame in milliseconds, kept within 10 ms and 10 s.
    int FrameIntervalMs() const;
};

// Upper bounds of what the reader accepts; larger clips are refused as damaged.
inline constexpr int MaxAviEdge = 1024;
inline constexpr int MaxAviFrames = 4096;
inline constexpr qint64 MaxAviPixels = 4 * 1024 * 1024; // all frames together, 16 MB as RGB32

std::optional<AviClip> ReadAviClip(const QByteArray& bytes, QString* error);
