// The conversation with an outside UCI engine, the process played by the test: what the
// client sends, when it arms its timer, which moves it lets through and how it fails.

#include "ChessGame.h"
#include "UciClient.h"

#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

// The standard start position. The client sends this FEN as "position startpos" rather than as a
// fen command.
constexpr const char* Start = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
// A minimal answer to "uci": a name, one spin option with its range and the closing "uciok". It
// offers no rating options, so OffersElo stays false.
constexpr const char* Handshake = "id name Fake Engine 1.0\n"
                                  "id author Somebody\n"
                                  "option name Hash type spin default 16 min 1 max 1024\n"
                                  "uciok\n";
// Offers UCI_LimitStrength and UCI_Elo with the range 1350 to 2850, the bounds to which SetElo
// values are clamped.
constexpr const char* EloHandshake = "id name Rated\n"
                                     "option name UCI_LimitStrength type check default false\n"
                                     "option name UCI_Elo type spin default 1500 min 1350 max 2850\n"
                                     "uciok\n";

// Records what the client asks of the process instead of doing it. Sent lines pile up in Sent, the
// timer is a single number with -1 for none armed, and Kill only counts.
class FakeIo : public TUciClient::TIo {
public:
    void Send(const std::string& line) override { Sent.push_back(line); }
    void SetTimer(int ms) override { Timer = ms; }
    void CancelTimer() override { Timer = -1; }
    void Kill() override { ++Kills; }

    // The lines sent since the last call.
    std::vector<std::string> Take() {
        // The swap hands the lines over and leaves Sent empty, so the next Take returns only the
        // lines sent after this one.
        std::vector<std::string> lines;
        lines.swap(Sent);
        return lines;
    }

    std::vector<std::string> Sent;
    // -1 means no timer is armed. Tests read this field to see which limit the client chose, for
    // example 3000 after Started.
    int Timer = -1;
    int Kills = 0;
};

// One OnMove call: the FEN the move was checked against, both squares, and the promotion letter or
// 0.
struct Moved {
    std::string Fen;
    Square From = None;
    Square To = None;
    char Promotion = 0;
};

class UciClientTest : public ::testing::Test {
protected:
    // With a move time of 500 ms, every search goes out as "go movetime 500" and arms 500 plus the
    // 1000 ms grace, that is 1500.
    UciClientTest() : Client(Io, "engine", Limits()) {
        Client.OnMove = [this](const std::string& fen, Square from, Square to, char promotion) {
            Moves.push_back({fen, from, to, promotion});
        };
        Client.OnFailure = [this](const std::string& message) { Failures.push_back(message); };
        Client.SetMoveTime(500);
    }
    // Handshake 3 s, ready 2 s, grace 1 s and lines capped at 100 bytes. The failure messages
    // below quote exactly these figures.
    static TUciLimits Limits() {
        TUciLimits limits;
        limits.HandshakeMs = 3000;
        limits.ReadyMs = 2000;
        limits.GraceMs = 1000;
        limits.MaxLineBytes = 100;
        return limits;
    }

    // Started, handshake done, ready, and searching fen.
    void SearchOn(const std::string& fen, const char* handshake = Handshake) {
        // The order matters: the handshake first, then Think, which sends isready and holds
        // position and go back until readyok arrives. Take then clears all of these, so the test
        // sees only what comes after.
        Client.Started();
        Client.Output(handshake);
        Client.Think(fen);
        Client.Output("readyok\n");
        Io.Take();
        ASSERT_EQ(Client.State(), TUciClient::TState::Thinking);
    }

    // Io is declared before Client and so is built first, since members are initialised in
    // declaration order; the Client's constructor receives it.
    FakeIo Io;
    TUciClient Client;
    std::vector<Moved> Moves;
    std::vector<std::string> Failures;
};

using Lines = std::vector<std::string>;

// The position after 1.e4: Black to move, with e3 as the en passant square.
std::string AfterE4() { return "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1"; }

