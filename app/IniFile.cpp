/*
 * Works on INI bytes line by line without building a model. SplitLines records each line's byte
 * offsets, FindSection finds the body of the first section of a name, and the reader and writer
 * scan that body with KeyValue. The writer copies the input line by line, swapping in the lines of
 * keys it sets and inserting new keys after the section's last non-blank line, so line breaks and
 * unknown lines survive.
 */
#include "IniFile.h"

#include <vector>

namespace {

// Offsets into the byte array the line was split from; Text is only valid for that same array.
struct IniLine {
    qsizetype Start = 0;
    qsizetype End = 0;  // before the line break
    qsizetype Next = 0; // after the line break
    QByteArrayView Text(const QByteArray& ini) const {
        return QByteArrayView(ini).sliced(Start, End - Start);
    }
};

// A UTF-8 byte-order mark, as editors on other systems write it, is not part of the first line.
qsizetype TextStart(const QByteArray& ini) {
    return ini.startsWith("\xEF\xBB\xBF") ? 3 : 0;
}

std::vector<IniLine> SplitLines(const QByteArray& ini) {
    std::vector<IniLine> lines;
    qsizetype start = TextStart(ini);
    // Example: the bytes a, CR, LF, b give one line with Start 0, End 1, Next 3 and one with Start
    // 3, End and Next 4; a final line break adds no empty line.
    while (start < ini.size()) {
        qsizetype lf = ini.indexOf('\n', start);
        IniLine line;
        line.Start = start;
        if (lf < 0) {
            line.End = line.Next = ini.size();
        } else {
            // The lf > start test keeps an empty first line from reading the byte before the text.
            line.End = (lf > start && ini[lf - 1] == '\r') ? lf - 1 : lf;
            line.Next = lf + 1;
        }
        lines.push_back(line);
        start = line.Next;
    }
    return lines;
}

bool SameName(QByteArrayView a, QByteArrayView b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The name of a section header line, or nothing for other lines.
std::optional<QByteArrayView> SectionName(QByteArrayView line) {
    // Example: "[ Name ] x" gives Name; text after the bracket is ignored and "[]" gives an empty
    // name.
    line = line.trimmed();
    if (!line.startsWith('[')) return std::nullopt;
    const qsizetype close = line.indexOf(']');
    if (close < 0) return std::nullopt;
    return line.sliced(1, close - 1).trimmed();
}

// Key and value of a "key=value" line; comments and other lines give nothing.
std::optional<QPair<QByteArrayView, QByteArrayView>> KeyValue(QByteArrayView line) {
    const QByteArrayView trimmed = line.trimmed();
    if (trimmed.startsWith(';') || trimmed.startsWith('#')) return std::nullopt;
    // The comment test uses the trimmed line, the search for '=' the full one; a line "=x" gives
    // an empty key.
    const qsizetype eq = line.indexOf('=');
    if (eq < 0) return std::nullopt;
    return qMakePair(line.first(eq).trimmed(), line.sliced(eq + 1).trimmed());
}

// Line indices [first, last) of the body of the first section of that name.
std::optional<QPair<size_t, size_t>> FindSection(const QByteArray& ini, const std::vector<IniLine>& lines,
                                                 QByteArrayView section) {
    // Later sections of the same name are never looked at; a body ends at the next header line or
    // at the end of the text.
    for (size_t i = 0; i < lines.size(); ++i) {
        const auto name = SectionName(lines[i].Text(ini));
        if (!name || !SameName(*name, section)) continue;
        size_t end = i + 1;
        while (end < lines.size() && !SectionName(lines[end].Text(ini))) ++end;
        return qMakePair(i + 1, end);
    }
    return std::nullopt;
}

} // namespace

std::optional<QByteArray> IniReadString(const QByteArray& ini, QByteArrayView section, QByteArrayView key) {
    const std::vector<IniLine> lines = SplitLines(ini);
    const auto body = FindSection(ini, lines, section);
    if (!body) return std::nullopt;
    for (size_t i = body->first; i < body->second; ++i) {
        const auto kv = KeyValue(lines[i].Text(ini));
        // The first matching key wins; the view points into ini, so the value is copied out.
        if (kv && SameName(kv->first, key)) return kv->second.toByteArray();
    }
    return std::nullopt;
}

std::optional<int> ParseIniInteger(QByteArrayView text) {
    text = text.trimmed();
    if (text.isEmpty()) return std::nullopt;
    qsizetype i = 0;
    const bool negative = text[0] == '-';
    if (text[0] == '-' || text[0] == '+') ++i;
    if (i == text.size()) return std::nullopt;
    long long value = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        // Checked after every digit so a long digit string cannot overflow; 2147483648 is let
        // through here for -2147483648, and the check below rejects it when there is no sign.
        if (value > 2147483648LL) return std::nullopt;
    }
    if (negative) value = -value;
    if (value > 2147483647LL) return std::nullopt;
    return int(value);
}

QByteArray IniWriteStrings(const QByteArray& ini, QByteArrayView section,
                           const QList<QPair<QByteArray, QByteArray>>& values) {
    const QByteArray newline = ini.contains("\r\n") ? QByteArray("\r\n") : QByteArray("\n");
    const std::vector<IniLine> lines = SplitLines(ini);
    const auto body = FindSection(ini, lines, section);

    if (!body) {
        QByteArray out = ini;
        // A header added to text without a final line break gets one first; empty or BOM-only text
        // gets the header directly.
        if (out.size() > TextStart(ini) && !out.endsWith('\n')) out += newline;
        out += '[' + section.toByteArray() + ']' + newline;
        for (const auto& [key, value] : values) out += key + '=' + value + newline;
        return out;
    }

    // Each line of the section that holds one of the keys first gets its new text.
    std::vector<QByteArray> replacement(lines.size());
    std::vector<bool> replaced(lines.size(), false);
    QByteArray appended;
    for (const auto& [key, value] : values) {
        bool found = false;
        for (size_t i = body->first; i < body->second && !found; ++i) {
            const auto kv = KeyValue(lines[i].Text(ini));
            if (!kv || !SameName(kv->first, key)) continue;
            // The line is rebuilt with the key as the caller spells it; its original line break is
            // copied after it.
            replacement[i] = key + '=' + value;
            replaced[i] = true;
            found = true;
        }
        if (!found) appended += key + '=' + value + newline;
    }

    // New keys go behind the section's last line that is not blank.
    size_t insertAfter = body->first - 1;
    for (size_t i = body->first; i < body->second; ++i)
        if (!lines[i].Text(ini).trimmed().isEmpty()) insertAfter = i;

    // The BOM is copied first because SplitLines starts behind it.
    QByteArray out = ini.first(TextStart(ini));
    out.reserve(ini.size() + appended.size() + 64);
    for (size_t i = 0; i < lines.size(); ++i) {
        const IniLine& line = lines[i];
        if (replaced[i]) {
            out += replacement[i];
            out += QByteArrayView(ini).sliced(line.End, line.Next - line.End);
        } else {
            out += QByteArrayView(ini).sliced(line.Start, line.Next - line.Start);
        }
        if (i == insertAfter && !appended.isEmpty()) {
            if (line.Next == line.End) out += newline; // the last line had no line break
            out += appended;
        }
    }
    return out;
}
