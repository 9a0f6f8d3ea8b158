#pragma once
// Replacing a file whole or not at all: the data goes into a temporary file beside the
// target, which is renamed over it only once everything is written. A failing disk or
// folder leaves the old file as it was and no half-written file behind.

#include <QByteArray>
#include <QString>

// False, with a German message naming the file and what failed in *error.
bool WriteFileAtomically(const QString& path, const QByteArray& data, QString* error);
