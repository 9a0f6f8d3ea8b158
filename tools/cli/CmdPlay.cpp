// brettwerk-cli play FEN|startpos MOVE... [--back N]: plays moves through the board and
// prints the events each one raises.

#include "CliCommand.h"

#include "CliArguments.h"
#include "ChessGame.h"
#include "Fen.h"

#include <iostream>

namespace {
bool LooksLikeMove(const std::string& s) {
    return (s.size() == 4 || s.size() == 5) && SquareFromName(s.substr(0, 2)) != None &&
           SquareFromName(s.substr(2, 2)) != None;
}

void ListenToEverything(TChessGame& game, std::vector<std::string>& events, char& promoteTo) {
    auto note = [&events](const char* name) { events.push_back(name); };
    game.OnLegalMove = [note](TChessGame*, Square, Square) { note("LegalMove"); };
    game.OnCapture = [note](TChessGame*, Square, Square, char) { note("Capture"); };
    game.OnPromotion = [note, &promoteTo](TChessGame*, Square, Square, char& piece) {
        note("Promotion");
        if (promoteTo) piece = promoteTo;
    };
    game.OnCastle = [note](TChessGame*, Square, Square) { note("Castle"); };
    game.OnCheck = [note](TChessGame*, Square, Square) { note("Check"); };
    game.OnMate = [note](TChessGame*, Square, Square) { note("Mate"); };
    game.OnStaleMate = [note](TChessGame*, Square, Square) { note("StaleMate"); };
    game.OnNoMatingMaterial = [note](TChessGame*) { note("NoMatingMaterial"); };
    game.OnThreefoldPosition = [note](TChessGame*) { note("ThreefoldPosition"); };
    game.OnDraw = [note](TChessGame*) { note("Draw"); };
    game.OnPaint = [note](TChessGame*) { note("Paint"); };
}

int Run(const std::vector<std::string>& args) {
    std::size_t i = 0;
    std::string fen;
    if (!args.empty() && args[0] == "startpos") {
        fen = std::string(StartFen);
        i = 1;
    } else {
        while (i < args.size() && !LooksLikeMove(args[i]) && args[i] != "--back") ++i;
        fen = JoinArguments(args, 0, i);
    }
    TChessGame game;
    game.SetAnimateMoves(false);
    std::string error;
    if (!game.SetFen(fen, &error)) {
        std::cerr << (fen.empty() ? "Keine Stellung angegeben (FEN oder startpos)" : error) << "\n";
        return 2;
    }
    std::vector<std::string> events;
    char promoteTo = 0;
    ListenToEverything(game, events, promoteTo);

    int status = 0;
    for (; i < args.size() && args[i] != "--back"; ++i) {
        const std::string& m = args[i];
        if (!LooksLikeMove(m)) {
            std::cerr << "Kein Zug: '" << m << "'\n";
            return 2;
        }
        events.clear();
        promoteTo = m.size() == 5 ? m[4] : 0;
        if (!game.PerformMove(SquareFromName(m.substr(0, 2)), SquareFromName(m.substr(2, 2)))) {
            std::cout << m << ": illegal\n";
            status = 1;
            while (i < args.size() && args[i] != "--back") ++i;
            break;
        }
        std::cout << m << ":";
        for (const auto& e : events) std::cout << " " << e;
        std::cout << "\n";
    }
    std::cout << game.Fen() << "\n";

    if (i < args.size() && args[i] == "--back") {
        const auto back = i + 1 < args.size() ? ParseIntArgument(args[i + 1], 0, 1 << 20) : std::nullopt;
        if (!back) {
            std::cerr << "--back braucht eine Anzahl von Halbzügen\n";
            return 2;
        }
        for (int n = 0; n < *back && game.TakeBack(); ++n) {
        }
        std::cout << game.Fen() << "\n";
    }
    return status;
}

CliCommand command("play", "FEN|startpos MOVE... [--back N]    plays moves and prints the events each raises",
                   Run);
} // namespace
