/*
 * Finds the data folder by testing each candidate folder, in order, for all four clip and sound
 * files. The first folder that holds them all is used; if none does, the executable's folder is
 * used.
 */
#include "DataFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
// The files whose presence marks a folder as the program's data folder.
const char* const DataFiles[] = {"weiss.avi", "schwarz.avi", "Fertig.wav", "Invalid.wav"};
} // namespace

QStringList DataFolderCandidates(const QString& executableFolder) {
    QStringList folders{executableFolder,
                        QDir::cleanPath(executableFolder + QStringLiteral("/../share/brettwerk"))};
    for (const QString& data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        folders << QDir::cleanPath(data + QStringLiteral("/brettwerk"));
    // removeDuplicates keeps the first occurrence, so the order of preference stays the same.
    folders.removeDuplicates();
    return folders;
}

QString DataFolder() {
    const QString executable = QCoreApplication::applicationDirPath();
    for (const QString& folder : DataFolderCandidates(executable)) {
        bool complete = true;
        for (const char* file : DataFiles)
            complete = complete && QFileInfo(folder + QLatin1Char('/') + QLatin1String(file)).isFile();
        if (complete) return folder + QLatin1Char('/');
    }
    return executable + QLatin1Char('/');
}
