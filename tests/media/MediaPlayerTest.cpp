// The sound player never holds up the caller or shows anything: a missing file or a
// machine without sound costs at most one line on standard error.

#include "MediaPlayer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <csignal>

namespace {

const QString SoundsDir = QStringLiteral(BRETTWERK_RESOURCES_DIR "/sounds");

int Lines(const std::string& text) {
    return int(std::count(text.begin(), text.end(), '\n'));
}

TEST(MediaPlayer, MissingFileIsReportedOnceAndNothingElse) {
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("Fertig.wav"));
    TMediaPlayer player;
    QSignalSpy requests(&player, &TMediaPlayer::PlayRequested);
    testing::internal::CaptureStderr();
    player.Play(missing);
    player.Play(missing);
    player.Play(dir.filePath(QStringLiteral("Invalid.wav")));
    QTest::qWait(50);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Lines(err), 1) << err;
    EXPECT_NE(err.find(missing.toStdString()), std::string::npos) << err;
    EXPECT_EQ(player.ReportedFailures(), 1);
    ASSERT_EQ(requests.count(), 3);
    EXPECT_EQ(requests[0][0].toString(), missing);
    EXPECT_EQ(player.FileName(), dir.filePath(QStringLiteral("Invalid.wav")));
    EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty()); // no message box
}

// With or without a sound device (CI has none), playing returns at once, a new sound may
// cut one still playing, and at most one line reaches standard error.
TEST(MediaPlayer, RealSoundsPlayWithoutBlockingOrNoise) {
    const QString fertig = QDir(SoundsDir).filePath(QStringLiteral("Fertig.wav"));
    const QString invalid = QDir(SoundsDir).filePath(QStringLiteral("Invalid.wav"));
    ASSERT_TRUE(QFile::exists(fertig) && QFile::exists(invalid));
    TMediaPlayer player;
    testing::internal::CaptureStderr();
    for (int i = 0; i < 6; ++i) {
        player.Play(i % 2 ? invalid : fertig);
        QTest::qWait(20);
    }
    QTest::qWait(300);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_LE(Lines(err), 1) << err;
    EXPECT_EQ(player.ReportedFailures(), Lines(err));
    EXPECT_EQ(player.FileName(), invalid);
    EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty());
}

TEST(MediaPlayer, FileThatIsNoSoundIsReportedOnce) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kaputt.wav"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(3000, 'x'));
    }
    TMediaPlayer player;
    testing::internal::CaptureStderr();
    player.Play(path);
    player.Play(path);
    QTest::qWait(300);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_LE(Lines(err), 1) << err;
    EXPECT_EQ(player.ReportedFailures(), Lines(err));
}

// Loudness and zero crossings per second of each 50 ms of a mono 44.1 kHz recording.
struct Window {
    double Rms;
    int Crossings;
};
std::vector<Window> Windows(const QByteArray& raw) {
    std::vector<qint16> samples;
    for (qsizetype i = 0; i + 1 < raw.size(); i += 2)
        samples.push_back(qint16(uchar(raw[i]) | uchar(raw[i + 1]) << 8));
    std::vector<Window> windows;
    const std::size_t n = 2205;
    for (std::size_t start = 0; start + n <= samples.size(); start += n) {
        double sum = 0;
        int crossings = 0;
        for (std::size_t i = start; i < start + n; ++i) {
            sum += double(samples[i]) * samples[i];
            if (i > start) crossings += (samples[i - 1] < 0) != (samples[i] < 0);
        }
        windows.push_back({std::sqrt(sum / n) / 32768, crossings * 20});
    }
    return windows;
}