TEST_F(UciClientTest, HandshakeReadsNameAndOptionsThenSyncsBeforeTheFirstSearch) {
    int identified = 0;
    Client.OnIdentified = [&] { ++identified; };
    Client.Started();
    EXPECT_EQ(Io.Take(), Lines{"uci"});
    // Sending "uci" arms the handshake limit, HandshakeMs.
    EXPECT_EQ(Io.Timer, 3000);
    // A search asked for during the handshake waits for it.
    Client.Think(Start);
    // The search counts as running although nothing goes out until the handshake and the ready
    // check are done.
    EXPECT_TRUE(Client.Thinking());
    EXPECT_TRUE(Io.Take().empty());
    // Lines may come in pieces and with Windows line ends.
    Client.Output("id name Fake En");
    Client.Output("gine 1.0\r\noption name Hash type spin default 16 min 1 max 1024\r\nuci");
    // The trailing "uci" is not yet a line and is held back until "ok\r\n" completes it, so no
    // identification happens yet.
    EXPECT_EQ(identified, 0);
    Client.Output("ok\r\n");
    EXPECT_EQ(identified, 1);
    EXPECT_EQ(Client.Name(), "Fake Engine 1.0");
    ASSERT_EQ(Client.Options().size(), 1u);
    EXPECT_EQ(Client.Options()[0].Name, "Hash");
    EXPECT_EQ(Client.Options()[0].Max, 1024);
    EXPECT_FALSE(Client.OffersElo());
    // The end of the handshake sends isready before the queued search, armed with ReadyMs.
    EXPECT_EQ(Io.Take(), Lines{"isready"});
    EXPECT_EQ(Io.Timer, 2000);
    Client.Output("readyok\n");
    // readyok releases the queued search.
    EXPECT_EQ(Io.Take(), (Lines{"position startpos", "go movetime 500"}));
    // The search limit is the move time plus the grace, 500 + 1000.
    EXPECT_EQ(Io.Timer, 500 + 1000);
    // The info line and the ponder part of bestmove yield no move of their own; bestmove delivers
    // one move and disarms the timer.
    Client.Output("info depth 1 score cp 20 pv e2e4\nbestmove e2e4 ponder e7e5\n");
    ASSERT_EQ(Moves.size(), 1u);
    EXPECT_EQ(Moves[0].Fen, Start);
    EXPECT_EQ(Moves[0].From, E2);
    EXPECT_EQ(Moves[0].To, E4);
    EXPECT_EQ(Io.Timer, -1);
    EXPECT_FALSE(Client.Thinking());
    // Later searches go straight on: the engine is ready and its options unchanged.
    Client.Think("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1");
    // No isready this time: nothing changed since the last sync.
    EXPECT_EQ(Io.Take(), (Lines{"position fen rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1",
                                "go movetime 500"}));
    EXPECT_TRUE(Failures.empty());
}

TEST_F(UciClientTest, PositionsAreSentWithTheMovesThatLedThere) {
    const std::string other = "4k3/1P6/8/8/8/8/8/4K3 w - - 0 1";
    struct Case {
        std::string Fen;
        TGameLine Line;
        std::string Expected;
    };
    const Case cases[] = {
        {TChessGame().Fen(), {}, "position startpos"},
        {other, {}, "position fen " + other},
        {AfterE4(), {Start, {"e2e4"}}, "position startpos moves e2e4"},
        {"4Q3/8/8/8/8/8/8/4K3 b - - 0 1", {other, {"e8d7", "b7b8q"}}, "position fen " + other + " moves e8d7 b7b8q"},
        // A line without moves is the position alone.
        {other, {other, {}}, "position fen " + other},
    };
    // The line's own start FEN decides between startpos and fen, whatever the FEN being searched;
    // moves are appended only when the line holds some.
    for (const Case& c : cases) EXPECT_EQ(TUciClient::PositionCommand(c.Fen, c.Line), c.Expected);

    SearchOn(Start);
    Client.Output("bestmove e2e4\n");
    Client.Think(AfterE4(), {Start, {"e2e4"}});
    EXPECT_EQ(Io.Take(), (Lines{"position startpos moves e2e4", "go movetime 500"}));
    Client.Output("bestmove e7e5\n");
    ASSERT_EQ(Moves.size(), 2u);
    // The FEN reported with the move is the searched position, AfterE4, not the start of the line.
    EXPECT_EQ(Moves[1].Fen, AfterE4()) << "moves are checked against the position itself";
}

