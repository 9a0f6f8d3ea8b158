#pragma once
// What the program sets up before its first window: German texts for Qt's own buttons and
// dialogs, and the form's fonts mapped to installed ones of matching size.

#include <QFont>
#include <QPalette>

class QApplication;
class QWidget;

// Qt's German translation, the German locale and the font substitutes.
void PrepareApplication(QApplication& app);

// A font of the form's designs, sized as the points the form gives at 96 dots per inch.
QFont FormFont(const char* family, int points, bool bold = false);
QFont PixelFont(const char* family, int pixels, bool bold = false);

// The application's palette with every role set, so that a child of a coloured widget
// given it shows the system's colours instead of its parent's.
QPalette SystemPalette();

// Places a top-level window in the middle of the primary screen.
void CentreOnScreen(QWidget& window);

inline constexpr char SansSerif[] = "MS Sans Serif";
inline constexpr char Serif[] = "Times New Roman";
