// Games of Brettwerk's UCI engine (brettwerk-cli uci) against another UCI engine, refereed by
// the board's own rules. Prints each result, the score and every illegal move either side sent.
//
//   engine_match [--games N] [--movetime MS] [--skill LEVEL] [--rival PATH]

#include "ChessGame.h"
#include "Fen.h"
#include "UciBenchEngine.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

// Openings to vary the games; each is played once with either colour.
const char* const Openings[] = {
    "",
    "e2e4 e7e5 g1f3 b8c6",
    "d2d4 d7d5 c2c4 e7e6",
    "e2e4 c7c5 g1f3 d7d6",
    "d2d4 g8f6 c2c4 g7g6",
    "c2c4 e7e5 b1c3 g8f6",
};

// One game's result from Brettwerk's side: 1 for a win, 0.5 for a draw or the move limit, 0 for a
// loss; at most one of the two illegal-move counts is 1, since the first bad move ends the game.
struct Outcome {
    double BrettwerkPoints = 0;
    int Plies = 0;
    std::string Reason;
    int IllegalBrettwerk = 0;
    int IllegalRival = 0;
};

// Sets up the start position, plays the opening's moves, then lets the two engines alternate, each
// given the whole game so far as a move list from the start position.
Outcome Play(UciBenchEngine& brettwerk, UciBenchEngine& rival, bool brettwerkWhite, const std::string& opening,
             int movetime, int maxPlies) {
    Outcome o;
    TChessGame board;
    board.SetFen(StartFen);
    // The promotion callback reads this by reference; apply sets it before PerformMove, so the
    // board gets the piece letter the engine sent, or 'q' for a four-letter move.
    char promotion = 'q';
    bool mate = false, draw = false;
    board.OnPromotion = [&](TChessGame*, Square, Square, char& piece) { piece = promotion; };
    // The loop below stops on these flags, which the board's callbacks raise.
    board.OnMate = [&](TChessGame*, Square, Square) { mate = true; };
    board.OnDraw = [&](TChessGame*) { draw = true; };

    std::string moves;
    // Takes only four- or five-letter coordinate moves: "e7e8n" gives e7, e8 and promotion 'n'. A
    // refused move leaves moves and Plies unchanged and returns false.
    auto apply = [&](const std::string& move) {
        const Square from = SquareFromName(move.substr(0, 2));
        const Square to = move.size() >= 4 ? SquareFromName(move.substr(2, 2)) : None;
        if (move.size() < 4 || move.size() > 5 || !board.IsLegalMove(from, to)) return false;
        promotion = move.size() == 5 ? move[4] : 'q';
        if (!board.PerformMove(from, to)) return false;
        // Each move gets a leading space, so "position startpos moves" + moves reads as one
        // command.
        moves += " " + move;
        ++o.Plies;
        return true;
    };
    // Splits the opening at spaces; an empty opening ends the loop at once, leaving the start
    // position. Opening moves count toward Plies and so toward maxPlies.
    for (std::size_t i = 0; opening[i];) {
        const std::size_t end = opening.find(' ', i);
        apply(opening.substr(i, end == std::string::npos ? std::string::npos : end - i));
        if (end == std::string::npos) break;
        i = end + 1;
    }

    for (auto* e : {&brettwerk, &rival}) e->Send("ucinewgame");
    while (!mate && !draw && o.Plies < maxPlies) {
        // It is Brettwerk's turn when the colour to move matches its colour.
        const bool brettwerkToMove = board.WhiteToMove() == brettwerkWhite;
        UciBenchEngine& engine = brettwerkToMove ? brettwerk : rival;
        engine.Send("position startpos" + (moves.empty() ? std::string() : " moves" + moves));
        engine.Send("go movetime " + std::to_string(movetime));
        // Waits movetime * 20 + 5000 ms, 7000 ms at the default 100; on timeout ReadUntil returns
        // "", which makes move empty and apply refuse it.
        const std::string best = engine.ReadUntil("bestmove", nullptr, movetime * 20 + 5000);
        // "bestmove e2e4 ponder e7e5" gives "e2e4"; with no later space, find returns npos and the
        // rest of the line is taken.
        const std::string move = best.size() > 9 ? best.substr(9, best.find(' ', 9) - 9) : "";
        if (!apply(move)) {
            // An illegal or missing move loses the game.
            (brettwerkToMove ? o.IllegalBrettwerk : o.IllegalRival)++;
            o.BrettwerkPoints = brettwerkToMove ? 0 : 1;
            o.Reason = "illegal move '" + move + "' by " + (brettwerkToMove ? "Brettwerk" : "the rival");
            return o;
        }
    }
    if (mate) {
        // The side that just moved gave mate.
        const bool brettwerkMoved = board.WhiteToMove() != brettwerkWhite;
        o.BrettwerkPoints = brettwerkMoved ? 1 : 0;
        o.Reason = "mate";
    } else {
        o.BrettwerkPoints = 0.5;
        o.Reason = draw ? "draw" : "move limit";
    }
    return o;
}

} // namespace