TEST_F(UciClientTest, StrengthIsSetThroughTheEnginesRatingOptionsClampedToItsRange) {
    struct Case {
        int Elo;
        Lines Expected;
    };
    const Case cases[] = {
        {1000, {"setoption name UCI_LimitStrength value true", "setoption name UCI_Elo value 1350", "isready"}},
        {2000, {"setoption name UCI_LimitStrength value true", "setoption name UCI_Elo value 2000", "isready"}},
        {9999, {"setoption name UCI_LimitStrength value true", "setoption name UCI_Elo value 2850", "isready"}},
        {0, {"setoption name UCI_LimitStrength value false", "isready"}},
    };
    Client.Started();
    Client.Output(EloHandshake);
    EXPECT_TRUE(Client.OffersElo());
    EXPECT_EQ(Client.EloMin(), 1350);
    EXPECT_EQ(Client.EloMax(), 2850);
    // A first search completes the handshake and the sync, so each case below shows only the
    // commands its rating change adds.
    Client.Think(Start);
    Client.Output("readyok\n");
    Client.Output("bestmove d2d4\n");
    for (const Case& c : cases) {
        // Discards the commands left over from the previous round.
        Io.Take();
        Client.SetElo(c.Elo);
        Client.Think(Start);
        // 1000 is raised to 1350 and 9999 lowered to 2850, while 0 switches limiting off without
        // any UCI_Elo line; each change is followed by an isready before the search goes out.
        EXPECT_EQ(Io.Take(), c.Expected) << c.Elo;
        Client.Output("readyok\nbestmove e2e4\n");
    }
    // Five moves: d2d4 from the first search, plus one for each of the four cases.
    EXPECT_EQ(Moves.size(), 5u);
    EXPECT_TRUE(Failures.empty());
}

TEST_F(UciClientTest, AnEngineWithoutRatingOptionsGetsNoneOfThem) {
    Client.SetElo(1500);
    Client.Started();
    Client.Output(Handshake);
    Client.Think(Start);
    // The rating is set before the handshake, but an engine without the options gets no setoption
    // line at all.
    EXPECT_EQ(Io.Take(), (Lines{"uci", "isready"}));
}

TEST_F(UciClientTest, AnAbandonedSearchsMoveIsDroppedAndTheNextSearchWaitsForIt) {
    SearchOn(Start);
    Client.Stop();
    EXPECT_EQ(Io.Take(), Lines{"stop"});
    // Stop arms only the grace limit, GraceMs.
    EXPECT_EQ(Io.Timer, 1000);
    EXPECT_FALSE(Client.Thinking());
    const std::string after = "rnbqkbnr/pppppppp/8/8/3P4/8/PPP1PPPP/RNBQKBNR b KQkq d3 0 1";
    Client.Think(after);
    EXPECT_TRUE(Io.Take().empty()) << "no new search before the old one has answered";
    EXPECT_TRUE(Client.Thinking());
    // The answer to the stop is a White move, for the old position: it is dropped.
    Client.Output("bestmove e2e4\n");
    EXPECT_TRUE(Moves.empty());
    // The new search goes out only once the old one has answered.
    EXPECT_EQ(Io.Take(), (Lines{"position fen " + after, "go movetime 500"}));
    Client.Output("bestmove d7d5\n");
    ASSERT_EQ(Moves.size(), 1u);
    EXPECT_EQ(Moves[0].Fen, after);
    EXPECT_EQ(Moves[0].To, D5);
    // A new search while one runs stops it first.
    Client.Think(Start);
    EXPECT_EQ(Io.Take(), (Lines{"position startpos", "go movetime 500"}));
    Client.Think(after);
    // A Think while a search runs sends only stop and queues the new search.
    EXPECT_EQ(Io.Take(), Lines{"stop"});
    Client.Output("bestmove g1f3\n");
    EXPECT_EQ(Io.Take(), (Lines{"position fen " + after, "go movetime 500"}));
    // g1f3 answers the stopped search and is dropped, so the count stays at one.
    EXPECT_EQ(Moves.size(), 1u);
    EXPECT_TRUE(Failures.empty());
}

