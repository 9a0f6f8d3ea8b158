/*
 * Checks a WAVE file in two stages. WaveFileProblem opens and reads the file with plain POSIX
 * calls and refuses anything but a regular file within the size cap. It then hands the bytes to
 * WaveBytesProblem, which walks the RIFF chunks and lets FormatProblem vet the format chunk. Every
 * stage returns an empty string on success or a German message otherwise, and the first problem
 * found ends the check. The little-endian readers rely on their callers having already made sure
 * the bytes exist at the given offset.
 */
#include "WaveFile.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Assembles four bytes at at, low byte first; for example the bytes 10 00 00 00 give 16.
quint32 Le32(const QByteArray& bytes, qsizetype at) {
    const auto* p = reinterpret_cast<const uchar*>(bytes.constData() + at);
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}

// The same for two bytes: 44 AC gives 44100.
quint16 Le16(const QByteArray& bytes, qsizetype at) {
    const auto* p = reinterpret_cast<const uchar*>(bytes.constData() + at);
    return quint16(p[0] | p[1] << 8);
}

// Compares exactly four bytes with the chunk id, so no terminating zero takes part.
bool IdAt(const QByteArray& bytes, qsizetype at, const char* id) {
    return std::memcmp(bytes.constData() + at, id, 4) == 0;
}

// The format chunk's fields, refused unless they describe plain PCM whose figures agree.
QString FormatProblem(const QByteArray& bytes, qsizetype at, quint32 size, quint16* blockAlign) {
    // The plain PCM chunk has 16 bytes of fixed fields, so a shorter chunk would make the reads
    // below run past the chunk.
    if (size < 16) return QStringLiteral("der Formatblock ist zu kurz");
    quint16 tag = Le16(bytes, at);
    // The extensible form names its real format in the first two bytes of its sub-format.
    if (tag == 0xFFFE && size >= 40) tag = Le16(bytes, at + 24);
    // Offsets within the format chunk: channels at 2, rate at 4, byte rate at 8, block align at
    // 12, bits per sample at 14.
    const quint16 channels = Le16(bytes, at + 2);
    const quint32 rate = Le32(bytes, at + 4);
    const quint32 byteRate = Le32(bytes, at + 8);
    const quint16 align = Le16(bytes, at + 12);
    const quint16 bits = Le16(bytes, at + 14);
    if (tag != 1) return QStringLiteral("die Samples sind nicht unkomprimiert (PCM)");
    if (channels < 1 || channels > 8) return QStringLiteral("die Zahl der Kanäle (%1) ist unsinnig").arg(channels);
    if (rate < 1000 || rate > 384000) return QStringLiteral("die Abtastrate (%1 Hz) ist unsinnig").arg(rate);
    if (bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return QStringLiteral("%1 Bit je Sample werden nicht unterstützt").arg(bits);
    // For example, 2 channels of 16 bits need an align of 4, and at 44100 Hz a byte rate of
    // 176400. Any other figures are refused. Because bits is checked first, the division by 8 is
    // exact.
    if (align != channels * bits / 8 || byteRate != rate * align)
        return QStringLiteral("die Angaben des Formatblocks widersprechen sich");
    *blockAlign = align;
    return {};
}

} // namespace

