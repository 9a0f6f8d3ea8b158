#pragma once
// Reading a file the user or the system put in our way, without ever blocking or reading
// without end: only a regular file is opened for reading (a named pipe, a device or a
// folder is refused before a byte is read), its size is checked before reading, and no
// more than the caller's cap is read even should the file grow meanwhile.

#include <QByteArray>
#include <QString>

enum class TFileFault {
    None,
    Missing,        // no such file, or a folder on the way is missing
    NotRegularFile, // a folder, named pipe, device or socket
    NoAccess,       // no permission to read it
    TooLarge,       // larger than the cap
    ReadFailed,     // an input/output error while reading
};

struct TFileContent {
    QByteArray Bytes;
    TFileFault Fault = TFileFault::None;
    qint64 Size = 0; // the file's size when it was opened
    bool Ok() const { return Fault == TFileFault::None; }
};

// The whole file; one larger than maxSize bytes is refused unread (TooLarge).
TFileContent ReadRegularFile(const QString& path, qint64 maxSize);

// Only the first count bytes (fewer when the file is shorter); the file may be of any size.
TFileContent ReadRegularFileHead(const QString& path, qint64 count);

// The fault as the end of a German sentence about the file, e.g. "ist keine gewöhnliche
// Datei (sondern ein Ordner, eine benannte Pipe oder ein Gerät)".
QString FileFaultText(TFileFault fault);