TEST_F(UciClientTest, MovesAreCheckedAgainstTheSearchedPosition) {
    struct Case {
        const char* Fen;
        const char* Answer;
        Square From, To;
        char Promotion;
        const char* Failure; // "" for a move that is let through
    };
    const Case cases[] = {
        {Start, "bestmove e2e4", E2, E4, 0, ""},
        {Start, "bestmove   g1f3   ponder g8f6", G1, F3, 0, ""},
        {"4k3/1P6/8/8/8/8/8/4K3 w - - 0 1", "bestmove b7b8n", B7, B8, 'n', ""},
        // A promotion without its letter becomes a queen, as on the board.
        {"4k3/1P6/8/8/8/8/8/4K3 w - - 0 1", "bestmove b7b8", B7, B8, 'q', ""},
        {"r3k3/8/8/8/8/8/8/4K2R w K - 0 1", "bestmove e1g1", E1, G1, 0, ""},
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "bestmove e5d6", E5, D6, 0, ""},
        {Start, "bestmove e2e5", None, None, 0, "regelwidrigen Zug geschickt: e2e5"},
        {Start, "bestmove e7e5", None, None, 0, "regelwidrigen Zug"},
        {Start, "bestmove e2e4q", None, None, 0, "regelwidrigen Zug"},
        {"4k3/8/8/8/8/8/4q3/4K3 w - - 0 1", "bestmove e1f1", None, None, 0, "regelwidrigen Zug"},
        {Start, "bestmove e2e4k", None, None, 0, "Unverständliches"},
        {Start, "bestmove (none)", None, None, 0, "Unverständliches"},
        {Start, "bestmove 0000", None, None, 0, "Unverständliches"},
        {Start, "bestmove", None, None, 0, "Unverständliches"},
        {Start, "bestmove i2i4", None, None, 0, "Unverständliches"},
    };
    for (const Case& c : cases) {
        FakeIo io;
        // Each case builds its own client with the default limits, so only the checked part of the
        // message, a substring, needs to hold.
        TUciClient client(io, "engine");
        std::vector<Moved> moves;
        std::vector<std::string> failures;
        client.OnMove = [&](const std::string& fen, Square from, Square to, char promotion) {
            moves.push_back({fen, from, to, promotion});
        };
        client.OnFailure = [&](const std::string& message) { failures.push_back(message); };
        client.Started();
        client.Output(Handshake);
        client.Think(c.Fen);
        client.Output("readyok\n");
        client.Output(std::string(c.Answer) + "\n");
        // A rejected answer ends the conversation: one message containing the text, one kill, and
        // the client unusable from then on.
        if (*c.Failure) {
            EXPECT_TRUE(moves.empty()) << c.Answer;
            ASSERT_EQ(failures.size(), 1u) << c.Answer;
            EXPECT_NE(failures[0].find(c.Failure), std::string::npos) << failures[0];
            EXPECT_EQ(io.Kills, 1) << c.Answer;
            EXPECT_FALSE(client.Usable());
        } else {
            ASSERT_EQ(moves.size(), 1u) << c.Answer;
            EXPECT_EQ(moves[0].From, c.From) << c.Answer;
            EXPECT_EQ(moves[0].To, c.To) << c.Answer;
            EXPECT_EQ(moves[0].Promotion, c.Promotion) << c.Answer;
            EXPECT_TRUE(failures.empty()) << c.Answer;
            EXPECT_EQ(io.Kills, 0);
        }
    }
}

