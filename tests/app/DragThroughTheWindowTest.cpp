// Moves made with the mouse on the game window's board, as a user makes them: what the
// log, the status line and the sounds then say.

#include "WindowFixture.h"

#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>

#include <string>

namespace {

// The centre of a square of the window's board (White at the bottom), in its coordinates.
QPoint At(Square s) { return {20 + 35 * (FileOf(s) - 1) + 17, 20 + 35 * (8 - RankOf(s)) + 17}; }

class DragThroughTheWindowTest : public WindowTest {
protected:
    TForm1& StartAt(const char* fen) {
        TForm1& form = Start();
        form.ChessBrd1->SetAnimateMoves(false);
        form.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
        Sounds = std::make_unique<QSignalSpy>(form.krach, &TMediaPlayer::PlayRequested);
        if (fen) {
            EXPECT_TRUE(form.ChessBrd1->SetFen(fen)) << fen;
        }
        return form;
    }
    // Press, a few pixels to lift the piece, over to the target and release there.
    void Drag(Square from, Square to) {
        QWidget* board = Form->ChessBrd1;
        QTest::mousePress(board, Qt::LeftButton, {}, At(from));
        QTest::mouseMove(board, At(from) + QPoint(6, 0));
        QTest::mouseMove(board, At(to));
        QTest::mouseRelease(board, Qt::LeftButton, {}, At(to));
    }
    QStringList SoundsPlayed() {
        QStringList names;
        for (const QList<QVariant>& call : *Sounds) names.append(QFileInfo(call.at(0).toString()).fileName());
        Sounds->clear();
        return names;
    }
    char Letter(Square s) const { return Form->ChessBrd1->Position()[std::size_t(s - 1)]; }
    std::unique_ptr<QSignalSpy> Sounds;
};

TEST_F(DragThroughTheWindowTest, WhiteMatesBlackByDrag) {
    TForm1& form = StartAt("6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1");
    Drag(D1, D8);
    EXPECT_EQ(Letter(D8), 'R');
    EXPECT_EQ(form.LogLines(),
              (QStringList{"Zug Nr. 1:", "Weiß zieht von D-1 nach D-8", "Gültiger Zug", "", "---> Schach (schwarz)",
                           "", "---> Schwarz im Schachmatt", ""}));
    EXPECT_EQ(form.Panel1->Caption(), QStringLiteral("Schwarz im Schachmatt"));
    ASSERT_EQ(Dialogs.Informations.size(), 1);
    EXPECT_TRUE(Dialogs.Informations[0].startsWith(QStringLiteral("Schachmatt."))) << Dialogs.Informations[0].toStdString();
    QTest::qWait(200); // no answer comes from a mated side
    EXPECT_EQ(form.LogLines().size(), 8);
}

TEST_F(DragThroughTheWindowTest, APawnDraggedToTheLastRankBecomesAQueen) {
    TForm1& form = StartAt("8/P7/8/8/8/3k4/8/7K w - - 0 1");
    Drag(A7, A8);
    EXPECT_EQ(Letter(A8), 'Q');
    EXPECT_EQ(Letter(A7), ' ');
    EXPECT_EQ(form.LogLines().mid(0, 3),
              (QStringList{"Zug Nr. 1:", "Weiß zieht von A-7 nach A-8", "Gültiger Zug"}));
}

// A drop where no legal move leads: the piece goes back, the status line says so and the
// buzz sounds; nothing is logged.
TEST_F(DragThroughTheWindowTest, ARefusedDragReachesTheStatusLineAndTheSound) {
    TForm1& form = StartAt(nullptr);
    Drag(E2, E5);
    EXPECT_EQ(Letter(E2), 'P');
    EXPECT_EQ(Letter(E5), ' ');
    EXPECT_FALSE(form.ChessBrd1->PieceDragged());
    EXPECT_EQ(form.Panel1->Caption(), QStringLiteral("Ungültiger Zug"));
    EXPECT_EQ(SoundsPlayed(), QStringList{QStringLiteral("Invalid.wav")});
    EXPECT_TRUE(form.LogLines().isEmpty());

    // With the sounds off the status line still says it, and nothing sounds.
    form.Aus2->trigger();
    form.Panel1->SetCaption(QString());
    Drag(E2, E5);
    EXPECT_EQ(form.Panel1->Caption(), QStringLiteral("Ungültiger Zug"));
    EXPECT_TRUE(SoundsPlayed().isEmpty());
}

} // namespace
