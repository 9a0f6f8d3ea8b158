#pragma once
// One short game played on the game window's board, shown in a window: moves by the game,
// a queen dragged by the mouse to give check, a take-back, a step forward, a piece held
// and a new game. The board has plain colours and a synthetic piece set, so that what it
// shows depends on the drawing code alone.

#include "ChessBrd.h"
#include "GameWindowBoard.h"

#include "NoMinimumStep.h"
#include "TestImages.h"

#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace boardscene {

enum Step { AfterE4, AfterF5, QueenHeld, AfterCheck, AfterTakeBack, AfterStepForward, KnightHeld, AfterNewGame, StepCount };

// The centre of a square of the game window's board (border 20, squares of 35).
inline QPoint Centre(Square s, bool whiteOnTop) {
    int column = FileOf(s) - 1, row = 8 - RankOf(s);
    if (whiteOnTop) {
        column = 7 - column;
        row = 7 - row;
    }
    return {20 + 35 * column + 17, 20 + 35 * row + 17};
}

struct Scene {
    QWidget parent;
    TChessBrd* board;
    bool whiteOnTop;
    NoMinimumStep fast;

    explicit Scene(bool whiteOnTopValue) : board(new TChessBrd(&parent)), whiteOnTop(whiteOnTopValue) {
        parent.resize(400, 400);
        SetUpGameWindowBoard(*board);
        board->SetBorderBitmap(QImage());
        board->SetSquareLight(QImage());
        board->SetSquareDark(QImage());
        board->SetCustomPieceSet(testimages::MakePieceSet(40, 6));
        board->SetWhiteOnTop(whiteOnTop);
        parent.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&parent));
    }

    QPoint At(Square s) const { return Centre(s, whiteOnTop); }

    // Plays the scene, calling `at` at each of its steps.
    void Play(const std::function<void(Step)>& at) {
        ASSERT_TRUE(board->PerformMove(E2, E4));
        at(AfterE4);
        ASSERT_TRUE(board->PerformMove(F7, F5));
        at(AfterF5);
        QTest::mousePress(board, Qt::LeftButton, {}, At(D1));
        QTest::mouseMove(board, At(D1) + QPoint(0, -8));
        QTest::mouseMove(board, At(H5));
        at(QueenHeld);
        QTest::mouseRelease(board, Qt::LeftButton, {}, At(H5));
        ASSERT_EQ(board->SquareLetter(H5), 'Q');
        at(AfterCheck);
        ASSERT_TRUE(board->TakeBack());
        at(AfterTakeBack);
        ASSERT_TRUE(board->StepForward());
        at(AfterStepForward);
        // Black's knight held over f6, then put back on its own square.
        QTest::mousePress(board, Qt::LeftButton, {}, At(G8));
        QTest::mouseMove(board, At(G8) + QPoint(0, 8));
        QTest::mouseMove(board, At(F6));
        at(KnightHeld);
        QTest::mouseMove(board, At(G8));
        QTest::mouseRelease(board, Qt::LeftButton, {}, At(G8));
        board->NewGame();
        at(AfterNewGame);
    }

    // What the board shows now.
    QImage Shown() const { return board->Canvas().Image().convertToFormat(QImage::Format_RGB32); }
};

} // namespace boardscene
