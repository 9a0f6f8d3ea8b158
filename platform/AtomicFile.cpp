#include "AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString Native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// Why a write or a sync failed, as the end of a German sentence.
QString WriteFailure(int error) {
    switch (error) {
    case ENOSPC:
        return QStringLiteral("der Datenträger ist voll");
    case EDQUOT:
        return QStringLiteral("der zugeteilte Speicherplatz ist erschöpft");
    case EFBIG:
        return QStringLiteral("die Datei wäre größer, als das System erlaubt");
    case EROFS:
        return QStringLiteral("der Datenträger ist schreibgeschützt");
    case EIO:
        return QStringLiteral("der Datenträger meldet einen Ein-/Ausgabefehler");
    default:
        return QStringLiteral("Systemfehler %1").arg(error);
    }
}

// Every byte, or false with errno set; short writes are continued.
bool WriteAll(int fd, const char* data, qint64 size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

// A new file beside the target, open for writing; -1 with errno set.
int CreateTemporary(const QByteArray& folder, const QByteArray& base, mode_t mode, QByteArray& name) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = folder + "/." + base + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36) +
               ".tmp";
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, mode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

} // namespace

bool WriteFileAtomically(const QString& path, const QByteArray& data, QString* error) {
    const QString name = Native(path);
    auto fail = [&](const QString& text) {
        if (error) *error = text;
        return false;
    };
    const QString kept = QStringLiteral(" Eine bisherige Datei dieses Namens bleibt unverändert.");

    // A link is kept a link: the file it points to is the one replaced.
    QFileInfo info(path);
    QString target = path;
    if (info.isSymLink()) {
        const QString canonical = info.canonicalFilePath();
        target = canonical.isEmpty() ? info.symLinkTarget() : canonical;
        info = QFileInfo(target);
    }
    const QByteArray targetName = QFile::encodeName(target);
    const QString folder = info.absolutePath();
    const QByteArray folderName = QFile::encodeName(folder);

    struct stat old {};
    const bool exists = ::stat(targetName.constData(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode))
        return fail(QStringLiteral("Die Datei „%1“ kann nicht angelegt werden: an ihrer Stelle steht ein Ordner.")
                        .arg(name));
    if (exists && !S_ISREG(old.st_mode))
        return fail(QStringLiteral("Die Datei „%1“ wird nicht ersetzt: an ihrer Stelle steht keine gewöhnliche "
                                   "Datei, sondern z. B. eine benannte Pipe oder ein Gerät.")
                        .arg(name));
    // A file marked write-protected is not replaced, even where the folder would allow it.
    if (exists && ((old.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(targetName.constData(), W_OK) != 0))
        return fail(QStringLiteral("Die Datei „%1“ ist schreibgeschützt und wird nicht ersetzt.").arg(name));

    struct stat dir {};
    if (::stat(folderName.constData(), &dir) != 0)
        return fail(QStringLiteral("Die Datei „%1“ kann nicht angelegt werden: der Ordner „%2“ fehlt.")
                        .arg(name, Native(folder)));
    if (!S_ISDIR(dir.st_mode))
        return fail(QStringLiteral("Die Datei „%1“ kann nicht angelegt werden: „%2“ ist kein Ordner.")
                        .arg(name, Native(folder)));

    // The new file gets the old one's permissions; a new one those the user's umask leaves.
    QByteArray temporary;
    const int fd = CreateTemporary(folderName, QFile::encodeName(info.fileName()),
                                   exists ? (old.st_mode & 07777) : 0666, temporary);
    if (fd < 0) {
        const int e = errno;
        if (e == EACCES || e == EPERM || e == EROFS)
            return fail((exists ? QStringLiteral("Die Datei „%1“ kann nicht ersetzt werden: der Ordner „%2“ ist "
                                                 "schreibgeschützt.")
                                : QStringLiteral("Die Datei „%1“ kann nicht angelegt werden: der Ordner „%2“ ist "
                                                 "schreibgeschützt."))
                            .arg(name, Native(folder)));
        return fail(QStringLiteral("Die Datei „%1“ kann nicht geschrieben werden: %2.").arg(name, WriteFailure(e)) +
                    kept);
    }
    if (exists) (void)::fchmod(fd, old.st_mode & 07777);

    // Every write, the sync and the close are checked: a full disk may show itself at any
    // of them, and only a file that is whole on the disk may take the old one's place.
    const bool written = WriteAll(fd, data.constData(), data.size()) && (::fsync(fd) == 0 || errno == EINVAL);
    int e = errno;
    const bool closed = ::close(fd) == 0;
    if (written && !closed) e = errno;
    if (!written || !closed) {
        ::unlink(temporary.constData());
        return fail(QStringLiteral("Die Datei „%1“ konnte nicht geschrieben werden: %2.").arg(name, WriteFailure(e)) +
                    kept);
    }
    if (::rename(temporary.constData(), targetName.constData()) != 0) {
        e = errno;
        ::unlink(temporary.constData());
        return fail(QStringLiteral("Die Datei „%1“ kann nicht ersetzt werden: %2.").arg(name, WriteFailure(e)) + kept);
    }
    // The rename itself reaches the disk with the folder.
    const int dirFd = ::open(folderName.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        (void)::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}
