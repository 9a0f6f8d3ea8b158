#pragma once
// A sound file is checked before the sound layer sees it: that layer reads files on a
// thread of its own, and a pipe, a device or a header that promises more than the file
// holds keeps that thread, and with it the end of the program, waiting for ever.

#include <QByteArray>
#include <QString>

// Sounds are a few seconds long; anything far larger is not one of ours.
inline constexpr qint64 MaxWaveFileSize = 16 * 1024 * 1024;

// Empty when the bytes are a whole RIFF/WAVE file with uncompressed PCM samples: a
// format chunk before a data chunk, every chunk inside the file and the file's length as
// the RIFF header states it. Otherwise, in German, what is wrong.
QString WaveBytesProblem(const QByteArray& bytes);

// The same for a file: it must be a regular file of at most MaxWaveFileSize bytes. It is
// opened without waiting (a named pipe is refused, never read) and read at most once.
QString WaveFileProblem(const QString& path);
