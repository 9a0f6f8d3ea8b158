/*
 * Turns the program's arguments into one action: help, version, a run with at most one file, or a
 * mistake with a German message. HelpText and VersionText give the text that the help and version
 * actions print.
 */
#include "CommandLine.h"

#include "DataFolder.h"

#include <QDir>
#include <QFileInfo>

TCommandLine ParseCommandLine(const QStringList& arguments) {
    // A "--" ends the options, and anything after it is taken as a file name, even if it starts
    // with '-'. indexOf gives -1 when there is no "--", and then every argument counts as an
    // option.
    const qsizetype end = arguments.indexOf(QStringLiteral("--"));
    const QStringList options = end < 0 ? arguments : arguments.mid(0, end);
    // Asking for help or the version wins over anything else on the line.
    if (options.contains(QStringLiteral("--help")) || options.contains(QStringLiteral("-h")))
        return {TCommandLine::Help, {}, {}};
    // Help is tested first, so "-v -h" gives Help.
    if (options.contains(QStringLiteral("--version")) || options.contains(QStringLiteral("-v")))
        return {TCommandLine::Version, {}, {}};
    TCommandLine line;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        // Only the first "--" is skipped. A later "--" is taken as the file name: with "-- --",
        // File becomes "--".
        if (i == end) continue;
        // A lone "-" is not an option, so it becomes the file name.
        if ((end < 0 || i < end) && argument.startsWith(QLatin1Char('-')) && argument != QStringLiteral("-"))
            return {TCommandLine::Mistake, {}, QStringLiteral("unbekannte Option „%1“").arg(argument)};
        // A second name is refused, so "a.pgn b.bwk" gives a Mistake and not the last name.
        if (!line.File.isEmpty())
            return {TCommandLine::Mistake, {}, QStringLiteral("es lässt sich nur eine Datei öffnen")};
        line.File = argument;
    }
    return line;
}

QString HelpText() {
    return QStringLiteral("Aufruf: brettwerk [DATEI]\n"
                          "Schach gegen den Computer.\n"
                          "\n"
                          "DATEI öffnet eine Partie (*.pgn) oder einen Spielstand (*.bwk), geprüft wie\n"
                          "beim Laden über das Menü.\n"
                          "\n"
                          "  -h, --help     diese Hilfe zeigen und beenden\n"
                          "  -v, --version  Version und Datenordner zeigen und beenden\n");
}

QString VersionText() {
    return QStringLiteral("Brettwerk %1\nZugclips und Klänge aus: %2\n")
        .arg(QStringLiteral(BRETTWERK_VERSION), QDir::toNativeSeparators(DataFolder()));
}
