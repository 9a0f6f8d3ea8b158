#include "RtfWriter.h"

#include <QFontInfo>

#include <cmath>

namespace {
// Text as RTF: the three special characters escaped, control characters dropped.
void AppendEscaped(QByteArray& out, const QString& text) {
    for (const char32_t c : text.toUcs4()) {
        if (c == '\\' || c == '{' || c == '}') {
            out += '\\';
            out += char(c);
        } else if (c == '\t') {
            out += "\\tab ";
        } else if (c < 0x20 || c == 0x7f) {
            continue;
        } else if (c < 0x80) {
            out += char(c);
        } else if (c >= 0xa0 && c <= 0xff) {
            // Latin-1 and Windows-1252 agree on this range.
            out += QByteArray("\\'") + QByteArray::number(uint(c), 16).rightJustified(2, '0');
        } else {
            // \uN takes a signed 16-bit number; beyond the first plane the two halves of the
            // UTF-16 pair each get their own. The '?' is what a reader without Unicode shows.
            const QString units = QString::fromUcs4(&c, 1);
            for (const QChar unit : units) out += "\\u" + QByteArray::number(qint16(unit.unicode())) + '?';
        }
    }
}

QByteArray ColourEntry(const QColor& c) {
    return "\\red" + QByteArray::number(c.red()) + "\\green" + QByteArray::number(c.green()) + "\\blue" +
           QByteArray::number(c.blue()) + ';';
}

// Half-points, as \fs counts them; a font given in pixels is measured.
int HalfPoints(const QFont& font) {
    const qreal points = font.pointSizeF() > 0 ? font.pointSizeF() : QFontInfo(font).pointSizeF();
    return std::max(2, int(std::lround(points * 2)));
}
} // namespace

QByteArray RtfDocument(const QStringList& paragraphs, const TRtfStyle& style) {
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl{\\f0\\fnil\\fcharset0 ";
    AppendEscaped(out, style.Font.family());
    out += ";}}\n{\\colortbl;" + ColourEntry(style.Text) + ColourEntry(style.Background) + "}\n";

    // Colour 1 is the text, colour 2 the background behind it (\cb for older readers,
    // \highlight for word processors).
    QByteArray format =
        "\\pard\\plain\\f0\\fs" + QByteArray::number(HalfPoints(style.Font)) + "\\cf1\\cb2\\highlight2";
    if (style.Font.bold()) format += "\\b";
    if (style.Font.italic()) format += "\\i";
    format += ' ';
    for (const QString& line : paragraphs) {
        out += format;
        AppendEscaped(out, line);
        out += "\\par\n";
    }
    out += "}\n";
    return out;
}