int main(int argc, char** argv) {
    int games = 4, movetime = 100, skill = 0, maxPlies = 300;
    // The rival defaults to a stockfish found by Find; --rival replaces it.
    std::string rivalPath = UciBenchEngine::Find("stockfish");
    // Options come in key-value pairs; a lone trailing argument is ignored, an unknown key ends
    // with status 2, and atoi turns a non-number into 0.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i], value = argv[i + 1];
        if (key == "--games") games = std::atoi(value.c_str());
        else if (key == "--movetime") movetime = std::atoi(value.c_str());
        else if (key == "--skill") skill = std::atoi(value.c_str());
        else if (key == "--rival") rivalPath = value;
        else {
            std::fprintf(stderr, "usage: engine_match [--games N] [--movetime MS] [--skill LEVEL] [--rival PATH]\n");
            return 2;
        }
    }
    // No rival is not counted as a failure: the run ends with status 0.
    if (rivalPath.empty()) {
        std::printf("rival: missing (install the Debian package stockfish, or pass --rival PATH)\n");
        return 0;
    }
    UciBenchEngine brettwerk(BRETTWERK_CLI, "uci");
    UciBenchEngine rival(rivalPath);
    if (!brettwerk.Ready() || !rival.Ready()) {
        // Names the rival only when Brettwerk started; when both failed, Brettwerk is named.
        std::printf("could not start %s\n", brettwerk.Ready() ? rivalPath.c_str() : BRETTWERK_CLI);
        return 1;
    }
    rival.Send("setoption name Threads value 1");
    rival.Send("setoption name Skill Level value " + std::to_string(skill));
    std::printf("Brettwerk against %s (skill %d), %d ms a move\n", rival.Name().c_str(), skill, movetime);

    double points = 0;
    int illegalBrettwerk = 0, illegalRival = 0;
    const int openingCount = int(sizeof Openings / sizeof Openings[0]);
    for (int g = 0; g < games; ++g) {
        // Colours alternate each game and the opening advances every two, so games 1 and 2 play
        // the same opening with Brettwerk white, then black; the list repeats after 12 games.
        const bool brettwerkWhite = g % 2 == 0;
        const std::string opening = Openings[(g / 2) % openingCount];
        const Outcome o = Play(brettwerk, rival, brettwerkWhite, opening, movetime, maxPlies);
        points += o.BrettwerkPoints;
        illegalBrettwerk += o.IllegalBrettwerk;
        illegalRival += o.IllegalRival;
        std::printf("game %2d: Brettwerk %s, %s, %d plies: Brettwerk %s\n", g + 1, brettwerkWhite ? "white" : "black",
                    o.Reason.c_str(), o.Plies,
                    o.BrettwerkPoints == 1 ? "wins" : o.BrettwerkPoints == 0 ? "loses" : "draws");
        // Flushed so each result shows as soon as its game ends, also when the output is piped.
        std::fflush(stdout);
    }
    std::printf("Brettwerk scored %.1f of %d; illegal moves: Brettwerk %d, rival %d\n", points, games,
                illegalBrettwerk, illegalRival);
    // The status is 1 only for an illegal move by Brettwerk; losses and the rival's illegal moves
    // leave it 0.
    return illegalBrettwerk == 0 ? 0 : 1;
}
