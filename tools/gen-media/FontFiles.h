#pragma once
// The font files the media generator draws text and symbols from. They are read
// directly, so no other installed font can stand in for them.

#include <QString>

inline const QString KingFontFile = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
inline const QString LogoFontFile = QStringLiteral("/usr/share/fonts/truetype/freefont/FreeSerifBold.ttf");
