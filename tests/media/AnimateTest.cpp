// The clip widget: first frame still while inactive, the whole clip looping while
// active, and a black area for a clip that cannot be opened.

#include "Animate.h"
#include "AviWriter.h"

#include <QFile>
#include <functional>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QRgb FrameColours[] = {qRgb(200, 30, 30), qRgb(30, 200, 30), qRgb(30, 30, 200), qRgb(220, 220, 40)};
constexpr int FrameCount = 4;

class AnimateTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(FDir.isValid());
        std::vector<QImage> frames;
        for (QRgb colour : FrameColours) {
            QImage frame(45, 45, QImage::Format_RGB32);
            frame.fill(colour);
            frames.push_back(frame);
        }
        FClip = Write("clip.avi", WriteAviRgb24(frames, 20000));
        FAnimate.resize(45, 45);
        FAnimate.show();
    }

    QString Write(const QString& name, const QByteArray& bytes) {
        const QString path = FDir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    QRgb Centre() { return FAnimate.grab().toImage().pixel(22, 22) | 0xff000000; }

    QTemporaryDir FDir;
    QString FClip;
    TAnimate FAnimate;
};

TEST_F(AnimateTest, InactiveClipShowsItsFirstFrameStill) {
    ASSERT_TRUE(FAnimate.SetFileName(FClip)) << FAnimate.ErrorText().toStdString();
    EXPECT_EQ(FAnimate.FileName(), FClip);
    EXPECT_EQ(FAnimate.FrameCount(), FrameCount);
    EXPECT_EQ(FAnimate.FrameInterval(), 20);
    EXPECT_FALSE(FAnimate.Active());
    QSignalSpy frames(&FAnimate, &TAnimate::FrameChanged);
    QTest::qWait(150); // several frame intervals
    EXPECT_EQ(frames.count(), 0);
    EXPECT_EQ(FAnimate.CurrentFrame(), 0);
    EXPECT_EQ(Centre(), FrameColours[0]);
}

TEST_F(AnimateTest, ActiveClipLoopsThroughEveryFrameInOrder) {
    ASSERT_TRUE(FAnimate.SetFileName(FClip));
    QSignalSpy frames(&FAnimate, &TAnimate::FrameChanged);
    FAnimate.SetActive(true);
    EXPECT_TRUE(FAnimate.Active());
    ASSERT_TRUE(QTest::qWaitFor([&] { return frames.count() >= 2 * FrameCount + 2; }, 10000));
    // The restart shows frame 0, then each timer tick the next one, round and round.
    for (int i = 0; i < frames.count(); ++i) EXPECT_EQ(frames[i][0].toInt(), i % FrameCount) << i;
    EXPECT_EQ(Centre(), FrameColours[FAnimate.CurrentFrame()]);
}

TEST_F(AnimateTest, StoppingReturnsToTheFirstFrameAndStaysThere) {
    ASSERT_TRUE(FAnimate.SetFileName(FClip));
    FAnimate.SetActive(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return FAnimate.CurrentFrame() == 2; }, 10000));
    FAnimate.SetActive(false);
    EXPECT_EQ(FAnimate.CurrentFrame(), 0);
    QTest::qWait(100);
    EXPECT_EQ(FAnimate.CurrentFrame(), 0);
    EXPECT_EQ(Centre(), FrameColours[0]);
}

