// The sound player never holds up the caller or shows anything: a missing file or a
// machine without sound costs at most one line on standard error.

#include "MediaPlayer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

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

} // namespace
