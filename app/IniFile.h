#pragma once
// INI text read and written as plain bytes: sections "[name]", lines "key=value", names
// compared without regard to case, the first section and the first key of a name counting.
// Lines the reader does not understand are kept as they are when values are written, and so
// is a UTF-8 byte-order mark at the start.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QPair>

#include <optional>

// The value of a key in a section, trimmed; nothing when the section or key is missing.
std::optional<QByteArray> IniReadString(const QByteArray& ini, QByteArrayView section, QByteArrayView key);

// A decimal integer with an optional sign and nothing else; nothing when the text is not one
// or does not fit into an int.
std::optional<int> ParseIniInteger(QByteArrayView text);

// The text with the given keys of a section set: a key already there gets its line
// replaced, a new key is added at the end of the section, a missing section is added at the
// end of the text. Everything else stays byte for byte.
QByteArray IniWriteStrings(const QByteArray& ini, QByteArrayView section,
                           const QList<QPair<QByteArray, QByteArray>>& values);
