/*
 * Checks a path with stat before opening it and with fstat after, so a name that is not a regular
 * file is refused unopened, and one swapped in between is caught on the open descriptor. errno
 * values map to TFileFault, and FileFaultText turns each fault into German words. Both public
 * readers share one loop that reads in growing chunks up to a cap. They differ only in whether
 * bytes beyond the cap are a fault or simply left unread.
 */
#include "RegularFile.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A missing part of the path counts as Missing and a permission error as NoAccess; every other
// errno becomes ReadFailed.
TFileFault FaultOf(int error) {
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return TFileFault::Missing;
    case EACCES:
    case EPERM:
        return TFileFault::NoAccess;
    default:
        return TFileFault::ReadFailed;
    }
}

TFileContent Failed(TFileFault fault) {
    TFileContent content;
    content.Fault = fault;
    return content;
}

TFileContent Read(const QString& path, qint64 cap, bool refuseLarger) {
    const QByteArray name = QFile::encodeName(path);
    // Asked first by name, so that a device is not even opened (opening one may act).
    struct stat before {};
    if (::stat(name.constData(), &before) != 0) return Failed(FaultOf(errno));
    if (!S_ISREG(before.st_mode)) return Failed(TFileFault::NotRegularFile);

    // Non-blocking, should a named pipe have taken the file's place since.
    int fd;
    // The open is retried when a signal interrupts it. O_NOCTTY keeps a terminal from becoming the
    // controlling one, and O_CLOEXEC keeps the descriptor out of child processes.
    do fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) return Failed(FaultOf(errno));
    struct Closer {
        int Fd;
        ~Closer() { ::close(Fd); }
    } closer{fd};

    struct stat opened {};
    if (::fstat(fd, &opened) != 0) return Failed(FaultOf(errno));
    if (!S_ISREG(opened.st_mode)) return Failed(TFileFault::NotRegularFile);
    // Refused before any read, by the size seen on the open descriptor.
    if (refuseLarger && opened.st_size > cap) return Failed(TFileFault::TooLarge);

    TFileContent content;
    content.Size = opened.st_size;
    // One byte beyond the cap tells a file that grew past it from one that fits exactly.
    const qint64 want = refuseLarger ? cap + 1 : cap;
    // The first buffer holds the size seen plus one byte, so a file that is still that size ends
    // with a read returning 0. For example, with cap 100 and size 40, want is 101 and the buffer
    // is 41.
    content.Bytes.resize(qsizetype(std::min<qint64>(want, opened.st_size + 1)));
    qint64 got = 0;
    while (got < want) {
        // A full buffer grows to twice its size plus 4096, never past want. For the head reader
        // want is count itself, so reading stops at count bytes.
        if (got == content.Bytes.size()) content.Bytes.resize(qsizetype(std::min<qint64>(want, got * 2 + 4096)));
        const ssize_t n = ::read(fd, content.Bytes.data() + got, size_t(content.Bytes.size() - got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return Failed(TFileFault::ReadFailed);
        // Zero means end of file; a file shorter than the buffer ends the loop here.
        if (n == 0) break;
        got += n;
    }
    // With cap 100 and a file that grew to 150 after the check, 101 bytes are read, so the result
    // is TooLarge.
    if (refuseLarger && got > cap) return Failed(TFileFault::TooLarge);
    content.Bytes.truncate(qsizetype(got));
    return content;
}

} // namespace

TFileContent ReadRegularFile(const QString& path, qint64 maxSize) {
    return Read(path, maxSize, true);
}

TFileContent ReadRegularFileHead(const QString& path, qint64 count) {
    return Read(path, count, false);
}

QString FileFaultText(TFileFault fault) {
    switch (fault) {
    case TFileFault::None:
        break;
    case TFileFault::Missing:
        return QStringLiteral("gibt es nicht");
    case TFileFault::NotRegularFile:
        return QStringLiteral(
            "ist keine gewöhnliche Datei (sondern z. B. ein Ordner, eine benannte Pipe oder ein Gerät)");
    case TFileFault::NoAccess:
        return QStringLiteral("darf nicht gelesen werden (fehlende Berechtigung)");
    case TFileFault::TooLarge:
        return QStringLiteral("ist zu groß");
    case TFileFault::ReadFailed:
        return QStringLiteral("lässt sich nicht lesen (Ein-/Ausgabefehler)");
    }
    // None gives an empty string, and so does a value outside the enumeration.
    return {};
}
