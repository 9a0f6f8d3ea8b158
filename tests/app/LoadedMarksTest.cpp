// A saved game loaded through the menu leaves no mark of the game before it and shows the
// marks of its own position.

#include "FilesFixture.h"

#include <QTest>

#include <set>
#include <string>

namespace {
std::set<std::string> Marked(const TChessBrd& board) {
    std::set<std::string> marked;
    for (int s = A8; s <= H1; ++s)
        if (board.MarksOf(Square(s))) marked.insert(SquareName(s));
    return marked;
}

TEST_F(FilesTest, LoadingAGameTakesTheOldMarksAndTheHintAway) {
    TForm1& form = StartWindow();
    TChessBrd& board = *form.ChessBrd1;
    board.SetAnimateMoves(false);
    form.LetztenZugmarkieren1->trigger();
    form.Schachmarkieren1->trigger();
    Play({{E2, E4}, {F7, F5}, {D1, H5}});
    Files.FileAnswer = Path("check.bwk");
    form.Speichern1Click();
    Play({{G7, G6}});
    EXPECT_EQ(Marked(board), (std::set<std::string>{"g7", "g6"}));

    form.Tipp1->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(!board.HintSearching(), 30000);
    EXPECT_TRUE(form.Panel1->Caption().startsWith(QStringLiteral("Tipp: von ")));
    EXPECT_EQ(Marked(board).size(), 4u) << "the last move and the hint";

    Files.Answers = {true};
    form.Laden1Click();
    EXPECT_EQ(board.Fen(), "rnbqkbnr/ppppp1pp/8/5p1Q/4P3/8/PPPP1PPP/RNB1KBNR b KQkq - 0 1");
    // No move led to the loaded position; its king in check is marked.
    EXPECT_EQ(Marked(board), std::set<std::string>{"e8"});
    EXPECT_EQ(board.HintFrom(), None);
    EXPECT_FALSE(form.Panel1->Caption().startsWith(QStringLiteral("Tipp")));
}
} // namespace
