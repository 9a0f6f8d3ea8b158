// The sound player never holds up the caller or shows anything: a missing file or a
// machine without sound costs at most one line on standard error.

#include "MediaPlayer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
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
#include <sys/stat.h>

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

// Without a sound device (as in CI) the sound layer is told there is one, so that what
// the player hands it can be counted: a fresh effect for every play, since one effect
// played again and again falls silent after a few plays; and the effects of earlier plays
// are let go, so that a long game does not pile them up.
class TAnyOutputPlayer : public TMediaPlayer {
protected:
    bool HasAudioOutput() const override { return true; }
};

TEST(MediaPlayer, EveryPlayGetsAFreshEffectAndEarlierOnesAreLetGo) {
    const QString fertig = QDir(SoundsDir).filePath(QStringLiteral("Fertig.wav"));
    const QString invalid = QDir(SoundsDir).filePath(QStringLiteral("Invalid.wav"));
    TAnyOutputPlayer player;
    int mostAlive = 0;
    for (int i = 1; i <= 40; ++i) {
        player.Play(i % 2 ? invalid : fertig);
        EXPECT_EQ(player.EffectsStarted(), i);
        QTest::qWait(5);
        mostAlive = std::max(mostAlive, player.LiveEffects());
    }
    // Released effects wait while another one loads; they do not pile up with the plays.
    EXPECT_LE(mostAlive, 4);
    EXPECT_TRUE(QTest::qWaitFor([&] { return player.LiveEffects() <= 1; }, 2000)) << player.LiveEffects();
}

std::vector<std::pair<QString, QByteArray>> DamagedSounds() {
    QFile good(QDir(SoundsDir).filePath(QStringLiteral("Fertig.wav")));
    if (!good.open(QIODevice::ReadOnly)) return {};
    const QByteArray whole = good.readAll();
    QByteArray fourGigabytes = whole;
    fourGigabytes.replace(4, 4, QByteArray("\xf0\xff\xff\xff", 4));
    fourGigabytes.replace(40, 4, QByteArray("\xc8\xff\xff\xff", 4)); // the data chunk's length too
    return {{QStringLiteral("empty"), QByteArray()},
            {QStringLiteral("header only"), whole.left(44)},
            {QStringLiteral("claiming 4 GB"), fourGigabytes}};
}

// Damaged files, a pipe and a device in the place of a sound: one line on standard error,
// nothing handed to the sound layer, and the player keeps playing good sounds.
TEST(MediaPlayer, DamagedSoundsNeverReachTheSoundLayer) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    std::vector<QString> paths;
    for (const auto& [name, bytes] : DamagedSounds()) {
        QFile file(dir.filePath(name + QStringLiteral(".wav")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        paths.push_back(file.fileName());
    }
    ASSERT_EQ(paths.size(), 3u);
    paths.push_back(dir.filePath(QStringLiteral("pipe.wav")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(paths.back()).constData(), 0600), 0);
    paths.push_back(dir.filePath(QStringLiteral("zero.wav")));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), paths.back()));
    for (const QString& path : paths) {
        TAnyOutputPlayer player;
        testing::internal::CaptureStderr();
        QElapsedTimer clock;
        clock.start();
        player.Play(path);
        player.Play(path);
        EXPECT_LT(clock.elapsed(), 2000) << path.toStdString();
        QTest::qWait(20);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(Lines(err), 1) << path.toStdString() << ": " << err;
        EXPECT_NE(err.find(path.toStdString()), std::string::npos) << err;
        EXPECT_EQ(player.EffectsStarted(), 0) << path.toStdString();
        player.Play(QDir(SoundsDir).filePath(QStringLiteral("Invalid.wav")));
        EXPECT_EQ(player.EffectsStarted(), 1) << path.toStdString();
    }
}