// Each failure: one German message naming the engine and what happened, the process killed,
// the client silent for good.
TEST_F(UciClientTest, EveryFailureIsReportedOnceAndEndsTheProcess) {
    struct Case {
        const char* Name;
        // A plain function pointer, which suffices because none of the lambdas below captures
        // anything.
        void (*Run)(TUciClient&);
        const char* Message;
    };
    const Case cases[] = {
        {"does not start", [](TUciClient& c) { c.StartFailed("Datei nicht gefunden"); },
         "Die Engine „engine“ ließ sich nicht starten (Datei nicht gefunden)."},
        {"silent at uci", [](TUciClient& c) {
             c.Started();
             c.Output("id name Quiet\n");
             // The limit runs out after an id line has come in, so the message already uses the
             // reported name "Quiet"; before any id line it is the name given to the constructor,
             // "engine".
             c.TimerExpired();
         },
         "Die Engine „Quiet“ hat nicht innerhalb von 3 s auf „uci“ geantwortet."},
        {"silent at isready", [](TUciClient& c) {
             c.Started();
             c.Output(Handshake);
             c.Think(Start);
             c.TimerExpired();
         },
         "Die Engine „Fake Engine 1.0“ hat nicht innerhalb von 2 s auf „isready“ geantwortet."},
        {"hangs", [](TUciClient& c) {
             c.Started();
             c.Output(Handshake);
             c.Think(Start);
             // An info line is no answer, so the move time plus grace expires; the message quotes
             // the move time 500 as "0,5 s".
             c.Output("readyok\ninfo depth 3\n");
             c.TimerExpired();
         },
         "Die Engine „Fake Engine 1.0“ hat ihre Bedenkzeit von 0,5 s überschritten und keinen Zug geschickt."},
        {"ignores stop", [](TUciClient& c) {
             c.Started();
             c.Output(Handshake);
             c.Think(Start);
             c.Output("readyok\n");
             c.Stop();
             c.TimerExpired();
         },
         "Die Engine „Fake Engine 1.0“ hat nicht innerhalb von 1 s auf „stop“ geantwortet."},
        {"crashes", [](TUciClient& c) {
             c.Started();
             c.Output(Handshake);
             c.Exited(true, 0);
         },
         "Die Engine „Fake Engine 1.0“ ist abgestürzt."},
        {"ends", [](TUciClient& c) {
             c.Started();
             c.Exited(false, 3);
         },
         "Die Engine „engine“ hat sich unerwartet beendet (Rückgabewert 3)."},
        {"control bytes", [](TUciClient& c) {
             c.Started();
             // Eleven bytes: "id name ", the two control bytes and the line end. The message shows
             // the control bytes escaped.
             c.Output(std::string("id name \x01\x02\n", 11));
         },
         "Die Engine „engine“ schreibt Unverständliches: 'id name \\x01\\x02'."},
        {"endless line", [](TUciClient& c) {
             c.Started();
             // 101 bytes with no line end already exceed MaxLineBytes of 100, so the failure comes
             // before any line is complete.
             c.Output(std::string(101, 'x'));
         },
         "Die Engine „engine“ schreibt Unverständliches (eine Zeile von mehr als 100 Bytes)."},
    };
    for (const Case& c : cases) {
        FakeIo io;
        // Built with Limits so that the messages quote 3, 2 and 1 s.
        TUciClient client(io, "engine", Limits());
        client.SetMoveTime(500);
        std::vector<std::string> failures;
        client.OnFailure = [&](const std::string& message) { failures.push_back(message); };
        // No case may produce a move; any call marks the case as failed.
        client.OnMove = [&](const std::string&, Square, Square, char) { ADD_FAILURE() << c.Name; };
        c.Run(client);
        ASSERT_EQ(failures.size(), 1u) << c.Name;
        EXPECT_EQ(failures[0], c.Message) << c.Name;
        EXPECT_EQ(io.Kills, 1) << c.Name;
        // A failure also disarms the timer.
        EXPECT_EQ(io.Timer, -1) << c.Name;
        EXPECT_FALSE(client.Usable()) << c.Name;
        EXPECT_FALSE(client.Thinking()) << c.Name;
        // Whatever comes after is ignored: no second message, no move, nothing sent.
        io.Take();
        // Output, exit, timer and a new search after the failure must each be ignored.
        client.Output("bestmove e2e4\n");
        client.Exited(true, 0);
        client.TimerExpired();
        client.Think(Start);
        EXPECT_EQ(failures.size(), 1u) << c.Name;
        EXPECT_TRUE(io.Take().empty()) << c.Name;
    }
}

TEST_F(UciClientTest, QuitEndsTheConversationAndTheProcessEndingIsNoFailure) {
    SearchOn(Start);
    // Quit sends "quit" and disarms the timer.
    Client.Quit();
    EXPECT_EQ(Io.Take(), Lines{"quit"});
    EXPECT_EQ(Io.Timer, -1);
    Client.Output("bestmove e2e4\n");
    // After Quit, a late bestmove is dropped and the exit counts neither as a failure nor as a
    // reason to kill.
    Client.Exited(false, 0);
    EXPECT_TRUE(Moves.empty());
    EXPECT_TRUE(Failures.empty());
    EXPECT_EQ(Io.Kills, 0);
}

