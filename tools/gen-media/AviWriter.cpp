/*
 * Builds a silent AVI clip in memory. WriteAviRgb24 and WriteAviRle8 turn pictures into one byte
 * block per frame and a stream format, and WriteAvi lays these out as a RIFF file: the hdrl list
 * (avih and a strl with strh and strf), the movi list of frame chunks, and the idx1 index.
 * RiffWriter holds the growing output and a stack of positions of size fields that are still open.
 * Each Open must be matched by a Close in reverse order.
 */
#include "AviWriter.h"

#include <algorithm>

namespace {

// Appends little-endian numbers and nested chunks; each chunk's size is filled in when
// it is closed, and odd-sized chunks get their pad byte.
class RiffWriter {
public:
    // Writes only the low two bytes of the value, least significant first.
    void U16(quint32 value) {
        for (int i = 0; i < 2; ++i) FOut.append(char((value >> (8 * i)) & 0xff));
    }
    void U32(quint32 value) {
        for (int i = 0; i < 4; ++i) FOut.append(char((value >> (8 * i)) & 0xff));
    }
    void FourCc(const char* id) { FOut.append(id, 4); }

    // Leaves a zero size field and remembers its position; a list type written here counts toward
    // the chunk's size.
    void Open(const char* id, const char* listType = nullptr) {
        FourCc(id);
        FOpen.push_back(FOut.size());
        U32(0);
        if (listType) FourCc(listType);
    }
    // Pairs with the latest Open. The size counts the bytes after the size field, so avih with 14
    // numbers gives 56. The pad byte goes after the size is set and is not counted in it.
    void Close() {
        const qsizetype at = FOpen.back();
        FOpen.pop_back();
        const quint32 size = quint32(FOut.size() - at - 4);
        for (int i = 0; i < 4; ++i) FOut[at + i] = char((size >> (8 * i)) & 0xff);
        if (size & 1) FOut.append('\0');
    }
    void Chunk(const char* id, const QByteArray& data) {
        Open(id);
        FOut.append(data);
        Close();
    }
    qsizetype Size() const { return FOut.size(); }
    QByteArray Bytes() const { return FOut; }

private:
    QByteArray FOut;
    std::vector<qsizetype> FOpen;
};

// A 40-byte bitmap header followed by four bytes per palette colour; the image size field receives
// the largest frame's size.
QByteArray BitmapInfo(const AviStreamFormat& format, quint32 imageSize) {
    RiffWriter w;
    w.U32(40);
    w.U32(quint32(format.Width));
    w.U32(quint32(format.Height)); // positive: bottom row first
    w.U16(1);
    w.U16(quint32(format.BitCount));
    w.U32(format.Compression);
    w.U32(imageSize);
    w.U32(0);
    w.U32(0);
    // Colours used: 0 for a 24-bit clip, which has no palette.
    w.U32(quint32(format.Palette.size()));
    w.U32(0);
    for (QRgb c : format.Palette) {
        // Each palette entry comes out as blue, green, red, then a zero byte.
        w.U16(quint32(qBlue(c)) | quint32(qGreen(c)) << 8);
        w.U16(quint32(qRed(c)));
    }
    return w.Bytes();
}

} // namespace

QByteArray WriteAvi(const AviStreamFormat& format, const std::vector<QByteArray>& frameData,
                    int microSecPerFrame) {
    // The largest frame gives both the suggested buffer size and the data rate.
    quint32 largest = 0;
    for (const QByteArray& f : frameData) largest = std::max(largest, quint32(f.size()));
    // The frame chunks of stream 00: "db" for uncompressed frames, "dc" for compressed ones.
    const char* const frameId = format.Compression == 0 ? "00db" : "00dc";
    const quint32 frames = quint32(frameData.size());

    RiffWriter w;
    w.Open("RIFF", "AVI ");
    w.Open("LIST", "hdrl");
    w.Open("avih");
    w.U32(quint32(microSecPerFrame));
    // Bytes per second at the largest frame size: 30000-byte frames at 40000 µs give 750000. The
    // product is taken in 64 bits, and a duration of zero or less writes 0 instead of dividing.
    w.U32(microSecPerFrame > 0 ? quint32(quint64(largest) * 1000000 / quint32(microSecPerFrame)) : 0);
    w.U32(0);
    w.U32(0x10); // has an index
    w.U32(frames);
    w.U32(0);
    // One stream.
    w.U32(1);
    w.U32(largest);
    w.U32(quint32(format.Width));
    w.U32(quint32(format.Height));
    for (int i = 0; i < 4; ++i) w.U32(0);
    w.Close();
    w.Open("LIST", "strl");
    w.Open("strh");
    w.FourCc("vids");
    w.U32(0);                         // handler: none for DIB frames
    w.U32(0);                         // flags
    w.U32(0);                         // priority, language
    w.U32(0);                         // initial frames
    // With rate 1000000, 40000 µs per frame means 40000 / 1000000 s, which is 25 frames a second.
    w.U32(quint32(microSecPerFrame)); // scale / rate = seconds per frame
    w.U32(1000000);
    w.U32(0);
    w.U32(frames);
    w.U32(largest);
    w.U32(0xffffffff); // default quality
    w.U32(0);
    w.U16(0);
    w.U16(0);
    w.U16(quint32(format.Width));
    w.U16(quint32(format.Height));
    w.Close();
    w.Chunk("strf", BitmapInfo(format, largest));
    w.Close(); // strl
    w.Close(); // hdrl

    std::vector<quint32> offsets;
    w.Open("LIST", "movi");
    // Right after Open, the last four bytes are "movi", so the first frame's offset comes out as
    // 4.
    const qsizetype moviStart = w.Size() - 4; // index offsets count from the list type
    for (const QByteArray& f : frameData) {
        // The offset points at the frame chunk's id, taken before the chunk is written.
        offsets.push_back(quint32(w.Size() - moviStart));
        w.Chunk(frameId, f);
    }
    w.Close();
    w.Open("idx1");
    for (std::size_t i = 0; i < frameData.size(); ++i) {
        w.FourCc(frameId);
        // Every frame is marked as a key frame.
        w.U32(0x10); // key frame
        w.U32(offsets[i]);
        // The frame's data size, not counting any pad byte.
        w.U32(quint32(frameData[i].size()));
    }
    w.Close();
    w.Close(); // RIFF
    return w.Bytes();
}

