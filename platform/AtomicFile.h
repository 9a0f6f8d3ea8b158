#pragma once
// Replacing a file whole or not at all: the data goes into a temporary file beside the
// target, which is renamed over it only once every byte is written and on the disk. A
// failing disk or folder leaves the old file as it was and no half-written file behind.

#include <QByteArray>
#include <QString>

// False, with a German message naming the file and what really failed in *error: a
// missing or write-protected folder, a write-protected file, something other than a file
// in its place, a full disk.
bool WriteFileAtomically(const QString& path, const QByteArray& data, QString* error);
