#pragma once
// The command line: "brettwerk [DATEI]" with a game file to open, "--help" and "--version".
// Qt's own options (-platform, -style, …) are taken out by QApplication before this.

#include <QString>
#include <QStringList>

struct TCommandLine {
    enum Kind { Run, Help, Version, Mistake } Action = Run;
    QString File;    // the game file to open with Run, "" for none
    QString Message; // what is wrong with a Mistake, in German
};

// The arguments after the program's name.
TCommandLine ParseCommandLine(const QStringList& arguments);

QString HelpText();
// The version and the folder the clips and sounds are taken from.
QString VersionText();
