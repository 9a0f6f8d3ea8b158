// The command line: a file to open, help and version, and mistakes named in German.

#include "CommandLine.h"
#include "DataFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
// Each case pairs the arguments with the expected action, file and message. A help or version
// option wins over an unknown option or a second file, wherever it stands. After "--", every
// argument counts as a file name, even one that looks like an option.
TEST(CommandLine, ArgumentsAreReadAsTheHelpDescribesThem) {
    struct Case {
        QStringList arguments;
        TCommandLine::Kind action;
        QString file;
        QString message;
    } cases[] = {
        {{}, TCommandLine::Run, "", ""},
        {{"partie.pgn"}, TCommandLine::Run, "partie.pgn", ""},
        {{"--", "-seltsam.bwk"}, TCommandLine::Run, "-seltsam.bwk", ""},
        {{"--help"}, TCommandLine::Help, "", ""},
        {{"a.pgn", "-h"}, TCommandLine::Help, "", ""},
        {{"--bogus", "--help"}, TCommandLine::Help, "", ""},
        {{"--version"}, TCommandLine::Version, "", ""},
        {{"-v"}, TCommandLine::Version, "", ""},
        {{"--", "--help"}, TCommandLine::Run, "--help", ""},
        {{"--bogus"}, TCommandLine::Mistake, "", "unbekannte Option „--bogus“"},
        {{"a.pgn", "b.pgn"}, TCommandLine::Mistake, "", "es lässt sich nur eine Datei öffnen"},
    };
    for (const auto& c : cases) {
        const TCommandLine line = ParseCommandLine(c.arguments);
        // The joined arguments label each failing expectation, so a failure shows which case
        // broke.
        const std::string what = c.arguments.join(' ').toStdString();
        EXPECT_EQ(line.Action, c.action) << what;
        EXPECT_EQ(line.File, c.file) << what;
        EXPECT_EQ(line.Message, c.message) << what;
    }
}

// Checks only the first line of the help text, that the help mentions --version, and that the
// version text names the data folder found at run time.
TEST(CommandLine, HelpAndVersionSpeakGerman) {
    EXPECT_TRUE(HelpText().startsWith(QStringLiteral("Aufruf: brettwerk [DATEI]\n")));
    EXPECT_TRUE(HelpText().contains(QStringLiteral("--version")));
    EXPECT_TRUE(VersionText().contains(QStringLiteral("Zugclips und Klänge aus: ") + DataFolder()));
}

// With XDG_DATA_DIRS naming two folders a and b, the candidates must begin with the program folder
// itself, then share/brettwerk beside its parent, and must include a brettwerk folder under each
// of a and b.
TEST(DataFolder, TheBuildFolderThenThePrefixThenTheDesktopsDataFolders) {
    QTemporaryDir data;
    qputenv("XDG_DATA_DIRS",
            (data.path() + QStringLiteral("/a:") + data.path() + QStringLiteral("/b")).toUtf8());
    const QStringList folders = DataFolderCandidates(QStringLiteral("/opt/brettwerk/bin"));
    EXPECT_EQ(folders.mid(0, 2), (QStringList{"/opt/brettwerk/bin", "/opt/brettwerk/share/brettwerk"}));
    EXPECT_TRUE(folders.contains(data.path() + QStringLiteral("/a/brettwerk")));
    EXPECT_TRUE(folders.contains(data.path() + QStringLiteral("/b/brettwerk")));
    // The tests run beside the clips and sounds the build copies there.
    EXPECT_EQ(DataFolder(), QCoreApplication::applicationDirPath() + QLatin1Char('/'));
    // Unset so that later tests in the same process do not see the two temporary folders.
    qunsetenv("XDG_DATA_DIRS");
}
} // namespace
