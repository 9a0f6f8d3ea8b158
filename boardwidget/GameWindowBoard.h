#pragma once
// The board as the game window sets it up: squares of 35 in a border of 20 (320 × 320),
// coordinates west and north in bold white Times New Roman, grid lines, wood and stone
// textures, the 40-pixel pieces.

class TChessBrd;

void SetUpGameWindowBoard(TChessBrd& board);