QString WaveBytesProblem(const QByteArray& bytes) {
    if (bytes.isEmpty()) return QStringLiteral("die Datei ist leer");
    if (bytes.size() < 12 || !IdAt(bytes, 0, "RIFF") || !IdAt(bytes, 8, "WAVE"))
        return QStringLiteral("die Datei ist keine WAVE-Datei");
    // The RIFF size counts everything after its own 8-byte header, so the whole length is that
    // size plus 8. quint64 keeps a size near 4 GiB from wrapping.
    const quint64 riffEnd = quint64(Le32(bytes, 4)) + 8;
    // Only a file shorter than the header promises is refused; bytes beyond riffEnd are allowed
    // and never looked at.
    if (riffEnd > quint64(bytes.size()))
        return QStringLiteral("der Kopf verspricht %1 Bytes, die Datei hat %2").arg(riffEnd).arg(bytes.size());
    quint16 blockAlign = 0;
    bool haveFormat = false;
    // Each chunk starts with a 4-byte id and a 4-byte size. The walk begins after the 12-byte
    // RIFF/WAVE header and goes on while a whole chunk header still fits before riffEnd.
    for (quint64 at = 12; at + 8 <= riffEnd;) {
        const quint64 size = Le32(bytes, qsizetype(at + 4));
        const quint64 body = at + 8;
        // Keeping every body inside riffEnd, which is at most bytes.size(), is what keeps the
        // reads in FormatProblem inside the array.
        if (body + size > riffEnd) return QStringLiteral("ein Block reicht über das Ende der Datei hinaus");
        // A second format chunk is checked again and replaces blockAlign.
        if (IdAt(bytes, qsizetype(at), "fmt ")) {
            const QString problem = FormatProblem(bytes, qsizetype(body), quint32(size), &blockAlign);
            if (!problem.isEmpty()) return problem;
            haveFormat = true;
        } else if (IdAt(bytes, qsizetype(at), "data")) {
            if (!haveFormat) return QStringLiteral("der Datenblock steht vor dem Formatblock");
            // The first data chunk decides the result, and chunks after it are never examined. For
            // example, a stereo 16-bit file needs at least 4 data bytes.
            if (size < blockAlign) return QStringLiteral("die Datei enthält keine Samples");
            return {};
        }
        // For example, a 7-byte chunk at 12 puts the next header at 12 + 8 + 7 + 1 = 28.
        at = body + size + (size & 1); // chunks start on even offsets
    }
    // The walk ran out of chunks without reaching a data chunk.
    return haveFormat ? QStringLiteral("der Datenblock fehlt") : QStringLiteral("der Formatblock fehlt");
}

QString WaveFileProblem(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    // Without O_NONBLOCK, opening a named pipe waits until someone writes to it.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return QStringLiteral("die Datei fehlt");
        if (errno == EACCES) return QStringLiteral("die Datei darf nicht gelesen werden");
        return QString::fromLocal8Bit(std::strerror(errno));
    }
    // fstat on the open descriptor describes the very object that was opened, so the type check,
    // the size check and the read all concern the same file.
    struct stat info {};
    QString problem;
    QByteArray bytes;
    if (::fstat(fd, &info) != 0) {
        problem = QString::fromLocal8Bit(std::strerror(errno));
    } else if (!S_ISREG(info.st_mode)) {
        problem = QStringLiteral("das ist keine gewöhnliche Datei");
    } else if (info.st_size > MaxWaveFileSize) {
        problem = QStringLiteral("die Datei ist größer als %1 MiB").arg(MaxWaveFileSize / (1024 * 1024));
    } else {
        // Read what the size promised and one byte more, to notice a file still growing.
        bytes.resize(qsizetype(info.st_size) + 1);
        qsizetype got = 0;
        // A read may return fewer bytes than asked for. EINTR is retried, and 0 means the end of
        // the file.
        while (got < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + got, std::size_t(bytes.size() - got));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                problem = QString::fromLocal8Bit(std::strerror(errno));
                break;
            }
            if (n == 0) break;
            got += n;
        }
        // got can exceed st_size only when the extra byte arrived, meaning the file grew after
        // fstat. A file that shrank simply yields fewer bytes, and the RIFF check then refuses
        // those.
        if (problem.isEmpty() && got > info.st_size) problem = QStringLiteral("die Datei ändert sich gerade");
        bytes.truncate(got);
    }
    ::close(fd);
    // An error from the system or a refused file type takes precedence; the RIFF check runs only
    // on bytes read without error.
    return problem.isEmpty() ? WaveBytesProblem(bytes) : problem;
}
