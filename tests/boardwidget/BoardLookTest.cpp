// The board as it looked before it could mark squares: the pictures in golden/ were drawn
// by the board of that time playing the same scene (BoardScene.h) and saved with
// BRETTWERK_WRITE_GOLDEN=1. With every mark off the board must draw them pixel for pixel.

#include "BoardScene.h"

#include <QDir>

#include <gtest/gtest.h>

#include <vector>

namespace {
QString GoldenPath(bool whiteOnTop) {
    return QDir(QStringLiteral(BRETTWERK_GOLDEN_DIR))
        .filePath(whiteOnTop ? QStringLiteral("scene-white-on-top.png") : QStringLiteral("scene-white-below.png"));
}

// The steps side by side in one picture.
QImage Strip(const std::vector<QImage>& steps) {
    const QSize one = steps.front().size();
    QImage strip(one.width() * int(steps.size()), one.height(), QImage::Format_RGB32);
    strip.fill(Qt::white);
    for (size_t i = 0; i < steps.size(); ++i)
        for (int y = 0; y < one.height(); ++y)
            for (int x = 0; x < one.width(); ++x) strip.setPixel(int(i) * one.width() + x, y, steps[i].pixel(x, y));
    return strip;
}
} // namespace

TEST(BoardLook, EveryStepOfTheSceneAsBefore) {
    for (bool whiteOnTop : {false, true}) {
        boardscene::Scene scene(whiteOnTop);
        std::vector<QImage> steps;
        scene.Play([&](boardscene::Step) { steps.push_back(scene.Shown()); });
        ASSERT_EQ(steps.size(), size_t(boardscene::StepCount));
        const QImage shown = Strip(steps);
        if (qEnvironmentVariableIsSet("BRETTWERK_WRITE_GOLDEN")) {
            ASSERT_TRUE(shown.save(GoldenPath(whiteOnTop)));
            continue;
        }
        const QImage golden = QImage(GoldenPath(whiteOnTop)).convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(golden.size(), shown.size()) << GoldenPath(whiteOnTop).toStdString();
        int differing = 0;
        QPoint first(-1, -1);
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                if (shown.pixel(x, y) != golden.pixel(x, y) && differing++ == 0) first = QPoint(x, y);
        EXPECT_EQ(differing, 0) << (whiteOnTop ? "White on top" : "White below") << ": first at step "
                                << first.x() / 320 << ", " << first.x() % 320 << "," << first.y();
    }
}
