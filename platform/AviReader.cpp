/*
 * Turns the bytes of an AVI file into a list of RGB32 pictures. Read walks the RIFF tree with
 * ChunkWalker over bounds-checked Spans. The 'hdrl' list yields the main header and, through
 * ReadStreamList and ReadBitmapHeader, the first video stream's format and stream number. The
 * 'movi' list is then scanned by ReadFrames, which decodes each chunk of that stream onto a copy
 * of the previous frame. The header is read before the frames, because the format and the stream
 * number decide which chunks count and how they are decoded, and ReadAviClip hands out the German
 * message only when no clip results.
 */
#include "AviReader.h"

#include <QtGlobal>

#include <algorithm>
#include <cstdint>

// Rounds to the nearest millisecond before clamping: 66667 µs gives (66667 + 500) / 1000 = 67 ms,
// and 0 µs gives 10 ms.
int AviClip::FrameIntervalMs() const {
    const qint64 ms = (qint64(MicroSecPerFrame) + 500) / 1000;
    return int(std::clamp<qint64>(ms, 10, 10000));
}

namespace {

// Packs the four letters in file order with the first letter in the low byte, so the value equals
// U32 read over the same four bytes of the file.
constexpr quint32 FourCc(const char (&s)[5]) {
    return quint32(uchar(s[0])) | quint32(uchar(s[1])) << 8 | quint32(uchar(s[2])) << 16 |
           quint32(uchar(s[3])) << 24;
}

// Every position and length is checked against the span before a byte is read.
struct Span {
    const uchar* Data = nullptr;
    qint64 Size = 0;

    // Written as pos <= Size - length so that no sum can overflow: with Size 10, pos 8 and length
    // 4, the test 8 <= 6 fails.
    bool Has(qint64 pos, qint64 length) const { return pos >= 0 && length >= 0 && pos <= Size - length; }
    quint32 U32(qint64 pos) const {
        return quint32(Data[pos]) | quint32(Data[pos + 1]) << 8 | quint32(Data[pos + 2]) << 16 |
               quint32(Data[pos + 3]) << 24;
    }
    quint16 U16(qint64 pos) const { return quint16(Data[pos] | Data[pos + 1] << 8); }
    Span Sub(qint64 pos, qint64 length) const { return {Data + pos, length}; }
};

struct Chunk {
    quint32 Id = 0;
    quint32 ListType = 0; // for "LIST" and "RIFF" chunks: the four letters after the size
    Span Body;            // the data after the header (after the list type for lists)
};

// Walks the chunks of one level; a chunk that claims more bytes than its parent holds is
// damage, and a few stray bytes at the end of a level are ignored.
class ChunkWalker {
public:
    explicit ChunkWalker(Span span) : FSpan(span) {}