TEST_F(UciClientTest, OptionNamesMayHoldBlanks) {
    Client.Started();
    Client.Output("option name Skill Level type spin default 20 min 0 max 20\n"
                  "option name Clear Hash type button\n"
                  "option name broken type\n"
                  "option name\n"
                  "uciok\n");
    // Names run up to the word "type", so "broken type" keeps the name "broken" with an empty
    // type, while the bare "option name" line is left out: three of the four lines are kept.
    ASSERT_EQ(Client.Options().size(), 3u);
    EXPECT_EQ(Client.Options()[0].Name, "Skill Level");
    EXPECT_EQ(Client.Options()[0].Max, 20);
    EXPECT_EQ(Client.Options()[1].Name, "Clear Hash");
    EXPECT_EQ(Client.Options()[1].Type, "button");
    EXPECT_EQ(Client.Options()[2].Name, "broken");
    EXPECT_EQ(Client.Options()[2].Type, "");
}

// Whatever an engine prints, in whatever pieces: at most one failure, and every move that
// gets through is legal in the position it was asked about.
TEST_F(UciClientTest, RandomOutputNeverLetsAnIllegalMoveThrough) {
    // Mostly whole lines an engine may print, now and then a fragment or bytes of nonsense.
    const char* const lines[] = {"uciok\n", "readyok\n", "bestmove e2e4\n", "bestmove e7e5\n",
                                 "bestmove g8f6 ponder g1f3\n", "bestmove g1f3\r\n", "bestmove e1g1\n",
                                 "bestmove a7a8q\n", "info depth 3 pv e2e4\n", "id name X\n",
                                 "option name UCI_Elo type spin min 1 max 3000\n"};
    // Pieces that, mixed at random with the whole lines, split or corrupt lines at arbitrary
    // points.
    const char* const fragments[] = {"bestmove ", "e2e4", "e7e5", " ponder ", "\n", "(none)", "0000",
                                     "\x01", "\xff", "  ", "bestmove"};
    // A fixed seed makes every run draw the same sequence, so a failure reproduces.
    std::mt19937 random(2026);
    int totalMoves = 0;
    int totalFailures = 0;
    for (int round = 0; round < 300; ++round) {
        FakeIo io;
        TUciClient client(io, "engine", Limits());
        int failures = 0;
        client.OnFailure = [&](const std::string&) { ++failures; };
        // Each delivered move is checked on a new TChessGame set to the reported FEN, and a new
        // search is then started from inside the callback itself.
        client.OnMove = [&](const std::string& fen, Square from, Square to, char) {
            TChessGame game;
            ASSERT_TRUE(game.SetFen(fen));
            EXPECT_TRUE(game.IsLegalMove(from, to)) << fen << " " << SquareName(from) << SquareName(to);
            ++totalMoves;
            client.Think(random() % 2 ? Start : AfterE4());
        };
        client.Started();
        client.Think(Start);
        for (int step = 0; step < 60; ++step) {
            // Out of 100: 0–9 starts a search, 10–13 stops, 14–16 sets a rating, 17–96 sends a
            // whole line and 97–99 a fragment.
            const unsigned roll = random() % 100;
            if (roll < 10) client.Think(random() % 2 ? Start : AfterE4());
            else if (roll < 14) client.Stop();
            else if (roll < 17) client.SetElo(int(random() % 3000));
            else if (roll < 97) client.Output(lines[random() % std::size(lines)]);
            else client.Output(fragments[random() % std::size(fragments)]);
        }
        // A client reports at most one failure, and after one it stays unusable.
        EXPECT_LE(failures, 1);
        if (failures) {
            EXPECT_FALSE(client.Usable());
        }
        totalFailures += failures;
    }
    // The rounds reach both ends: moves let through and engines given up.
    EXPECT_GT(totalMoves, 100);
    // Both totals must be reached, showing that the random mix drove clients down both paths.
    EXPECT_GT(totalFailures, 0);
}

} // namespace
