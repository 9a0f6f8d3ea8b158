// The window's side of a game: the move log line by line, counter, status line, turn clips,
// sounds, the "Schachmatt." box, new game and take-back with their questions.

#include "WindowFixture.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFontMetrics>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <string>
#include <vector>

namespace {

struct Move {
    Square From;
    Square To;
};

class GameFlowTest : public WindowTest {
protected:
    TForm1& StartGame() {
        TForm1& form = Start();
        // The slides only take time here: the window's handlers see the same events.
        form.ChessBrd1->SetAnimateMoves(false);
        Sounds = std::make_unique<QSignalSpy>(form.krach, &TMediaPlayer::PlayRequested);
        return form;
    }
    // Moves as the board executes them, for the user's and the computer's side alike.
    void Play(const std::vector<Move>& moves) {
        for (const Move& m : moves)
            ASSERT_TRUE(Form->ChessBrd1->PerformMove(m.From, m.To)) << m.From << "-" << m.To;
    }
    QStringList SoundsPlayed() {
        QStringList names;
        for (const QList<QVariant>& call : *Sounds) {
            // Sounds are played from the program's own folder.
            const QString path = call.at(0).toString();
            EXPECT_EQ(QFileInfo(path).absolutePath(), QCoreApplication::applicationDirPath());
            names.append(QFileInfo(path).fileName());
        }
        Sounds->clear();
        return names;
    }
    std::unique_ptr<QSignalSpy> Sounds;
};

TEST_F(GameFlowTest, SquareTexts) {
    const std::pair<Square, const char*> cases[] = {
        {A8, "A-8"}, {H8, "H-8"}, {E2, "E-2"}, {A1, "A-1"}, {H1, "H-1"}};
    for (const auto& [sq, text] : cases) EXPECT_EQ(SquareText(sq), QString::fromLatin1(text));
}

TEST_F(GameFlowTest, TheWorkedLogMoveByMove) {
    TForm1& form = StartGame();
    Play({{E2, E4}});
    EXPECT_EQ(form.LogLines(),
              (QStringList{"Zug Nr. 1:", "Weiß zieht von E-2 nach E-4", "Gültiger Zug", ""}));
    EXPECT_EQ(form.Panel2->Caption(), QStringLiteral("1"));
    EXPECT_EQ(form.Panel1->Caption(), QStringLiteral("Gültiger Zug"));
    EXPECT_FALSE(form.w->Active());
    EXPECT_TRUE(form.s->Active());
    EXPECT_EQ(SoundsPlayed(), QStringList());

    Play({{E7, E5}});
    EXPECT_EQ(form.LogLines(),
              (QStringList{"Zug Nr. 1:", "Weiß zieht von E-2 nach E-4", "Gültiger Zug", "",
                           "Gegenzug:", "Schwarz zieht von E-7 nach E-5", "Gültiger Zug", ""}));
    EXPECT_EQ(form.Panel2->Caption(), QStringLiteral("2"));
    EXPECT_TRUE(form.w->Active());
    EXPECT_FALSE(form.s->Active());
    // The computer plays Black: its answer chimes, once.
    EXPECT_EQ(SoundsPlayed(), QStringList{QStringLiteral("Fertig.wav")});

    Play({{G1, F3}});
    EXPECT_EQ(form.LogLines().mid(8),
              (QStringList{"Zug Nr. 2:", "Weiß zieht von G-1 nach F-3", "Gültiger Zug", ""}));
}

TEST_F(GameFlowTest, TheComputersAnswerArrivesThroughTheSameHandler) {
    TForm1& form = StartGame();
    form.show();
    QTRY_VERIFY(!Dialogs.Modals.isEmpty()); // the about box, answered
    ASSERT_TRUE(form.ChessBrd1->PlayerMove(E2, E4));
    QTRY_VERIFY_WITH_TIMEOUT(form.LogLines().size() >= 8, 30000);
    const QStringList log = form.LogLines();
    EXPECT_EQ(log.mid(0, 4), (QStringList{"Zug Nr. 1:", "Weiß zieht von E-2 nach E-4", "Gültiger Zug", ""}));
    EXPECT_EQ(log[4], QStringLiteral("Gegenzug:"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Schwarz zieht von [A-H]-[78] nach [A-H]-[3-6]$"))
                    .match(log[5])
                    .hasMatch())
        << log[5].toStdString();
    EXPECT_EQ(log.mid(6), (QStringList{"Gültiger Zug", ""}));
    EXPECT_EQ(form.Panel2->Caption(), QStringLiteral("2"));
    EXPECT_TRUE(form.w->Active());
    EXPECT_EQ(SoundsPlayed(), QStringList{QStringLiteral("Fertig.wav")});
    form.hide();
}

TEST_F(GameFlowTest, CheckAndMateLinesAndTheBoxShownOnce) {
    TForm1& form = StartGame();
    // Fool's mate: the queen checks and mates White.
    Play({{F2, F3}, {E7, E5}, {G2, G4}, {D8, H4}});
    const QStringList log = form.LogLines();
    EXPECT_EQ(log.mid(12), (QStringList{"Gegenzug:", "Schwarz zieht von D-8 nach H-4", "Gültiger Zug", "",
                                        "---> Schach (weiß)", "", "---> Weiß im Schachmatt", ""}));
    EXPECT_EQ(form.Panel1->Caption(), QStringLiteral("Weiß im Schachmatt"));
    EXPECT_EQ(Dialogs.Informations, QStringList{QStringLiteral("Schachmatt. Schwarz gewinnt.")});
    // Nobody is to move: both clips rest; a take-back gives Black's clip its turn again.
    EXPECT_FALSE(form.w->Active());
    EXPECT_FALSE(form.s->Active());
    form.Zugzurcknehmen1Click();
    EXPECT_FALSE(form.w->Active());
    EXPECT_TRUE(form.s->Active());
}

TEST_F(GameFlowTest, BlackMatedAndTheBoxNamesTheWinner) {
    TForm1& form = StartGame();
    // Scholar's mate.
    Play({{E2, E4}, {E7, E5}, {F1, C4}, {B8, C6}, {D1, H5}, {G8, F6}, {H5, F7}});
    EXPECT_EQ(form.LogLines().mid(24), (QStringList{"Zug Nr. 4:", "Weiß zieht von H-5 nach F-7", "Gültiger Zug",
                                                    "", "---> Schach (schwarz)", "",
                                                    "---> Schwarz im Schachmatt", ""}));
    EXPECT_EQ(form.Panel1->Caption(), QStringLiteral("Schwarz im Schachmatt"));
    EXPECT_EQ(Dialogs.Informations, QStringList{QStringLiteral("Schachmatt. Weiß gewinnt.")});
}

TEST_F(GameFlowTest, ACheckAgainstBlack) {
    TForm1& form = StartGame();
    Play({{E2, E4}, {F7, F6}, {D1, H5}});
    EXPECT_EQ(form.LogLines().mid(8), (QStringList{"Zug Nr. 2:", "Weiß zieht von D-1 nach H-5",
                                                   "Gültiger Zug", "", "---> Schach (schwarz)", ""}));
    EXPECT_EQ(form.Panel1->Caption(), QStringLiteral("Schach (schwarz)"));
    EXPECT_TRUE(Dialogs.Informations.isEmpty());
}

TEST_F(GameFlowTest, CastlingIsLoggedAsTheKingsMove) {
    TForm1& form = StartGame();
    Play({{E2, E4}, {E7, E5}, {G1, F3}, {B8, C6}, {F1, C4}, {G8, F6}, {E1, G1}});
    EXPECT_EQ(form.LogLines().mid(24),
              (QStringList{"Zug Nr. 4:", "Weiß zieht von E-1 nach G-1", "Gültiger Zug", ""}));
}

// Every draw is announced once, as mate is: its log line, the status line and one box; a
// move that ends the game in two ways shows one box and both lines. Further moves after a
// lack of material, which the board reports again each time, announce nothing more.
TEST_F(GameFlowTest, EveryDrawIsAnnouncedOnce) {
    struct Case {
        const char* Name;
        const char* Fen; // nullptr: the start position
        std::vector<Move> Moves;
        QStringList Lines; // the lines after the last move's block of four
        const char* Status;
        const char* Box;
        std::vector<Move> Later; // moves played afterwards, announcing nothing
    };
    const Case cases[] = {
        {"stalemate", "k7/8/8/2Q5/8/8/8/7K w - - 0 1", {{C5, C7}},
         {"---> Patt", ""}, "Patt", "Patt. Die Partie ist remis.", {}},
        {"no mating material", "8/8/8/8/8/k7/3p4/3K4 w - - 0 1", {{D1, D2}},
         {"---> Remis: zu wenig Material zum Mattsetzen", ""}, "Remis (zu wenig Material)",
         "Remis: zu wenig Material zum Mattsetzen.", {{A3, B3}, {D2, E2}}},
        {"bishop against knight, every move", "4k3/8/8/8/3n4/8/8/1B2K3 w - - 0 1", {{B1, C2}},
         {"---> Remis: zu wenig Material zum Mattsetzen", ""}, "Remis (zu wenig Material)",
         "Remis: zu wenig Material zum Mattsetzen.", {{E8, D8}, {E1, F1}}},
        {"threefold repetition", nullptr,
         {{G1, F3}, {G8, F6}, {F3, G1}, {F6, G8}, {G1, F3}, {G8, F6}, {F3, G1}, {F6, G8}},
         {"---> Remis durch dreifache Stellungswiederholung", ""}, "Remis (Wiederholung)",
         "Remis durch dreifache Stellungswiederholung.", {}},
        {"stalemate without mating material: one box, both lines", "k7/2K5/8/8/3N4/8/8/8 w - - 0 1",
         {{D4, B5}},
         {"---> Patt", "", "---> Remis: zu wenig Material zum Mattsetzen", ""}, "Patt",
         "Patt. Die Partie ist remis.", {}},
    };
    for (const Case& c : cases) {
        TForm1& form = StartGame();
        Dialogs.Informations.clear();
        if (c.Fen) {
            ASSERT_TRUE(form.ChessBrd1->SetFen(c.Fen)) << c.Name;
        }
        Play(c.Moves);
        const QStringList log = form.LogLines();
        EXPECT_EQ(log.mid(4 * qsizetype(c.Moves.size()) - 2, 2), (QStringList{"Gültiger Zug", ""})) << c.Name;
        EXPECT_EQ(log.mid(4 * qsizetype(c.Moves.size())), c.Lines) << c.Name;
        EXPECT_EQ(form.Panel1->Caption(), QString::fromUtf8(c.Status)) << c.Name;
        EXPECT_EQ(Dialogs.Informations, QStringList{QString::fromUtf8(c.Box)}) << c.Name;
        for (const Move& m : c.Later) {
            Play({m});
            EXPECT_EQ(form.Panel1->Caption(), QStringLiteral("Gültiger Zug")) << c.Name;
        }
        EXPECT_EQ(form.LogLines().size(), log.size() + 4 * qsizetype(c.Later.size())) << c.Name;
        EXPECT_EQ(Dialogs.Informations.size(), 1) << c.Name;
    }
}

// The status line cuts nothing off: every text it can show fits inside its bevels.
TEST_F(GameFlowTest, EveryStatusTextFitsTheStatusLine) {
    TForm1& form = StartGame();
    const QFontMetrics metrics(form.Panel1->font());
    const int room = form.Panel1->width() - 2 * (2 + 1 + 2);
    for (const char* text : {"Gültiger Zug", "Ungültiger Zug", "Schach (schwarz)", "Schwarz im Schachmatt",
                             "Patt", "Remis (Wiederholung)", "Remis (zu wenig Material)", "Die Partie ist remis.",
                             "Wiederholung läuft"})
        EXPECT_LE(metrics.horizontalAdvance(QString::fromUtf8(text)), room) << text;
}

// After a repetition or a stalemate no move is possible: a refused drag says why.
TEST_F(GameFlowTest, ARefusedDragAfterADrawSaysTheGameIsDrawn) {
    struct Case {
        const char* Name;
        const char* Fen;
        std::vector<Move> Moves;
        const char* Status;
    };
    const Case cases[] = {
        {"repetition", nullptr, {{G1, F3}, {G8, F6}, {F3, G1}, {F6, G8}, {G1, F3}, {G8, F6}, {F3, G1}, {F6, G8}},
         "Die Partie ist remis."},
        {"stalemate", "k7/8/8/2Q5/8/8/8/7K w - - 0 1", {{C5, C7}}, "Die Partie ist remis."},
        {"a game going on", nullptr, {{G1, F3}}, "Ungültiger Zug"},
    };
    for (const Case& c : cases) {
        TForm1& form = StartGame();
        if (c.Fen) {
            ASSERT_TRUE(form.ChessBrd1->SetFen(c.Fen)) << c.Name;
        }
        Play(c.Moves);
        SoundsPlayed();
        form.ChessBrd1->OnIllegalMove(form.ChessBrd1, E2);
        EXPECT_EQ(form.Panel1->Caption(), QString::fromUtf8(c.Status)) << c.Name;
        EXPECT_EQ(SoundsPlayed(), QStringList{QStringLiteral("Invalid.wav")}) << c.Name;
    }
}

TEST_F(GameFlowTest, ARejectedDragChangesOnlyTheStatusLine) {
    TForm1& form = StartGame();
    Play({{E2, E4}});
    const QStringList log = form.LogLines();
    SoundsPlayed();
    form.ChessBrd1->OnIllegalMove(form.ChessBrd1, E7);
    EXPECT_EQ(form.Panel1->Caption(), QStringLiteral("Ungültiger Zug"));
    EXPECT_EQ(form.LogLines(), log);
    EXPECT_EQ(form.Panel2->Caption(), QStringLiteral("1"));
    EXPECT_EQ(SoundsPlayed(), QStringList{QStringLiteral("Invalid.wav")});
}

TEST_F(GameFlowTest, WhichSoundEachEventAsksFor) {
    struct Case {
        bool ComputerWhite;
        bool SoundsOn;
        QStringList Expected; // after White's move, Black's move and a rejected drag
    };
    const Case cases[] = {
        {false, true, {"-", "Fertig.wav", "Invalid.wav"}},
        {true, true, {"Fertig.wav", "-", "Invalid.wav"}},
        {false, false, {"-", "-", "-"}},
        {true, false, {"-", "-", "-"}},
    };
    for (const Case& c : cases) {
        TForm1& form = StartGame();
        (c.ComputerWhite ? form.cw : form.cs)->trigger();
        (c.SoundsOn ? form.Ein2 : form.Aus2)->trigger();
        QStringList heard;
        auto listen = [&] {
            const QStringList names = SoundsPlayed();
            heard.append(names.isEmpty() ? QStringLiteral("-") : names.join('+'));
        };
        Play({{E2, E4}});
        listen();
        Play({{E7, E5}});
        listen();
        form.ChessBrd1->OnIllegalMove(form.ChessBrd1, D2);
        listen();
        EXPECT_EQ(heard, c.Expected) << c.ComputerWhite << c.SoundsOn;
    }
}

TEST_F(GameFlowTest, WithAnimationsOffOnlyTheClipsStayStill) {
    TForm1& on = StartGame();
    Play({{E2, E4}, {E7, E5}});
    const QStringList logOn = on.LogLines();
    const QStringList soundsOn = SoundsPlayed();

    TForm1& off = StartGame();
    off.Aus1->trigger();
    Play({{E2, E4}});
    EXPECT_FALSE(off.w->Active());
    EXPECT_FALSE(off.s->Active());
    Play({{E7, E5}});
    EXPECT_FALSE(off.w->Active());
    EXPECT_FALSE(off.s->Active());
    EXPECT_EQ(off.LogLines(), logOn);
    EXPECT_EQ(SoundsPlayed(), soundsOn);
    EXPECT_EQ(off.Panel2->Caption(), QStringLiteral("2"));

    // Switched on again, the clips follow from the next move.
    off.Ein1->trigger();
    EXPECT_FALSE(off.w->Active());
    Play({{G1, F3}});
    EXPECT_TRUE(off.s->Active());
    EXPECT_FALSE(off.w->Active());
}

TEST_F(GameFlowTest, NewGameAsksOnlyAfterTheFirstMove) {
    TForm1& form = StartGame();
    // After White's first move the move number is still 1: no question.
    Play({{E2, E4}});
    form.Neu1->trigger();
    EXPECT_TRUE(Dialogs.Questions.isEmpty());
    EXPECT_TRUE(form.LogLines().isEmpty());
    EXPECT_EQ(form.ChessBrd1->Position(), "rnbqkbnrpppppppp                                PPPPPPPPRNBQKBNR");
    EXPECT_TRUE(form.w->Active());
    EXPECT_FALSE(form.s->Active());

    Play({{E2, E4}, {E7, E5}, {G1, F3}});
    const QStringList log = form.LogLines();
    const std::string position = form.ChessBrd1->Position();
    Dialogs.Answers = {false};
    form.Neu1->trigger();
    EXPECT_EQ(Dialogs.Questions,
              QStringList{QStringLiteral("Möchten Sie das aktuelle Spiel wirklich abbrechen?")});
    EXPECT_EQ(form.LogLines(), log);
    EXPECT_EQ(form.ChessBrd1->Position(), position);
    EXPECT_EQ(form.Panel2->Caption(), QStringLiteral("2"));
    EXPECT_TRUE(form.s->Active());

    form.SetStatus(QStringLiteral("Gültiger Zug"));
    Dialogs.Answers = {true};
    form.Neu1->trigger();
    EXPECT_EQ(Dialogs.Questions.size(), 2);
    EXPECT_TRUE(form.LogLines().isEmpty());
    EXPECT_EQ(form.Panel2->Caption(), QStringLiteral("1"));
    EXPECT_EQ(form.ChessBrd1->CurrentMove(), 1);
    EXPECT_TRUE(form.ChessBrd1->WhiteToMove());
    EXPECT_TRUE(form.w->Active());
    EXPECT_FALSE(form.s->Active());
    // The status line tells of the new game's position, and the computer's side stays.
    EXPECT_EQ(form.Panel1->Caption(), QString());
    EXPECT_TRUE(form.ChessBrd1->ComputerPlaysBlack());

    // The log starts afresh.
    Play({{D2, D4}});
    EXPECT_EQ(form.LogLines(),
              (QStringList{"Zug Nr. 1:", "Weiß zieht von D-2 nach D-4", "Gültiger Zug", ""}));
}

// The question depends on the recorded game, not on the move shown: taken back to its first
// move, the game still holds its moves.
TEST_F(GameFlowTest, NewGameAsksWhateverMoveIsShown) {
    TForm1& form = StartGame();
    Play({{E2, E4}, {E7, E5}});
    ASSERT_TRUE(form.ChessBrd1->GotoMove(1, true));
    ASSERT_EQ(form.ChessBrd1->CurrentMove(), 1);
    Dialogs.Answers = {false};
    form.Neu1->trigger();
    EXPECT_EQ(Dialogs.Questions,
              QStringList{QStringLiteral("Möchten Sie das aktuelle Spiel wirklich abbrechen?")});
    EXPECT_EQ(form.ChessBrd1->LastMove(), 2) << "the game is kept";
}

// A new game shows the state it is in: after a mate the status line no longer says so.
TEST_F(GameFlowTest, NewGameClearsTheOldGamesTexts) {
    TForm1& form = StartGame();
    Play({{F2, F3}, {E7, E5}, {G2, G4}, {D8, H4}});
    ASSERT_EQ(form.Panel1->Caption(), QStringLiteral("Weiß im Schachmatt"));
    Dialogs.Answers = {true};
    form.Neu1->trigger();
    EXPECT_EQ(form.Panel1->Caption(), QString());
    EXPECT_EQ(form.Panel2->Caption(), QStringLiteral("1"));
    EXPECT_TRUE(form.LogLines().isEmpty());
}

TEST_F(GameFlowTest, TakeBack) {
    TForm1& form = StartGame();
    Play({{E2, E4}});
    // At move number 1 nothing happens.
    form.Zugzurcknehmen1->trigger();
    EXPECT_EQ(form.LogLines().size(), 4);
    EXPECT_FALSE(form.ChessBrd1->WhiteToMove());

    Play({{E7, E5}});
    const QStringList log = form.LogLines();
    form.Zugzurcknehmen1->trigger();
    EXPECT_EQ(form.LogLines(), (log + QStringList{"***Zugrücknahme***", ""}));
    EXPECT_EQ(form.Panel2->Caption(), QStringLiteral("1"));
    EXPECT_EQ(form.ChessBrd1->CurrentMove(), 1);
    EXPECT_FALSE(form.ChessBrd1->WhiteToMove());
    // The status line and the clips are not touched.
    EXPECT_EQ(form.Panel1->Caption(), QStringLiteral("Gültiger Zug"));
    EXPECT_TRUE(form.w->Active());
    EXPECT_TRUE(Dialogs.Questions.isEmpty());
}

} // namespace