QByteArray WriteAviRgb24(const std::vector<QImage>& frames, int microSecPerFrame) {
    AviStreamFormat format;
    // With no frames the size is 0 × 0 and the clip has headers and no frame chunks.
    format.Width = frames.empty() ? 0 : frames.front().width();
    format.Height = frames.empty() ? 0 : frames.front().height();
    format.BitCount = 24;
    // Rows are padded to four bytes: width 5 gives 15 bytes, stored as 16.
    const int stride = (format.Width * 3 + 3) / 4 * 4;
    std::vector<QByteArray> data;
    for (const QImage& frame : frames) {
        // RGB32 lets each row be read as QRgb values, which are written out as blue, green, red.
        const QImage rgb = frame.convertToFormat(QImage::Format_RGB32);
        QByteArray bytes(qsizetype(stride) * format.Height, '\0');
        for (int row = 0; row < format.Height; ++row) {
            // Bottom row first, to match the positive height in the bitmap header.
            const QRgb* src = reinterpret_cast<const QRgb*>(rgb.constScanLine(format.Height - 1 - row));
            char* dst = bytes.data() + qsizetype(row) * stride;
            for (int x = 0; x < format.Width; ++x) {
                dst[3 * x] = char(qBlue(src[x]));
                dst[3 * x + 1] = char(qGreen(src[x]));
                dst[3 * x + 2] = char(qRed(src[x]));
            }
        }
        data.push_back(bytes);
    }
    return WriteAvi(format, data, microSecPerFrame);
}

// Reads each row's bytes directly, one index per pixel. A run is stored as count and index;
// literal pixels as 0, count, the bytes, and a pad to an even length.
QByteArray EncodeRle8(const QImage& indexed) {
    QByteArray out;
    const int width = indexed.width();
    for (int row = 0; row < indexed.height(); ++row) {
        const uchar* line = indexed.constScanLine(indexed.height() - 1 - row);
        int x = 0;
        // The run of equal indexes starting at `at`: at least 1, never past the row's end or above
        // 255.
        auto runAt = [&](int at) {
            int n = 1;
            while (at + n < width && n < 255 && line[at + n] == line[at]) ++n;
            return n;
        };
        while (x < width) {
            const int run = runAt(x);
            // Row A A A B C: (3,A) at x 0, then (1,B) and (1,C), because only two pixels remain.
            if (run >= 3 || width - x < 3) {
                // A run, or the last pixel or two of a row, which literal mode cannot hold.
                const int n = run >= 3 ? run : 1;
                out.append(char(n));
                out.append(char(line[x]));
                x += n;
                continue;
            }
            // Literal pixels up to the next run of three or more.
            int end = x;
            while (end < width && end - x < 255 && runAt(end) < 3) ++end;
            const int n = end - x;
            // Literal mode needs at least three pixels, since 0 followed by 0, 1 or 2 is read as a
            // control code; one or two pixels are written as runs of 1.
            if (n < 3) {
                for (int i = 0; i < n; ++i) {
                    out.append(char(1));
                    out.append(char(line[x + i]));
                }
            } else {
                out.append(char(0));
                out.append(char(n));
                out.append(reinterpret_cast<const char*>(line + x), n);
                if (n & 1) out.append(char(0));
            }
            x = end;
        }
        out.append(char(0));
        // 0,0 ends a row; the last row gets 0,1, which ends the picture.
        out.append(char(row + 1 == indexed.height() ? 1 : 0));
    }
    return out;
}

QByteArray WriteAviRle8(const std::vector<QImage>& frames, int microSecPerFrame) {
    AviStreamFormat format;
    format.BitCount = 8;
    // Compression 1 is RLE8; the palette and size are taken from the first frame only.
    format.Compression = 1;
    if (!frames.empty()) {
        format.Width = frames.front().width();
        format.Height = frames.front().height();
        format.Palette = frames.front().colorTable();
    }
    std::vector<QByteArray> data;
    // Each frame is encoded on its own as a complete picture.
    for (const QImage& frame : frames) data.push_back(EncodeRle8(frame));
    return WriteAvi(format, data, microSecPerFrame);
}
