#pragma once
// Where the program finds its clips and sounds: beside the executable in the build folder,
// in share/brettwerk of the prefix it was installed into, or in the data folders of the
// desktop (XDG_DATA_DIRS).

#include <QString>
#include <QStringList>

// The folders looked at, in order, for an executable in the given folder.
QStringList DataFolderCandidates(const QString& executableFolder);

// The first candidate that holds the clips and sounds, with a trailing '/'; the
// executable's folder when none does, so that the messages about missing files name it.
QString DataFolder();