// Nobody sees a clip while its widget is hidden or its window minimised: it waits where
// it stands and goes on from there when it is seen again, still active throughout.
TEST_F(AnimateTest, ClipWaitsWhileHiddenOrMinimised) {
    ASSERT_TRUE(FAnimate.SetFileName(FClip));
    FAnimate.SetActive(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return FAnimate.CurrentFrame() == 2; }, 10000));
    const struct {
        const char* Name;
        std::function<void()> Away, Back;
    } cases[] = {
        {"hidden", [&] { FAnimate.hide(); }, [&] { FAnimate.show(); }},
        {"minimised", [&] { FAnimate.setWindowState(Qt::WindowMinimized); },
         [&] { FAnimate.setWindowState(Qt::WindowNoState); }},
    };
    for (const auto& c : cases) {
        QSignalSpy frames(&FAnimate, &TAnimate::FrameChanged);
        c.Away();
        const int where = FAnimate.CurrentFrame();
        QTest::qWait(150); // several frame intervals
        EXPECT_EQ(frames.count(), 0) << c.Name;
        EXPECT_FALSE(FAnimate.Running()) << c.Name;
        EXPECT_TRUE(FAnimate.Active()) << c.Name;
        c.Back();
        EXPECT_TRUE(FAnimate.Running()) << c.Name;
        ASSERT_TRUE(QTest::qWaitFor([&] { return frames.count() >= 1; }, 10000)) << c.Name;
        EXPECT_EQ(frames[0][0].toInt(), (where + 1) % FrameCount) << c.Name;
    }
}

// A clip that holds a pose for several frames is not drawn again for those frames.
TEST_F(AnimateTest, FrameLikeTheOneBeforeIsNotDrawnAgain) {
    std::vector<QImage> frames;
    for (QRgb colour : {FrameColours[0], FrameColours[0], FrameColours[0], FrameColours[1]}) {
        QImage frame(45, 45, QImage::Format_RGB32);
        frame.fill(colour);
        frames.push_back(frame);
    }
    ASSERT_TRUE(FAnimate.SetFileName(Write("pose.avi", WriteAviRgb24(frames, 20000))));
    struct TPaintCounter : QObject {
        int Paints = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            Paints += event->type() == QEvent::Paint;
            return false;
        }
    } counter;
    QTest::qWait(50); // the first paint
    FAnimate.installEventFilter(&counter);
    QSignalSpy steps(&FAnimate, &TAnimate::FrameChanged);
    FAnimate.SetActive(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return steps.count() >= 1 + 2 * 4; }, 10000));
    QTest::qWait(5); // the last repaint asked for
    // Two rounds of four frames hold two changes each (to the last frame and back), plus
    // the restart: never one paint a frame.
    EXPECT_LE(counter.Paints, 6) << steps.count() << " steps";
    EXPECT_GE(counter.Paints, 2);
}

TEST_F(AnimateTest, MissingOrDamagedClipLeavesABlackArea) {
    QByteArray damaged;
    {
        QFile file(FClip);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        damaged = file.readAll().left(300);
    }
    const struct {
        QString Path;
        const char* Says;
    } cases[] = {
        {FDir.filePath("fehlt.avi"), "kann nicht geöffnet werden"},
        {Write("damaged.avi", damaged), "beschädigt"},
        {Write("noise.avi", QByteArray(5000, '\x5a')), "beschädigt"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(FAnimate.SetFileName(FClip)); // a good clip first, to see it go
        FAnimate.SetActive(true);
        EXPECT_FALSE(FAnimate.SetFileName(c.Path)) << c.Says;
        EXPECT_TRUE(FAnimate.ErrorText().contains(QString::fromUtf8(c.Says)))
            << FAnimate.ErrorText().toStdString();
        EXPECT_TRUE(FAnimate.ErrorText().contains(c.Path));
        EXPECT_EQ(FAnimate.FrameCount(), 0);
        EXPECT_EQ(FAnimate.CurrentFrame(), 0);
        EXPECT_EQ(Centre(), qRgb(0, 0, 0));
        QTest::qWait(60); // an active widget without a clip just stays black
        EXPECT_EQ(Centre(), qRgb(0, 0, 0));
        FAnimate.SetActive(false);
    }
    // A good clip opened afterwards works again and clears the error.
    EXPECT_TRUE(FAnimate.SetFileName(FClip));
    EXPECT_TRUE(FAnimate.ErrorText().isEmpty());
    EXPECT_EQ(Centre(), FrameColours[0]);
}

} // namespace
