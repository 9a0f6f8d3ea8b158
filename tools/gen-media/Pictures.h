#pragma once
// The window's pictures: the logo with the program's name, the monitor on whose screen
// the move log sits, and the about box's board in the start position.

#include <QImage>
#include <QString>

// 246 × 64, transparent: "Brettwerk" in gold; the bottom rows stay clear for the version
// line the window writes just under it. A null image when the font is missing. `density`
// draws the same picture with that many pixels to each, for dense screens.
QImage DrawLogo(QString* error, int density = 1);

// 284 × 313, transparent around the monitor. Its screen is a dark glass of the log's own
// grey around the log's place (x 32..256, y 48..216), and the light top bezel leaves
// room for the log's title at 112,20.
QImage DrawMonitor(int density = 1);
inline constexpr int MonitorLogLeft = 32, MonitorLogTop = 48, MonitorLogWidth = 225, MonitorLogHeight = 169;

// 250 × 250: the game window's board in the start position, drawn by the board widget;
// `density` 2 draws it as a screen of twice the density shows it.
QImage DrawAboutBoard(int density = 1);