// A private pulseaudio server with a null sink whose monitor can be recorded; skips the
// test where pulseaudio is not installed (CI needs it only for these tests).
class TSoundServer {
public:
    TSoundServer() {
        const QString pulseaudio = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
        FParec = QStandardPaths::findExecutable(QStringLiteral("parec"));
        if (pulseaudio.isEmpty() || FParec.isEmpty()) {
            FWhyNot = "pulseaudio and parec are not installed";
            return;
        }
        QFile::setPermissions(FRuntime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        FEnv = QProcessEnvironment::systemEnvironment();
        FEnv.insert(QStringLiteral("XDG_RUNTIME_DIR"), FRuntime.path());
        FEnv.insert(QStringLiteral("HOME"), FRuntime.path());
        FEnv.remove(QStringLiteral("PULSE_SERVER"));
        FServer.setProcessEnvironment(FEnv);
        FServer.start(pulseaudio, {"-n", "--daemonize=no", "--exit-idle-time=-1", "--disallow-exit", "-L",
                                   "module-native-protocol-unix", "-L", "module-null-sink sink_name=testsink"});
        if (!QTest::qWaitFor([&] { return QFile::exists(FRuntime.filePath(QStringLiteral("pulse/native"))); },
                             10000))
            FWhyNot = "the sound server did not start";
    }
    ~TSoundServer() {
        if (FRecorder.state() != QProcess::NotRunning) FRecorder.kill();
        FRecorder.waitForFinished(5000);
        FServer.terminate();
        if (!FServer.waitForFinished(5000)) FServer.kill();
    }
    const char* WhyNot() const { return FWhyNot; }
    const QProcessEnvironment& Env() const { return FEnv; }
    QString Path(const QString& name) const { return FRuntime.filePath(name); }

    // Records the sink's monitor as mono 16-bit samples at 44.1 kHz until StopRecording.
    bool StartRecording() {
        FRecorder.setProcessEnvironment(FEnv);
        FRecorder.setStandardOutputFile(Path(QStringLiteral("rec.raw")));
        FRecorder.start(FParec, {"--latency-msec=20", "-d", "testsink.monitor", "--format=s16le", "--channels=1",
                                 "--rate=44100", "--raw"});
        if (!FRecorder.waitForStarted()) return false;
        QTest::qWait(300);
        return true;
    }
    QByteArray StopRecording() {
        ::kill(pid_t(FRecorder.processId()), SIGINT);
        if (!FRecorder.waitForFinished(5000)) FRecorder.kill();
        QFile recording(Path(QStringLiteral("rec.raw")));
        return recording.open(QIODevice::ReadOnly) ? recording.readAll() : QByteArray();
    }

private:
    QTemporaryDir FRuntime;
    QProcessEnvironment FEnv;
    QString FParec;
    QProcess FServer, FRecorder;
    const char* FWhyNot = nullptr;
};

struct ProbeRun {
    bool Ended;
    int ExitCode;
    qint64 Milliseconds;
    QByteArray Errors;
};

// The probe plays what it is given and ends as the program ends: leaving its event loop
// and destroying everything. It is given 15 s beyond its plays and its own 1.5 s of waiting.
ProbeRun RunProbe(const QProcessEnvironment& env, const QStringList& args) {
    int playing = 0;
    for (const QString& arg : args) playing += arg.section(QLatin1Char(':'), 0, 0).toInt();
    QProcess probe;
    probe.setProcessEnvironment(env);
    QElapsedTimer clock;
    clock.start();
    probe.start(QStringLiteral(BRETTWERK_PLAY_PROBE), args);
    const bool ended = probe.waitForFinished(playing + 1500 + 15000);
    ProbeRun run{ended && probe.exitStatus() == QProcess::NormalExit, probe.exitCode(), clock.elapsed(),
                 probe.readAllStandardError()};
    if (!ended) {
        probe.kill();
        probe.waitForFinished(5000);
    }
    return run;
}

// A damaged Fertig.wav played, then another sound: the process still ends at once, with
// and without a sound server behind the sound layer, and says one line. Should the sound
// layer get a damaged file after all (the check bypassed) and hang at the end, the
// process still ends 2 s into it, with its own exit status.
TEST(MediaPlayer, TheProgramEndsAfterADamagedSoundAndAnotherOne) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString invalid = QDir(SoundsDir).filePath(QStringLiteral("Invalid.wav"));
    TSoundServer server;
    std::vector<std::pair<const char*, QProcessEnvironment>> setups = {
        {"no sound server", QProcessEnvironment::systemEnvironment()}};
    if (!server.WhyNot()) setups.push_back({"sound server", server.Env()});
    for (const auto& [name, bytes] : DamagedSounds()) {
        const QString fertig = dir.filePath(name + QStringLiteral("/Fertig.wav"));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(fertig).path()));
        QFile file(fertig);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        for (const auto& [where, env] : setups) {
            const std::string what = name.toStdString() + ", " + where;
            const ProbeRun run = RunProbe(env, {"--assume-output", "0:" + fertig, "200:" + invalid});
            EXPECT_TRUE(run.Ended) << what << ": still running after " << run.Milliseconds << " ms";
            EXPECT_EQ(run.ExitCode, 0) << what;
            EXPECT_EQ(run.Errors.count("Brettwerk:"), 1) << run.Errors.toStdString();
            EXPECT_TRUE(run.Errors.contains("Fertig.wav")) << run.Errors.toStdString();

            const ProbeRun bypassed =
                RunProbe(env, {"--assume-output", "--unchecked", "--exit-status=3", "0:" + fertig, "200:" + invalid});
            EXPECT_TRUE(bypassed.Ended) << what << " (unchecked)";
            EXPECT_EQ(bypassed.ExitCode, 3) << what << " (unchecked)";
            // 0.2 s of plays, 1.5 s of waiting, at most 2 s of the end; the rest is start-up.
            EXPECT_LT(bypassed.Milliseconds, 9000) << what << " (unchecked)";
        }
    }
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

