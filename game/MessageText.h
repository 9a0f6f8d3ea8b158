#pragma once
// Outside input quoted in a message: a token from the command line, a FEN or a UCI line
// may hold anything, and a message must stay one readable line.

#include <string>
#include <string_view>

// The token as it may stand in a message: valid UTF-8 stays; control bytes, NUL, DEL and
// bytes that are no valid UTF-8 become \xNN; after MaxShownCharacters characters the rest
// is cut off and "…" marks the cut.
std::string ShownToken(std::string_view token);

inline constexpr int MaxShownCharacters = 40;

// ShownToken in single quotes: 'e2e9'.
std::string QuotedToken(std::string_view token);

// The bytes of the one character the text starts with: a single byte where the text holds
// no valid UTF-8.
std::string_view FirstCharacter(std::string_view text);