    // False at the end of the level or on damage (then Damaged() is true).
    bool Next(Chunk& chunk) {
        if (!FSpan.Has(FPos, 8)) return false;
        const quint32 id = FSpan.U32(FPos);
        const qint64 size = FSpan.U32(FPos + 4);
        if (!FSpan.Has(FPos + 8, size)) {
            FDamaged = true;
            return false;
        }
        chunk.Id = id;
        chunk.ListType = 0;
        chunk.Body = FSpan.Sub(FPos + 8, size);
        if (id == FourCc("LIST") || id == FourCc("RIFF")) {
            if (size < 4) {
                FDamaged = true;
                return false;
            }
            chunk.ListType = chunk.Body.U32(0);
            chunk.Body = chunk.Body.Sub(4, size - 4);
        }
        // A size of 5 moves on 8 + 5 + 1 = 14 bytes; when the pad byte is missing at the end of a
        // level, the next call finds fewer than 8 bytes and stops without marking damage.
        FPos += 8 + size + (size & 1); // chunks are padded to an even length
        return true;
    }
    bool Damaged() const { return FDamaged; }

private:
    Span FSpan;
    qint64 FPos = 0;
    bool FDamaged = false;
};

constexpr quint32 BiRgb = 0;
constexpr quint32 BiRle8 = 1;

// The picture layout from the stream's bitmap header: Height is always positive, with TopDown
// keeping the sign, and Palette holds 256 entries for 8-bit formats and is empty otherwise.
struct VideoFormat {
    int Width = 0;
    int Height = 0;
    bool TopDown = false;
    int BitCount = 0;
    quint32 Compression = 0;
    std::vector<QRgb> Palette;
};

// HaveMain is set once an 'avih' chunk is seen, and HaveVideo and StreamIndex once a usable video
// stream is found; Scale and Rate come from that stream's header and serve only when
// MicroSecPerFrame is 0.
struct Header {
    bool HaveMain = false;
    bool HaveVideo = false;
    quint32 MicroSecPerFrame = 0;
    quint32 Scale = 0, Rate = 0;
    int StreamIndex = -1;
    VideoFormat Format;
};

QString Damaged() {
    return QStringLiteral("Die AVI-Datei ist beschädigt oder abgeschnitten.");
}

bool ReadBitmapHeader(Span strf, VideoFormat& format, QString& error) {
    // The header must hold the 40 bytes of the fields read below, and its own stated size must fit
    // in the chunk, because the palette starts right after it.
    if (!strf.Has(0, 40) || strf.U32(0) < 40 || !strf.Has(0, strf.U32(0))) {
        error = QStringLiteral("Der Bildkopf der AVI-Datei ist beschädigt.");
        return false;
    }
    const qint64 headerSize = strf.U32(0);
    // Width and height are signed 32-bit fields; a large unsigned value turns negative here and is
    // then refused by the range checks.
    const qint32 width = qint32(strf.U32(4));
    const qint32 height = qint32(strf.U32(8));
    format.BitCount = strf.U16(14);
    format.Compression = strf.U32(16);
    const quint32 colorsUsed = strf.U32(32);

    const bool rgb = format.Compression == BiRgb &&
                     (format.BitCount == 8 || format.BitCount == 24 || format.BitCount == 32);
    const bool rle8 = format.Compression == BiRle8 && format.BitCount == 8;
    if (!rgb && !rle8) {
        error =
            QStringLiteral("Das Bildformat der AVI-Datei wird nicht unterstützt (%1 Bit, Kompression %2).")
                .arg(format.BitCount)
                .arg(format.Compression);
        return false;
    }
    // Only uncompressed pictures may be stored top-down (negative height).
    if (width < 1 || width > MaxAviEdge || height == 0 || height < -MaxAviEdge || height > MaxAviEdge ||
        (height < 0 && !rgb)) {
        error =
            QStringLiteral("Die Bildgröße der AVI-Datei ist unzulässig (%1 × %2).").arg(width).arg(height);
        return false;
    }
    format.Width = width;
    format.Height = height < 0 ? -height : height;
    format.TopDown = height < 0;

    if (format.BitCount == 8) {
        // A colorsUsed of 0 means a full table of 256 colours; fewer entries leave the rest black,
        // and the table always has 256 slots, so any index byte finds a colour.
        const quint32 entries = colorsUsed == 0 ? 256 : colorsUsed;
        if (entries > 256 || !strf.Has(headerSize, qint64(entries) * 4)) {
            error = QStringLiteral("Die Farbtabelle der AVI-Datei ist beschädigt.");
            return false;
        }
        format.Palette.assign(256, qRgb(0, 0, 0));
        for (quint32 i = 0; i < entries; ++i) {
            const qint64 at = headerSize + qint64(i) * 4;
            // Each entry is stored as blue, green, red and an unused byte.
            format.Palette[i] = qRgb(strf.Data[at + 2], strf.Data[at + 1], strf.Data[at]);
        }
    }
    return true;
}

bool ReadStreamList(Span strl, int index, Header& header, QString& error) {
    ChunkWalker walker(strl);
    Chunk chunk;
    bool video = false;
    quint32 scale = 0, rate = 0;
    Span strf;
    bool haveFormat = false;
    // A later 'strh' in the same list replaces the values of an earlier one, and a chunk too short
    // for the 56-byte stream header is passed over.
    while (walker.Next(chunk)) {
        if (chunk.Id == FourCc("strh") && chunk.Body.Has(0, 56)) {
            video = chunk.Body.U32(0) == FourCc("vids");
            scale = chunk.Body.U32(20);
            rate = chunk.Body.U32(24);
        } else if (chunk.Id == FourCc("strf")) {
            strf = chunk.Body;
            haveFormat = true;
        }
    }
    if (walker.Damaged()) {
        error = Damaged();
        return false;
    }
    if (!video || header.HaveVideo) return true; // the first video stream is the clip
    if (!haveFormat) {
        error = QStringLiteral("Der AVI-Datei fehlt das Bildformat.");
        return false;
    }
    if (!ReadBitmapHeader(strf, header.Format, error)) return false;
    header.HaveVideo = true;
    header.StreamIndex = index;
    header.Scale = scale;
    header.Rate = rate;
    return true;
}

bool ReadHeaderList(Span hdrl, Header& header, QString& error) {
    ChunkWalker walker(hdrl);
    Chunk chunk;
    int streams = 0;
    while (walker.Next(chunk)) {
        if (chunk.Id == FourCc("avih") && chunk.Body.Has(0, 56)) {
            header.HaveMain = true;
            header.MicroSecPerFrame = chunk.Body.U32(0);
        } else if (chunk.ListType == FourCc("strl")) {
            // streams counts every 'strl' list in order, video or not, so the index given to the
            // chosen stream matches the two digits that prefix its frame chunks.
            if (!ReadStreamList(chunk.Body, streams++, header, error)) return false;
        }
    }
    if (walker.Damaged()) {
        error = Damaged();
        return false;
    }
    if (!header.HaveMain || !header.HaveVideo) {
        error = QStringLiteral("Der AVI-Datei fehlt der Kopf des Bildstroms.");
        return false;
    }
    return true;
}

// The frame's row for a bottom-up row number.
QRgb* Row(QImage& image, const VideoFormat& format, int row) {
    return reinterpret_cast<QRgb*>(image.scanLine(format.TopDown ? row : format.Height - 1 - row));
}

bool DecodeUncompressed(Span data, const VideoFormat& format, QImage& image) {
    // Each stored row is padded to a multiple of 4 bytes: 3 pixels of 24 bits are 72 bits, (72 +
    // 31) / 32 = 3 words, so 12 bytes.
    const qint64 stride = ((qint64(format.Width) * format.BitCount + 31) / 32) * 4;
    // The whole picture must be present; a shorter chunk fails the frame.
    if (!data.Has(0, stride * format.Height)) return false;
    const int bytesPerPixel = format.BitCount / 8;
    for (int row = 0; row < format.Height; ++row) {
        const uchar* src = data.Data + row * stride;
        QRgb* dst = Row(image, format, row);
        for (int x = 0; x < format.Width; ++x, src += bytesPerPixel)
            dst[x] = bytesPerPixel == 1 ? format.Palette[*src] : qRgb(src[2], src[1], src[0]);
    }
    return true;
}

// RLE8 paints over the picture it is given, so delta frames keep what they skip.
bool DecodeRle8(Span data, const VideoFormat& format, QImage& image) {
    qint64 pos = 0;
    int x = 0, y = 0;
    // put writes at the current (x, y) and moves x on; every caller checks the row and the run
    // length against the picture first.
    auto put = [&](uchar index) { Row(image, format, y)[x++] = format.Palette[index]; };
    while (data.Has(pos, 2)) {
        const uchar count = data.Data[pos], value = data.Data[pos + 1];
        pos += 2;
        if (count > 0) { // a run of one colour
            // A run may end exactly at the right edge but not beyond it, and once y has passed the
            // last row no more pixels may be painted.
            if (y >= format.Height || x + count > format.Width) return false;
            for (int i = 0; i < count; ++i) put(value);
        } else if (value == 0) { // end of line
            x = 0;
            ++y;
        } else if (value == 1) { // end of picture
            return true;
        } else if (value == 2) { // skip right and up
            if (!data.Has(pos, 2)) return false;
            // The two bytes after the escape are the distances right and up; landing exactly on
            // the width or height is accepted because nothing is painted there without passing the
            // checks above.
            x += data.Data[pos];
            y += data.Data[pos + 1];
            pos += 2;
            if (x > format.Width || y > format.Height) return false;
        } else { // literal pixels, padded to an even length
            if (y >= format.Height || x + value > format.Width || !data.Has(pos, value)) return false;
            for (int i = 0; i < value; ++i) put(data.Data[pos + i]);
            // Three literal pixels take 3 + 1 = 4 bytes, so pos stays even.
            pos += value + (value & 1);
        }
    }
    return true; // a picture without its end mark keeps what was painted
}

bool IsFrameChunk(quint32 id, int stream) {
    // Only the last two decimal digits of the stream number count, so stream 1 gives "01"; the
    // first two letters of the id must match them and the last two must be "db" or "dc".
    const char tens = char('0' + stream / 10 % 10), ones = char('0' + stream % 10);
    const quint32 prefix = quint32(uchar(tens)) | quint32(uchar(ones)) << 8;
    return (id & 0xffff) == prefix &&
           ((id >> 16) == (FourCc("00db") >> 16) || (id >> 16) == (FourCc("00dc") >> 16));
}

bool ReadFrames(Span movi, const Header& header, AviClip& clip, QString& error, int depth = 0) {
    const VideoFormat& format = header.Format;
    ChunkWalker walker(movi);
    Chunk chunk;
    while (walker.Next(chunk)) {
        // Frames grouped in 'rec ' lists are read one level down; a 'rec ' list deeper than that
        // is passed over like a chunk of any other kind.
        if (chunk.ListType == FourCc("rec ") && depth == 0) {
            if (!ReadFrames(chunk.Body, header, clip, error, 1)) return false;
            continue;
        }
        if (!IsFrameChunk(chunk.Id, header.StreamIndex)) continue;
        // Both limits are checked before the frame is allocated: at 1024 × 1024, a fifth frame
        // would make 5 × 1048576 pixels, above MaxAviPixels, and is refused.
        if (clip.Frames.size() >= std::size_t(MaxAviFrames) ||
            qint64(clip.Frames.size() + 1) * format.Width * format.Height > MaxAviPixels) {
            error = QStringLiteral("Die AVI-Datei enthält zu viele Bilder.");
            return false;
        }
        QImage frame;
        if (clip.Frames.empty()) {
            // The first frame starts from palette colour 0, or black without a palette, so an RLE
            // key frame that leaves pixels out shows that colour there.
            frame = QImage(format.Width, format.Height, QImage::Format_RGB32);
            frame.fill(format.Palette.empty() ? qRgb(0, 0, 0) : format.Palette[0]);
        } else {
            // Each later frame starts as a copy of the previous one, which RLE delta frames need
            // because they paint only what changes.
            frame = clip.Frames.back().copy(); // an empty chunk repeats the previous frame
        }
        if (chunk.Body.Size > 0) {
            const bool ok = format.Compression == BiRle8 ? DecodeRle8(chunk.Body, format, frame)
                                                         : DecodeUncompressed(chunk.Body, format, frame);
            if (!ok) {
                error = QStringLiteral("Bild %1 der AVI-Datei ist beschädigt.").arg(clip.Frames.size() + 1);
                return false;
            }
        }
        clip.Frames.push_back(std::move(frame));
    }
    if (walker.Damaged()) {
        error = Damaged();
        return false;
    }
    return true;
}

std::optional<AviClip> Read(const QByteArray& bytes, QString& error) {
    const Span file{reinterpret_cast<const uchar*>(bytes.constData()), bytes.size()};
    ChunkWalker top(file);
    Chunk riff;
    // Only the first top-level chunk is read, and it must be a 'RIFF' list of type 'AVI '; a file
    // too short for one chunk header is reported as no AVI file, and a chunk larger than the file
    // as damage.
    if (!top.Next(riff) || riff.Id != FourCc("RIFF") || riff.ListType != FourCc("AVI ")) {
        error = top.Damaged() ? Damaged() : QStringLiteral("Die Datei ist keine AVI-Datei.");
        return std::nullopt;
    }
    Header header;
    Span movi;
    bool haveMovi = false;
    ChunkWalker walker(riff.Body);
    Chunk chunk;
    while (walker.Next(chunk)) {
        // Only the first 'hdrl' and the first 'movi' list count; the frames are read after this
        // loop, once the header is known, even when 'movi' comes first.
        if (chunk.ListType == FourCc("hdrl") && !header.HaveMain) {
            if (!ReadHeaderList(chunk.Body, header, error)) return std::nullopt;
        } else if (chunk.ListType == FourCc("movi") && !haveMovi) {
            movi = chunk.Body;
            haveMovi = true;
        }
    }
    if (walker.Damaged()) {
        error = Damaged();
        return std::nullopt;
    }
    if (!header.HaveMain) {
        error = QStringLiteral("Der AVI-Datei fehlt der Kopf.");
        return std::nullopt;
    }
    AviClip clip;
    clip.Width = header.Format.Width;
    clip.Height = header.Format.Height;
    // Frame times are capped at 100 s so the value fits in an int; when the main header gives 0,
    // the stream's Scale and Rate give it instead: scale 1 and rate 15 give 1000000 / 15 = 66666
    // µs.
    clip.MicroSecPerFrame = int(std::min<quint32>(header.MicroSecPerFrame, 100000000));
    if (clip.MicroSecPerFrame == 0 && header.Rate > 0)
        clip.MicroSecPerFrame =
            int(std::min<quint64>(quint64(header.Scale) * 1000000 / header.Rate, 100000000));
    // A file without a 'movi' list gets no frames and fails below.
    if (haveMovi && !ReadFrames(movi, header, clip, error)) return std::nullopt;
    if (clip.Frames.empty()) {
        error = QStringLiteral("Die AVI-Datei enthält keine Bilder.");
        return std::nullopt;
    }
    return clip;
}

} // namespace

std::optional<AviClip> ReadAviClip(const QByteArray& bytes, QString* error) {
    QString message;
    std::optional<AviClip> clip = Read(bytes, message);
    // The message is handed out only on failure; on success *error is cleared.
    if (error) *error = clip ? QString() : message;
    return clip;
}
