#include "MessageText.h"

#include <cstdio>

namespace {
// The length of the valid UTF-8 sequence at the start of text, 0 when it is none (a stray
// continuation byte, a cut sequence, an overlong form, a surrogate, beyond U+10FFFF).
std::size_t ValidSequenceLength(std::string_view text) {
    const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char b = byte(0);
    if (b < 0x80) return 1;
    std::size_t n = 0;
    char32_t c = 0;
    if (b >= 0xC2 && b <= 0xDF)
        n = 2, c = b & 0x1F;
    else if (b >= 0xE0 && b <= 0xEF)
        n = 3, c = b & 0x0F;
    else if (b >= 0xF0 && b <= 0xF4)
        n = 4, c = b & 0x07;
    else
        return 0;
    if (text.size() < n) return 0;
    for (std::size_t i = 1; i < n; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        c = (c << 6) | (byte(i) & 0x3F);
    }
    if ((n == 3 && c < 0x800) || (n == 4 && (c < 0x10000 || c > 0x10FFFF)) || (c >= 0xD800 && c <= 0xDFFF))
        return 0;
    // The C1 controls U+0080..U+009F are as unprintable as the C0 ones.
    if (c >= 0x80 && c <= 0x9F) return 0;
    return n;
}
} // namespace

std::string ShownToken(std::string_view token) {
    std::string shown;
    int characters = 0;
    std::size_t i = 0;
    while (i < token.size()) {
        if (characters == MaxShownCharacters) {
            shown += "…";
            break;
        }
        const std::size_t n = ValidSequenceLength(token.substr(i));
        const unsigned char b = static_cast<unsigned char>(token[i]);
        if (n == 0 || b < 0x20 || b == 0x7F) {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", b);
            shown += escaped;
            ++i;
        } else {
            shown.append(token.substr(i, n));
            i += n;
        }
        ++characters;
    }
    return shown;
}

std::string_view FirstCharacter(std::string_view text) {
    if (text.empty()) return text;
    const std::size_t n = ValidSequenceLength(text);
    return text.substr(0, n == 0 ? 1 : n);
}

std::string QuotedToken(std::string_view token) {
    std::string quoted(1, '\'');
    quoted += ShownToken(token);
    quoted += '\'';
    return quoted;
}
