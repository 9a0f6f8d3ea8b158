// The board's aids in the game window: the "Anzeige" switches with their settings keys,
// and "Tipp" with its status line, its marks and its withdrawal.

#include "WindowFixture.h"

#include "ChessEngine.h"

#include <QAction>
#include <QMenu>
#include <QTest>

#include <set>
#include <string>

namespace {

// Collects the names of the squares whose marks share any bit with flag, scanning every square
// from A8 to H1. The result is a set, so tests compare marks without regard to order.
std::set<std::string> Marked(const TChessBrd& board, std::uint8_t flag) {
    std::set<std::string> marked;
    for (int s = A8; s <= H1; ++s)
        if (board.MarksOf(Square(s)) & flag) marked.insert(SquareName(s));
    return marked;
}

// Raw bytes of the settings file, or empty when it cannot be opened, so that tests can compare
// exact text including line ends.
QByteArray FileText() {
    QFile file(SettingsFilePath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class DisplayMenuTest : public WindowTest {
protected:
    // Starts the window, with the given settings text when one is passed, and turns move animation
    // off.
    TForm1& StartGame(const char* ini = nullptr) {
        TForm1& form = ini ? Start(ini) : Start();
        form.ChessBrd1->SetAnimateMoves(false);
        return form;
    }
};

// The saving item must come before the last two entries of Einstellungen, which are a separator
// and the Anzeige submenu. Its three items are all checkable and start unchecked, in a fixed
// order. Optionen likewise ends with a separator and Tipp on F3.
TEST_F(DisplayMenuTest, TheNewItemsFollowTheOthers) {
    TForm1& form = Start();
    const QList<QAction*> settings = form.Einstellungen1->actions();
    ASSERT_GE(settings.size(), 3);
    EXPECT_LT(settings.indexOf(form.EinstellungenfrdasnchsteMalsichern1), settings.size() - 2);
    EXPECT_TRUE(settings[settings.size() - 2]->isSeparator());
    EXPECT_EQ(settings.last()->menu(), form.Anzeige1);
    EXPECT_EQ(form.Anzeige1->title(), QStringLiteral("Anzeige"));
    QStringList captions;
    for (const QAction* item : form.Anzeige1->actions()) {
        EXPECT_TRUE(item->isCheckable());
        EXPECT_FALSE(item->isChecked()) << item->text().toStdString();
        captions.append(item->text());
    }
    EXPECT_EQ(captions, (QStringList{"Letzten Zug markieren", "Schach markieren", "Mögliche Zielfelder zeigen"}));

    const QList<QAction*> options = form.Optionen1->actions();
    ASSERT_GE(options.size(), 3);
    EXPECT_LT(options.indexOf(form.Wiederholungbeenden1), options.size() - 2);
    EXPECT_TRUE(options[options.size() - 2]->isSeparator());
    EXPECT_EQ(options.last(), form.Tipp1);
    EXPECT_EQ(form.Tipp1->text(), QStringLiteral("Tipp"));
    EXPECT_EQ(form.Tipp1->shortcut(), QKeySequence(Qt::Key_F3));
}

// Member pointers let one loop cover all three switches. Each case triggers its item and checks
// both the menu tick and the board's getter. It then saves and expects the key with =1, while
// Power=5 and the unrelated [Other] section survive the save.
TEST_F(DisplayMenuTest, EachSwitchTakesEffectAtOnceAndIsSavedAndRestored) {
    struct Case {
        QAction* TForm1::*item;
        const char* key;
        bool (TChessBrd::*on)() const;
    };
    const Case cases[] = {
        {&TForm1::LetztenZugmarkieren1, "MarkLastMove", &TChessBrd::MarkLastMove},
        {&TForm1::Schachmarkieren1, "MarkCheck", &TChessBrd::MarkCheck},
        {&TForm1::MoeglicheZielfelderzeigen1, "ShowTargets", &TChessBrd::ShowTargets},
    };
    for (const Case& c : cases) {
        TForm1& form = Start("[Settings]\nPower=5\n[Other]\nkeep=1\n");
        QAction* item = form.*c.item;
        item->trigger();
        EXPECT_TRUE(item->isChecked()) << c.key;
        EXPECT_TRUE((form.ChessBrd1->*c.on)()) << c.key;
        form.EinstellungenfrdasnchsteMalsichern1->trigger();
        EXPECT_TRUE(Dialogs.Errors.isEmpty());
        const QByteArray text = FileText();
        EXPECT_TRUE(text.contains(QByteArray(c.key) + "=1\n")) << text.toStdString();
        EXPECT_TRUE(text.contains("Power=5\n")) << text.toStdString();
        EXPECT_TRUE(text.contains("[Other]\nkeep=1\n")) << text.toStdString();

        // A fresh window reading the saved file must show exactly this switch on and the other two
        // off, both in the menu and on the board.
        TForm1& again = Start();
        for (const Case& other : cases) {
            const bool expected = &other == &c;
            EXPECT_EQ((again.*other.item)->isChecked(), expected) << c.key << " saved, " << other.key;
            EXPECT_EQ((again.ChessBrd1->*other.on)(), expected) << c.key << " saved, " << other.key;
        }
        // Switched off again and saved, it reads back off.
        (again.*c.item)->trigger();
        EXPECT_FALSE((again.ChessBrd1->*c.on)());
        again.EinstellungenfrdasnchsteMalsichern1->trigger();
        EXPECT_TRUE(FileText().contains(QByteArray(c.key) + "=0\n"));
        EXPECT_FALSE((Start().*c.item)->isChecked());
    }
}

// With every switch off, the file holds only the seven original keys with their defaults, and no
// new key appears, not even as =0.
TEST_F(DisplayMenuTest, WithEverySwitchOffTheFileIsWrittenAsBefore) {
    TForm1& form = Start();
    form.EinstellungenfrdasnchsteMalsichern1->trigger();
    EXPECT_EQ(FileText(), "[Settings]\nPower=3\nDepth=1\nPos=2\nSet=1\nanims=1\nsounds=1\npause=3\n");
}

// Only a value that reads as 1 once spaces are trimmed switches on, and the key matches in any
// case. The values 0, 2, -1, a word, an empty value and an eleven-digit number all leave the
// switch off.
TEST_F(DisplayMenuTest, OnlyAOneSwitchesOn) {
    const std::pair<const char*, bool> cases[] = {
        {"MarkLastMove=1", true}, {"MarkLastMove= 1 ", true}, {"marklastmove=1", true},
        {"MarkLastMove=0", false}, {"MarkLastMove=2", false}, {"MarkLastMove=-1", false},
        {"MarkLastMove=ja", false}, {"MarkLastMove=", false}, {"MarkLastMove=99999999999", false},
    };
    for (const auto& [line, on] : cases) {
        const QByteArray ini = QByteArray("[Settings]\n") + line + "\n";
        TForm1& form = Start(&ini);
        EXPECT_EQ(form.LetztenZugmarkieren1->isChecked(), on) << line;
        EXPECT_EQ(form.ChessBrd1->MarkLastMove(), on) << line;
        // The seven keys do not notice the new ones.
        EXPECT_EQ(form.CheckedSettings(), DefaultSettingCodes()) << line;
    }
    // A byte-order mark in front of the section does not hide it.
    const QByteArray bom = "\xEF\xBB\xBF[Settings]\r\nMarkCheck=1\r\n";
    EXPECT_TRUE(Start(&bom).ChessBrd1->MarkCheck());
}

// With last-move and check marks on, Qh5 marks d1 and h5 and the checked king on e8. g6 then
// leaves only g7 and g6, since it gives no check.
TEST_F(DisplayMenuTest, MarksFollowTheGameThroughTakeBackReplayAndNewGame) {
    TForm1& form = StartGame();
    TChessBrd& board = *form.ChessBrd1;
    form.LetztenZugmarkieren1->trigger();
    form.Schachmarkieren1->trigger();
    const std::uint8_t both = TChessBrd::LastMoveMark | TChessBrd::CheckMark;
    ASSERT_TRUE(board.PerformMove(E2, E4));
    ASSERT_TRUE(board.PerformMove(F7, F5));
    ASSERT_TRUE(board.PerformMove(D1, H5));
    EXPECT_EQ(Marked(board, both), (std::set<std::string>{"d1", "h5", "e8"}));
    ASSERT_TRUE(board.PerformMove(G7, G6));
    EXPECT_EQ(Marked(board, both), (std::set<std::string>{"g7", "g6"}));

    // Queues a yes for any question the take-back asks.
    Dialogs.Answers = {true};
    form.Zugzurcknehmen1->trigger();
    // After the take-back, the marks return to those of the move that is now last.
    EXPECT_EQ(Marked(board, both), (std::set<std::string>{"d1", "h5", "e8"}));

    // The replay starts from the first position, which no move led to, then steps.
    form.Wiederholung1->trigger();
    EXPECT_EQ(Marked(board, both), std::set<std::string>{});
    // Each tick plays one move of the replay, so three ticks reach Qh5 with its check mark.
    form.Timer1Timer();
    EXPECT_EQ(Marked(board, both), (std::set<std::string>{"e2", "e4"}));
    form.Timer1Timer();
    form.Timer1Timer();
    EXPECT_EQ(Marked(board, both), (std::set<std::string>{"d1", "h5", "e8"}));
    form.Wiederholungbeenden1->trigger();

    Dialogs.Answers = {true};
    form.Neu1->trigger();
    EXPECT_EQ(Marked(board, both), std::set<std::string>{});
}

// The status is set to an error text first, so the test sees the hint replace it.
TEST_F(DisplayMenuTest, TheHintIsShownAndTheGameStaysAsItWas) {
    TForm1& form = StartGame();
    TChessBrd& board = *form.ChessBrd1;
    form.N31->trigger();
    // The position and log are kept to prove that the hint changes neither.
    const std::string fen = board.Fen();
    const QStringList log = form.LogLines();
    form.SetStatus(QStringLiteral("Ungültiger Zug"));

    form.Tipp1->trigger();
    EXPECT_EQ(form.Panel1->Caption(), QStringLiteral("Tipp wird gesucht …"));
    QTRY_VERIFY_WITH_TIMEOUT(form.Panel1->Caption().startsWith(QStringLiteral("Tipp: von ")), 30000);

    // The built-in player's own move at the chosen depth.
    TChessEngine engine;
    engine.LoadPosition(board.Position(), board.WhiteToMove(), board.CastlingAllowed(), board.EnPassant());
    engine.Think(3);
    // The engine numbers squares from zero and the board from one, hence the + 1 on both.
    const Square from = Square(engine.FBestLine[0].From + 1), to = Square(engine.FBestLine[0].To + 1);
    EXPECT_EQ(form.Panel1->Caption(),
              QStringLiteral("Tipp: von ") + SquareText(from) + QStringLiteral(" nach ") + SquareText(to));
    EXPECT_EQ(Marked(board, TChessBrd::HintMark), (std::set<std::string>{SquareName(from), SquareName(to)}));
    EXPECT_EQ(board.Fen(), fen);
    EXPECT_EQ(form.LogLines(), log);
    EXPECT_EQ(form.Panel2->Caption(), QStringLiteral("1"));
    EXPECT_FALSE(board.Thinking()) << "the computer has nothing to answer";

    // A take-back at move 1 changes nothing, so the hint stays.
    form.Zugzurcknehmen1->trigger();
    EXPECT_EQ(Marked(board, TChessBrd::HintMark).size(), 2u);

    // The user's move takes the marks away; the computer answers as ever.
    ASSERT_TRUE(board.PlayerMove(D2, D4));
    EXPECT_EQ(Marked(board, TChessBrd::HintMark), std::set<std::string>{});
    EXPECT_EQ(form.Panel1->Caption(), QStringLiteral("Gültiger Zug"));
    QTRY_VERIFY_WITH_TIMEOUT(board.WhiteToMove() && !board.Thinking(), 30000);
    EXPECT_EQ(form.LogLines().size(), 8);
}

// In the "another hint" case the search restarts, so the test must stop it itself. In the "new
// game" case the status must be the new game's empty one.
TEST_F(DisplayMenuTest, AHintBeingSearchedStopsWithTheNextChange) {
    // Deep searches of a rich position, far longer than the test waits for them.
    const char* const rich = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";
    struct Case {
        const char* what;
        std::function<void(TForm1&)> change;
    };
    const Case cases[] = {
        {"new game", [](TForm1& f) { f.Neu1->trigger(); }},
        {"the user's move", [](TForm1& f) { EXPECT_TRUE(f.ChessBrd1->PlayerMove(E2, A6)); }},
        {"another hint", [](TForm1& f) { f.Tipp1->trigger(); }},
    };
    for (const Case& c : cases) {
        TForm1& form = StartGame();
        form.N61->trigger();
        ASSERT_TRUE(form.ChessBrd1->SetFen(rich));
        form.SetStatus(QStringLiteral("Schach (weiß)"));
        form.Tipp1->trigger();
        // The search is still running right after the trigger, so each change below meets a search
        // in progress.
        ASSERT_TRUE(form.ChessBrd1->HintSearching());
        QTest::qWait(30);
        c.change(form);
        if (std::string(c.what) == "another hint") {
            EXPECT_TRUE(form.ChessBrd1->HintSearching());
            EXPECT_EQ(form.Panel1->Caption(), QStringLiteral("Tipp wird gesucht …"));
            form.ChessBrd1->StopHint();
        } else if (std::string(c.what) == "new game") {
            EXPECT_EQ(form.Panel1->Caption(), QString()) << "the new game's status, not the hint's";
        }
        EXPECT_FALSE(form.ChessBrd1->HintSearching()) << c.what;
        // The wait gives a stopped search time to deliver any late result, and none may show as
        // status or marks.
        QTest::qWait(200);
        EXPECT_FALSE(form.Panel1->Caption().startsWith(QStringLiteral("Tipp"))) << c.what;
        EXPECT_EQ(Marked(*form.ChessBrd1, TChessBrd::HintMark), std::set<std::string>{}) << c.what;
        // Gives Black back to the user so that no computer search runs on while the next case sets
        // up.
        form.ChessBrd1->SetComputerPlaysBlack(false);
    }
}

// Black, to move here, has no legal move, so the hint says so at once and starts no search.
TEST_F(DisplayMenuTest, NoHintWithoutAMove) {
    TForm1& form = StartGame();
    ASSERT_TRUE(form.ChessBrd1->SetFen("7k/5Q2/6K1/8/8/8/8/8 b - - 0 1"));
    form.Tipp1->trigger();
    EXPECT_EQ(form.Panel1->Caption(), QStringLiteral("Tipp: kein Zug möglich"));
    EXPECT_FALSE(form.ChessBrd1->HintSearching());
    // A search that ends without a move the board would take says so as well.
    form.SetStatus(QString());
    // None for both squares is what a finished search without a usable move reports.
    form.ChessBrd1->OnHint(form.ChessBrd1, None, None);
    EXPECT_EQ(form.Panel1->Caption(), QStringLiteral("Tipp: kein Zug möglich"));
}

} // namespace
