#pragma once
// Files that fight back, for the tests of every reader and writer: named pipes, devices,
// a full disk.
//
// RunInChild runs part of a test in a child process of the test program, for what must not touch the
// test program itself: a read that may block on a named pipe or run on without end on a
// device, a write under a small file-size limit. The child reports back through a pipe
// (the test's checks stay in the parent), and a deadline kills it: a block fails the test
// instead of hanging the run.

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QString>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <functional>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

struct TChildOutcome {
    bool InTime = false;  // ended before the deadline
    bool Exited = false;  // ended normally (not by a signal or an abort)
    QByteArray Report;    // what the work returned

    bool Ok() const { return InTime && Exited; }
};

// setup runs first in the child (limits, signals), then work; the child's memory is kept
// to dataLimit bytes, so that a reader that runs away ends in an abort, not in swap.
inline TChildOutcome RunInChild(const std::function<QByteArray()>& work, int deadlineMs,
                                const std::function<void()>& setup = {}, rlim_t dataLimit = rlim_t(1) << 30) {
    TChildOutcome outcome;
    int channel[2];
    if (::pipe(channel) != 0) return outcome;
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(channel[0]);
        ::close(channel[1]);
        return outcome;
    }
    if (pid == 0) {
        ::close(channel[0]);
        const rlimit data{dataLimit, dataLimit};
        ::setrlimit(RLIMIT_DATA, &data);
        if (setup) setup();
        const QByteArray report = work();
        const char* at = report.constData();
        qsizetype left = report.size();
        while (left > 0) {
            const ssize_t n = ::write(channel[1], at, size_t(left));
            if (n <= 0) break;
            at += n;
            left -= n;
        }
        ::_exit(left == 0 ? 0 : 3);
    }
    ::close(channel[1]);
    QElapsedTimer clock;
    clock.start();
    bool open = true;
    while (open && clock.elapsed() < deadlineMs) {
        pollfd p{channel[0], POLLIN, 0};
        if (::poll(&p, 1, int(std::max<qint64>(1, deadlineMs - clock.elapsed()))) <= 0) continue;
        char buffer[4096];
        const ssize_t n = ::read(channel[0], buffer, sizeof buffer);
        if (n > 0)
            outcome.Report.append(buffer, n);
        else
            open = false;
    }
    ::close(channel[0]);
    int status = 0;
    pid_t done = 0;
    while ((done = ::waitpid(pid, &status, WNOHANG)) == 0 && clock.elapsed() < deadlineMs) ::usleep(2000);
    if (done == 0) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        return outcome;
    }
    outcome.InTime = true;
    outcome.Exited = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return outcome;
}

// A child in which files may grow to at most limit bytes: a write beyond fails with EFBIG,
// as on a full disk, instead of killing the child.
inline TChildOutcome RunWithFileSizeLimit(rlim_t limit, const std::function<QByteArray()>& work,
                                          int deadlineMs = 30000) {
    return RunInChild(work, deadlineMs, [limit] {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit size{limit, limit};
        ::setrlimit(RLIMIT_FSIZE, &size);
    });
}

// A named pipe with no writer: opening it for reading blocks until one comes.
inline bool MakeFifo(const QString& path) {
    return ::mkfifo(QFile::encodeName(path).constData(), 0644) == 0;
}

// A link to /dev/zero, a device that reads without end and whose size shows as 0.
inline bool MakeZeroDevice(const QString& path) {
    return QFile::link(QStringLiteral("/dev/zero"), path);
}

// A folder on a file system of 8 KiB of its own (tmpfs), which Fill() fills to the last
// byte once the files that should survive are in it. Mounting needs root: Mounted() is
// false otherwise, and the test skips.
class TFullFolder {
public:
    explicit TFullFolder(const QString& path) : FPath(path) {
        QDir().mkpath(path);
        FMounted = ::geteuid() == 0 &&
                   ::mount("brettwerk-test", QFile::encodeName(path).constData(), "tmpfs", 0, "size=8k") == 0;
    }
    ~TFullFolder() {
        if (FMounted) ::umount2(QFile::encodeName(FPath).constData(), MNT_DETACH);
    }
    TFullFolder(const TFullFolder&) = delete;
    TFullFolder& operator=(const TFullFolder&) = delete;

    bool Mounted() const { return FMounted; }
    QString FilePath(const char* name) const { return QDir(FPath).filePath(QString::fromUtf8(name)); }

    // Writes a filler file until the file system refuses; true when it ended with ENOSPC.
    bool Fill() const {
        const int fd = ::open(QFile::encodeName(FilePath("füllung")).constData(), O_WRONLY | O_CREAT, 0644);
        if (fd < 0) return false;
        const char block[512] = {};
        int error = 0;
        for (;;) {
            const ssize_t n = ::write(fd, block, sizeof block);
            if (n <= 0) {
                error = errno;
                break;
            }
        }
        ::close(fd);
        return error == ENOSPC;
    }

private:
    QString FPath;
    bool FMounted = false;
};
