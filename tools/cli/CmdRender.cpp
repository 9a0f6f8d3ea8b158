// brettwerk-cli render FEN OUT.png [--set 1|2|3|16|32|64|80] [--white-on-top] [--size SQUARE]:
// the game window's board showing a position, drawn by the real widget offscreen and
// saved as a PNG, so the board can be looked at without starting the program.

#include "CliArguments.h"
#include "CliCommand.h"

#include "ChessBrd.h"
#include "GameWindowBoard.h"
#include "MessageText.h"

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>

#include <iostream>
#include <map>
#include <optional>
#include <string>

namespace {
// Maps each value accepted after --set to the piece set the board draws; any value not listed
// makes Parse fail.
const std::map<std::string, StandardSet> PieceSets = {
    {"1", Size40},  {"2", SizeOrnel40}, {"3", SizeKesto36}, {"16", Size16},
    {"32", Size32}, {"64", Size64},     {"80", Size80},
};

// Parsed command line; the initial values are what the render uses when --set or --size is left
// out.
struct RenderOptions {
    std::string Fen;
    std::string Out;
    StandardSet Set = Size40;
    bool WhiteOnTop = false;
    int SquareSize = 35;
};

constexpr const char* Usage = "FEN OUT.png [--set 1|2|3|16|32|64|80] [--white-on-top] [--size SQUARE]";

std::optional<int> ParseSize(const std::string& text) { return ParseIntArgument(text, 8, 200); }

// The FEN may come as one argument or as its six fields; the last plain argument is the
// output file.
std::optional<RenderOptions> Parse(const std::vector<std::string>& args, std::string& error) {
    RenderOptions o;
    std::vector<std::string> plain;
    // Options may stand anywhere among the plain arguments, so the FEN's fields and the output
    // file are collected in order and split only after the loop.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--white-on-top") {
            o.WhiteOnTop = true;
        } else if (a == "--set" || a == "--size") {
            if (i + 1 >= args.size()) {
                error = a + " braucht einen Wert";
                return std::nullopt;
            }
            // The pre-increment consumes the value, so it is never seen again as a plain argument
            // or an option.
            const std::string& v = args[++i];
            if (a == "--set") {
                const auto it = PieceSets.find(v);
                if (it == PieceSets.end()) {
                    error = "unbekannter Figurensatz " + QuotedToken(v);
                    return std::nullopt;
                }
                o.Set = it->second;
            } else {
                const auto size = ParseSize(v);
                if (!size) {
                    error = "die Feldgröße muss eine Zahl von 8 bis 200 sein";
                    return std::nullopt;
                }
                o.SquareSize = *size;
            }
        } else if (a.rfind("--", 0) == 0) {
            error = "unbekannte Option " + QuotedToken(a);
            return std::nullopt;
        } else {
            plain.push_back(a);
        }
    }
    const auto fen = FenArgument(plain, 1, error);
    if (!fen) return std::nullopt;
    o.Out = plain.back();
    o.Fen = *fen;
    return o;
}

int Run(const std::vector<std::string>& args) {
    std::string error;
    const auto options = Parse(args, error);
    if (!options) return UsageError("render", error);
    // An existing QT_QPA_PLATFORM is left alone, so a caller can still choose another platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt wants a private runtime folder and complains without one.
    QTemporaryDir runtimeDir;
    // runtimeDir is declared before app, so the folder outlives the QApplication that uses it.
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") && runtimeDir.isValid())
        qputenv("XDG_RUNTIME_DIR", runtimeDir.path().toLocal8Bit());
    // QApplication keeps references to argc and argv, so both must live as long as app does; argv
    // ends with a null pointer as C expects.
    int argc = 1;
    char name[] = "brettwerk-cli";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);

    TChessBrd board;
    SetUpGameWindowBoard(board);
    board.SetStandardSize(options->Set);
    board.SetWhiteOnTop(options->WhiteOnTop);
    // Eight squares plus a border on each side: with the default 35 that is 280 plus twice the
    // board's border.
    const int edge = 8 * options->SquareSize + 2 * board.SizeOfBorder();
    board.SetSizeOfSquare(options->SquareSize);
    board.resize(edge, edge);
    // A bad position exits with 2 and a failed write with 1, so callers can tell the two apart.
    if (!board.SetFen(options->Fen, &error)) {
        std::cerr << "render: " << error << "\n";
        return 2;
    }
    board.Paint();
    if (!board.Canvas().Image().save(QString::fromStdString(options->Out), "PNG")) {
        std::cerr << "render: kann nicht schreiben: " << QuotedToken(options->Out) << "\n";
        return 1;
    }
    return 0;
}

CliCommand command("render", std::string(Usage) + "  the game window's board as a PNG", Run);
} // namespace