// On a machine with pulseaudio installed (CI does not need it): a private server with a
// null sink, a recorder on the sink's monitor, and the program's player in its own process
// playing into it. The first two sounds only wake the sink (the recorder misses the start
// of what it plays first); then the chime is cut off a quarter second in by the buzz. The
// last sounds heard are therefore chime, then buzz, and no chime after the buzz. A file
// that is no sound costs one line on standard error there too.
TEST(MediaPlayer, OnARealSoundServerANewSoundCutsTheOneStillPlaying) {
    const QString pulseaudio = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
    const QString parec = QStandardPaths::findExecutable(QStringLiteral("parec"));
    if (pulseaudio.isEmpty() || parec.isEmpty()) GTEST_SKIP() << "pulseaudio and parec are not installed";
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    env.insert(QStringLiteral("HOME"), runtime.path());
    env.remove(QStringLiteral("PULSE_SERVER"));

    QProcess server;
    server.setProcessEnvironment(env);
    server.start(pulseaudio, {"-n", "--daemonize=no", "--exit-idle-time=-1", "--disallow-exit", "-L",
                              "module-native-protocol-unix", "-L", "module-null-sink sink_name=testsink"});
    auto stopServer = qScopeGuard([&] {
        server.terminate();
        if (!server.waitForFinished(5000)) server.kill();
    });
    if (!QTest::qWaitFor([&] { return QFile::exists(runtime.filePath(QStringLiteral("pulse/native"))); },
                         10000))
        GTEST_SKIP() << "the sound server did not start";

    QProcess recorder;
    recorder.setProcessEnvironment(env);
    recorder.setStandardOutputFile(runtime.filePath(QStringLiteral("rec.raw")));
    recorder.start(parec, {"--latency-msec=20", "-d", "testsink.monitor", "--format=s16le", "--channels=1",
                           "--rate=44100", "--raw"});
    ASSERT_TRUE(recorder.waitForStarted());
    QTest::qWait(300);

    const QString fertig = QDir(SoundsDir).filePath(QStringLiteral("Fertig.wav"));
    const QString invalid = QDir(SoundsDir).filePath(QStringLiteral("Invalid.wav"));
    QProcess probe;
    probe.setProcessEnvironment(env);
    probe.start(QStringLiteral(BRETTWERK_PLAY_PROBE),
                {"0:" + fertig, "1200:" + invalid, "2400:" + fertig, "2650:" + invalid});
    ASSERT_TRUE(probe.waitForFinished(30000));
    EXPECT_EQ(probe.exitCode(), 0);
    const QByteArray probeErrors = probe.readAllStandardError();
    EXPECT_FALSE(probeErrors.contains("Brettwerk:")) << probeErrors.toStdString(); // nothing failed

    // A file that is no sound, played twice with a device present: one line, ours.
    const QString noise = runtime.filePath(QStringLiteral("kaputt.wav"));
    {
        QFile file(noise);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(3000, 'x'));
    }
    QProcess badProbe;
    badProbe.setProcessEnvironment(env);
    badProbe.start(QStringLiteral(BRETTWERK_PLAY_PROBE), {"0:" + noise, "300:" + noise});
    ASSERT_TRUE(badProbe.waitForFinished(30000));
    const QByteArray badErrors = badProbe.readAllStandardError();
    EXPECT_EQ(badErrors.count('\n'), 1) << badErrors.toStdString();
    EXPECT_TRUE(badErrors.contains("kann nicht abgespielt werden")) << badErrors.toStdString();

    ::kill(pid_t(recorder.processId()), SIGINT);
    if (!recorder.waitForFinished(5000)) recorder.kill();
    QFile recording(runtime.filePath(QStringLiteral("rec.raw")));
    ASSERT_TRUE(recording.open(QIODevice::ReadOnly));
    const std::vector<Window> windows = Windows(recording.readAll());

    // The last stretch of sound, after the last pause of 150 ms or more.
    const auto loud = [](const Window& w) { return w.Rms > 0.01; };
    int last = int(windows.size()) - 1;
    while (last >= 0 && !loud(windows[std::size_t(last)])) --last;
    ASSERT_GE(last, 0) << "nothing was heard";
    int first = last;
    for (int quiet = 0; first > 0 && quiet < 3; --first)
        quiet = loud(windows[std::size_t(first - 1)]) ? 0 : quiet + 1;
    bool chime = false;
    std::string trace;
    for (int i = first; i <= last; ++i) {
        const Window& w = windows[std::size_t(i)];
        chime = chime || (loud(w) && w.Crossings > 1500);
        trace += std::to_string(w.Crossings) + (loud(w) ? " " : "(quiet) ");
    }
    EXPECT_TRUE(chime) << "crossings per second: " << trace;
    EXPECT_LT(windows[std::size_t(last)].Crossings, 800) << "crossings per second: " << trace;
}

} // namespace
