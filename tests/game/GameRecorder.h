#pragma once
// A game that writes down, in order, every event it raises and every redraw it asks for,
// so tests can compare them with the expected sequence.

#include "ChessGame.h"

#include <string>
#include <vector>

class RecordingGame : public TChessGame {
public:
    std::vector<std::string> Events;   // "LegalMove e2e4", "Capture h5f7 p", "Paint", ...
    std::vector<std::string> Redraws;  // "Square e2", "Piece e4 P", "Lines", "Animate e2e4", "Full"

    RecordingGame() {
        auto mv = [](Square a, Square b) { return SquareName(a) + SquareName(b); };
        OnLegalMove = [this, mv](TChessGame*, Square a, Square b) { Events.push_back("LegalMove " + mv(a, b)); };
        OnCapture = [this, mv](TChessGame*, Square a, Square b, char c) {
            Events.push_back("Capture " + mv(a, b) + " " + c);
        };
        OnPromotion = [this, mv](TChessGame*, Square a, Square b, char& piece) {
            Events.push_back("Promotion " + mv(a, b) + " " + piece);
            if (PromoteTo) piece = PromoteTo;
        };
        OnCastle = [this, mv](TChessGame*, Square a, Square b) {
            Events.push_back("Castle " + mv(a, b) + " rook on f1:" + SquareLetter(F1) + " d8:" + SquareLetter(D8));
        };
        OnCheck = [this, mv](TChessGame*, Square a, Square b) { Events.push_back("Check " + mv(a, b)); };
        OnMate = [this, mv](TChessGame*, Square a, Square b) { Events.push_back("Mate " + mv(a, b)); };
        OnStaleMate = [this, mv](TChessGame*, Square a, Square b) { Events.push_back("StaleMate " + mv(a, b)); };
        OnNoMatingMaterial = [this](TChessGame*) { Events.push_back("NoMatingMaterial"); };
        OnThreefoldPosition = [this](TChessGame*) { Events.push_back("ThreefoldPosition"); };
        OnDraw = [this](TChessGame*) { Events.push_back("Draw"); };
        OnPaint = [this](TChessGame*) { Events.push_back("Paint"); };
    }

    // A letter the promotion handler leaves in NewPiece; 0 leaves it alone.
    char PromoteTo = 0;
    int StopCalls = 0, StartCalls = 0;

    void Clear() { Events.clear(), Redraws.clear(); }

    // Plays "e2e4 e7e5 ..." and fails the test at the first refused move.
    bool Play(const std::string& moves) {
        std::size_t i = 0;
        while (i + 4 <= moves.size()) {
            if (moves[i] == ' ') {
                ++i;
                continue;
            }
            if (!PerformMove(SquareFromName(moves.substr(i, 2)), SquareFromName(moves.substr(i + 2, 2))))
                return false;
            i += 4;
        }
        return true;
    }

    void StopThinking() override { ++StopCalls; }
    void StartThinking() override { ++StartCalls; }

    using TChessGame::FDragSquare;
    using TChessGame::FDropSquare;

protected:
    void Paint() override { Redraws.push_back("Full"); }
    void PaintSquare(Square s) override { Redraws.push_back("Square " + SquareName(s)); }
    void DrawPiece(Square s, char c) override { Redraws.push_back("Piece " + SquareName(s) + " " + c); }
    void DrawBoardLines() override { Redraws.push_back("Lines"); }
    void AnimateMove(Square a, Square b, int) override { Redraws.push_back("Animate " + SquareName(a) + SquareName(b)); }
};

inline std::string Joined(const std::vector<std::string>& v) {
    std::string s;
    for (const auto& e : v) s += (s.empty() ? "" : ", ") + e;
    return s;
}