// Each 50 ms of the recording as a letter: C the high chime of Fertig.wav, B the low buzz
// of Invalid.wav, a dot for silence or a mixture of both.
std::string Heard(const std::vector<Window>& windows) {
    std::string heard;
    for (const Window& w : windows)
        heard += w.Rms <= 0.01 ? '.' : w.Crossings > 1500 ? 'C' : w.Crossings < 800 ? 'B' : '.';
    return heard;
}

// Stretches of at least two windows of one sound, in order: "CBCB...". One mixed window
// inside a stretch does not split it.
std::string Sounds(const std::string& heard) {
    std::string sounds;
    std::size_t lastEnd = 0;
    for (std::size_t i = 0; i < heard.size();) {
        std::size_t end = i;
        while (end < heard.size() && heard[end] == heard[i]) ++end;
        if (heard[i] != '.' && end - i >= 2) {
            if (sounds.empty() || sounds.back() != heard[i] || i - lastEnd > 1) sounds += heard[i];
            lastEnd = end;
        }
        i = end;
    }
    return sounds;
}

// On a machine with pulseaudio: each sound played 20 times by the program's player in a
// process of its own, alternately (each chime cut off by the buzz 600 ms in, the buzz
// ending by itself before the next chime), and each of the 40 is heard. (A new sound
// effect may take a few hundred milliseconds to sound on a busy machine.) Three pairs
// before them only wake the sink, whose recording misses the first second or two.
TEST(MediaPlayer, OnARealSoundServerEachSoundIsHeardEveryOneOfTwentyTimes) {
    TSoundServer server;
    if (server.WhyNot()) GTEST_SKIP() << server.WhyNot();
    ASSERT_TRUE(server.StartRecording());
    const QString fertig = QDir(SoundsDir).filePath(QStringLiteral("Fertig.wav"));
    const QString invalid = QDir(SoundsDir).filePath(QStringLiteral("Invalid.wav"));
    QStringList plays;
    for (int i = 0; i < 3 + 20; ++i) plays << "500:" + fertig << "600:" + invalid;
    const ProbeRun run = RunProbe(server.Env(), plays);
    EXPECT_TRUE(run.Ended);
    EXPECT_FALSE(run.Errors.contains("Brettwerk:")) << run.Errors.toStdString(); // nothing failed
    const std::string heard = Heard(Windows(server.StopRecording()));
    const std::string sounds = Sounds(heard);
    // The wake-up plays may or may not be heard; the last 40 sounds must be the 20 pairs.
    std::string expected;
    for (int i = 0; i < 20; ++i) expected += "CB";
    ASSERT_GE(sounds.size(), expected.size()) << "heard " << sounds << "\nwindows " << heard;
    EXPECT_EQ(sounds.substr(sounds.size() - expected.size()), expected) << "windows " << heard;
    EXPECT_LE(sounds.size(), expected.size() + 6) << "heard " << sounds;
}

// A new sound cuts the one still playing: the chime is cut off a quarter second in by the
// buzz, so the last sounds heard are chime, then buzz, and no chime after the buzz. A file
// that is no sound costs one line on standard error there too.
TEST(MediaPlayer, OnARealSoundServerANewSoundCutsTheOneStillPlaying) {
    TSoundServer server;
    if (server.WhyNot()) GTEST_SKIP() << server.WhyNot();
    ASSERT_TRUE(server.StartRecording());
    const QString fertig = QDir(SoundsDir).filePath(QStringLiteral("Fertig.wav"));
    const QString invalid = QDir(SoundsDir).filePath(QStringLiteral("Invalid.wav"));
    const ProbeRun run =
        RunProbe(server.Env(), {"0:" + fertig, "1200:" + invalid, "1200:" + fertig, "250:" + invalid});
    EXPECT_TRUE(run.Ended);
    EXPECT_FALSE(run.Errors.contains("Brettwerk:")) << run.Errors.toStdString();

    const QString noise = server.Path(QStringLiteral("kaputt.wav"));
    {
        QFile file(noise);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(3000, 'x'));
    }
    const ProbeRun bad = RunProbe(server.Env(), {"0:" + noise, "300:" + noise});
    EXPECT_EQ(bad.Errors.count('\n'), 1) << bad.Errors.toStdString();
    EXPECT_TRUE(bad.Errors.contains("kann nicht abgespielt werden")) << bad.Errors.toStdString();

    const std::string heard = Heard(Windows(server.StopRecording()));
    const std::string sounds = Sounds(heard);
    ASSERT_GE(sounds.size(), 2u) << "windows " << heard;
    EXPECT_EQ(sounds.substr(sounds.size() - 2), "CB") << "windows " << heard;
    // The cut: the last chime lasts well under its own 0.9 s.
    const std::size_t lastChime = heard.rfind('C');
    const std::size_t chimeStart = heard.find_last_not_of('C', lastChime);
    EXPECT_LT(lastChime - chimeStart, 9u) << "windows " << heard;
}

} // namespace
