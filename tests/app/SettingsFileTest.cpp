// The settings file: which values count, odd files giving the defaults, and saving that
// keeps the rest of the file and never leaves half a file.

#include "../FileFaults.h"
#include "Settings.h"
#include "WindowFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// Checks how settings text becomes seven codes and how the settings file is found, read and
// rewritten. ParseSettings takes a value only when it is one of its key's listed codes, key by
// key, and otherwise keeps that key's default. LoadSettingsFile falls back to all defaults for a
// missing, foreign, oversized or unreadable file. SaveSettingsFile rewrites just the seven keys
// inside the one [Settings] section, keeps every other line, the line endings and a byte order
// mark, and on failure keeps the old file and returns false with a message naming the path. Child
// processes with deadlines or file-size limits turn a block or a full disk into a checked outcome.
TSettingCodes Codes(int power, int depth, int pos, int set, int anims, int sounds, int pause) {
    return {power, depth, pos, set, anims, sounds, pause};
}

// ASSERT_TRUE here ends only this helper on failure, not the calling test, which goes on and fails
// on its own checks; QFile's write-only mode truncates, so the bytes replace any earlier content.
void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A file that cannot be opened reads as an empty array, so a missing file and an empty one compare
// alike.
QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(SettingsFile, OnlyListedValuesCount) {
    const TSettingCodes defaults = Codes(3, 1, 2, 1, 1, 1, 3);
    EXPECT_EQ(DefaultSettingCodes(), defaults);
    // Each case is read key by key: Power=9, Depth=0 and pause=5 fall outside their lists and
    // leave all seven at the defaults, while pause=1 alone changes just the last code from 3 to 1.
    // In the ninth case only Pos= 1 counts, so spaces around a number are dropped but 4.0 and 2a
    // are refused; keys under another header or before any header are ignored, and a leading byte
    // order mark and CRLF endings still parse.
    const std::pair<const char*, TSettingCodes> cases[] = {
        {"[Settings]\nPower=6\nDepth=6\nPos=1\nSet=3\nanims=2\nsounds=2\npause=4\n",
         Codes(6, 6, 1, 3, 2, 2, 4)},
        {"[Settings]\nPower=1\nDepth=1\nPos=2\nSet=1\nanims=1\nsounds=1\npause=1\n",
         Codes(1, 1, 2, 1, 1, 1, 1)},
        {"[Settings]\nPower=9\n", defaults},
        {"[Settings]\nDepth=0\n", defaults},
        {"[Settings]\npause=5\n", defaults},
        {"[Settings]\npause=1\n", Codes(3, 1, 2, 1, 1, 1, 1)},
        {"[Settings]\nanims=2\n", Codes(3, 1, 2, 1, 2, 1, 3)},
        {"[Settings]\nPower=-4\nDepth=7\nPos=3\nSet=0\nanims=\nsounds=x\npause=99999999999\n", defaults},
        {"[Settings]\nPower=4.0\nDepth=2a\nPos= 1 \n", Codes(3, 1, 1, 1, 1, 1, 3)},
        {"[Other]\nPower=4\n", defaults},
        {"Power=4\n", defaults},
        {"", defaults},
        {"\xEF\xBB\xBF[Settings]\r\nPower=5\r\npause=1\r\n", Codes(5, 1, 2, 1, 1, 1, 1)},
    };
    for (const auto& [ini, expected] : cases) EXPECT_EQ(ParseSettings(ini), expected) << ini;
}

TEST(SettingsFile, OddFilesGiveTheDefaults) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Brettwerk.ini"));
    EXPECT_EQ(LoadSettingsFile(path), DefaultSettingCodes()) << "missing";

    // A folder of the file's name must not be read as settings; it is removed again so that
    // WriteFile below can make a real file there.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Brettwerk.ini")));
    EXPECT_EQ(LoadSettingsFile(path), DefaultSettingCodes()) << "a folder in its place";
    ASSERT_TRUE(QDir(dir.path()).rmdir(QStringLiteral("Brettwerk.ini")));

    QByteArray noise;
    // 64 KiB of bytes, each the top eight bits of the index times a constant in wrapping 32-bit
    // unsigned arithmetic, so the content is repeatable yet not settings text.
    for (int i = 0; i < 65536; ++i) noise.append(char((i * 2654435761u) >> 24));
    WriteFile(path, noise);
    EXPECT_EQ(LoadSettingsFile(path), DefaultSettingCodes()) << "binary noise";

    // A good file at the same path is read first, proving the path itself works before its
    // permissions are taken away.
    WriteFile(path, "[Settings]\nPower=5\n");
    EXPECT_EQ(LoadSettingsFile(path), Codes(5, 1, 2, 1, 1, 1, 3));
    // Root reads files regardless of permission bits, so the unreadable case only means something
    // for other users; an empty permission set clears every bit.
    if (geteuid() != 0) {
        QFile::setPermissions(path, QFileDevice::Permissions());
        EXPECT_EQ(LoadSettingsFile(path), DefaultSettingCodes()) << "unreadable";
    }
}

TEST(SettingsFile, SavingKeepsTheRestAndReplacesTheFileWhole) {
    QTemporaryDir dir;
    // Two folder levels below the temporary folder, neither yet present, so the save must create
    // both.
    const QString folder = dir.filePath(QStringLiteral("new/config"));
    const QString path = folder + QStringLiteral("/Brettwerk.ini");
    QString error;
    // A folder that does not exist yet is made.
    ASSERT_TRUE(SaveSettingsFile(path, Codes(4, 2, 1, 3, 2, 2, 1), &error)) << error.toStdString();
    EXPECT_EQ(LoadSettingsFile(path), Codes(4, 2, 1, 3, 2, 2, 1));
    // A fresh file holds just the section and the seven keys in field order with LF endings.
    EXPECT_EQ(ReadFile(path),
              QByteArray("[Settings]\nPower=4\nDepth=2\nPos=1\nSet=3\nanims=2\nsounds=2\npause=1\n"));

    // Power is rewritten where it stands, the comment, the [Window] section and the unknown key
    // Mine stay, and the six missing keys follow the section's last line, all with the file's CRLF
    // endings.
    WriteFile(path, "; kept\r\n[Window]\r\nLeft=3\r\n[Settings]\r\nPower=6\r\nMine=yes\r\n");
    ASSERT_TRUE(SaveSettingsFile(path, DefaultSettingCodes(), &error));
    EXPECT_EQ(ReadFile(path),
              QByteArray("; kept\r\n[Window]\r\nLeft=3\r\n[Settings]\r\nPower=3\r\nMine=yes\r\n"
                         "Depth=1\r\nPos=2\r\nSet=1\r\nanims=1\r\nsounds=1\r\npause=3\r\n"));
    // Written beside and renamed: nothing else is left in the folder.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("Brettwerk.ini")});
}

TEST(SettingsFile, AFailedSaveSaysWhatAndWhereAndChangesNothing) {
    QTemporaryDir dir;
    QString error;

    // A folder in the file's place.
    const QString folderInPlace = dir.filePath(QStringLiteral("Brettwerk.ini"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Brettwerk.ini")));
    // The message must both say the settings were not saved and contain the exact path.
    EXPECT_FALSE(SaveSettingsFile(folderInPlace, DefaultSettingCodes(), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("nicht gespeichert"))) << error.toStdString();
    EXPECT_TRUE(error.contains(folderInPlace)) << error.toStdString();
    EXPECT_TRUE(QFileInfo(folderInPlace).isDir());

    // A file in the place of the folder.
    WriteFile(dir.filePath(QStringLiteral("blocker")), "x");
    const QString blocked = dir.filePath(QStringLiteral("blocker/Brettwerk.ini"));
    error.clear();
    EXPECT_FALSE(SaveSettingsFile(blocked, DefaultSettingCodes(), &error));
    EXPECT_TRUE(error.contains(blocked)) << error.toStdString();
    EXPECT_EQ(ReadFile(dir.filePath(QStringLiteral("blocker"))), QByteArray("x"));

    if (geteuid() != 0) {
        // A folder without write permission: the old file stays as it was.
        const QString locked = dir.filePath(QStringLiteral("locked"));
        ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("locked")));
        const QString path = locked + QStringLiteral("/Brettwerk.ini");
        WriteFile(path, "[Settings]\nPower=6\n");
        // Read and search but no write on the folder: the file itself stays writable, yet the save
        // must fail because nothing new can be made beside it, and Power=6 stays.
        QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        error.clear();
        EXPECT_FALSE(SaveSettingsFile(path, DefaultSettingCodes(), &error));
        EXPECT_TRUE(error.contains(path)) << error.toStdString();
        EXPECT_EQ(ReadFile(path), QByteArray("[Settings]\nPower=6\n"));
        // Write permission is given back so that QTemporaryDir can delete the folder's contents at
        // the end.
        QFile::setPermissions(locked,
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
}

TEST(SettingsFile, LivesInTheConfigurationFolder) {
    const QByteArray old = qgetenv("XDG_CONFIG_HOME");
    // With XDG_CONFIG_HOME set, the file sits directly in that folder; the folder is not created
    // here, so the path is expected whether or not it exists.
    qputenv("XDG_CONFIG_HOME", "/tmp/brettwerk-config-test");
    EXPECT_EQ(SettingsFilePath(), QStringLiteral("/tmp/brettwerk-config-test/Brettwerk.ini"));
    qunsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(SettingsFilePath(), QDir::homePath() + QStringLiteral("/.config/Brettwerk.ini"));
    qputenv("XDG_CONFIG_HOME", old);
}

TEST(SettingsFile, SavingKeepsAByteOrderMarkAndTheOneSection) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Brettwerk.ini"));
    WriteFile(path, "\xEF\xBB\xBF[Settings]\r\nPower=5\r\n");
    QString error;
    ASSERT_TRUE(SaveSettingsFile(path, Codes(6, 2, 1, 3, 2, 2, 1), &error)) << error.toStdString();
    // The mark stays first, Power changes in place and the other six keys are appended inside the
    // same section with CRLF, with no second [Settings] header.
    EXPECT_EQ(ReadFile(path), QByteArray("\xEF\xBB\xBF[Settings]\r\nPower=6\r\nDepth=2\r\nPos=1\r\nSet=3\r\n"
                                         "anims=2\r\nsounds=2\r\npause=1\r\n"));
    EXPECT_EQ(LoadSettingsFile(path), Codes(6, 2, 1, 3, 2, 2, 1));
}

// A file far larger than seven keys need is not read: the defaults count, and saving
// leaves it alone with a message.
TEST(SettingsFile, AFileOverOneMebibyteIsLeftAlone) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Brettwerk.ini"));
    // MarkCheck=1 makes LoadDisplaySwitches report its second switch on, which shows whether the
    // display switches were read at all.
    const QByteArray start = "\xEF\xBB\xBF[Settings]\nPower=5\nMarkCheck=1\n";
    // Padding with newlines brings the file to exactly MaxSettingsFileSize bytes, the largest size
    // still read.
    const QByteArray fits = start + QByteArray(MaxSettingsFileSize - start.size(), '\n');
    WriteFile(path, fits);
    EXPECT_EQ(LoadSettingsFile(path), Codes(5, 1, 2, 1, 1, 1, 3)) << "exactly the cap";
    EXPECT_EQ(LoadDisplaySwitches(path), (TDisplaySwitches{false, true, false})) << "exactly the cap";

    // One byte past the cap: both loaders give defaults and saving refuses without touching the
    // file.
    const QByteArray tooLarge = fits + '\n';
    WriteFile(path, tooLarge);
    EXPECT_EQ(LoadSettingsFile(path), DefaultSettingCodes());
    EXPECT_EQ(LoadDisplaySwitches(path), TDisplaySwitches{});
    QString error;
    EXPECT_FALSE(SaveSettingsFile(path, Codes(6, 2, 1, 3, 2, 2, 1), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("größer als 1 MiB"))) << error.toStdString();
    EXPECT_EQ(ReadFile(path), tooLarge);
}

// A named pipe or a device in the settings file's place: the defaults at once, and saving
// refuses to replace it, in a child with a deadline so that a block fails the test.
TEST(SettingsFile, PipesAndDevicesGiveTheDefaultsWithoutBlocking) {
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("pipe.ini"));
    const QString device = dir.filePath(QStringLiteral("null.ini"));
    ASSERT_TRUE(MakeFifo(fifo));
    ASSERT_TRUE(MakeZeroDevice(device));
    // The FIFO has no writer, so a plain open for reading would wait; the device gives endless
    // zero bytes.
    for (const QString& path : {fifo, device}) {
        // The child builds one report from all three calls; 5000 is its deadline, and a timeout or
        // crash shows as a child that is not Ok.
        const TChildOutcome child = RunInChild(
            [&] {
                QString error;
                const bool saved = SaveSettingsFile(path, Codes(6, 2, 1, 3, 2, 2, 1), &error);
                return QByteArray(LoadSettingsFile(path) == DefaultSettingCodes() ? "defaults" : "read") +
                       (LoadDisplaySwitches(path) == TDisplaySwitches{} ? " off" : " on") +
                       (saved ? " saved" : " refused");
            },
            5000);
        ASSERT_TRUE(child.Ok()) << path.toStdString() << ": blocked or crashed";
        EXPECT_EQ(child.Report, "defaults off refused") << path.toStdString();
    }
    // The device path is a link to /dev/zero, confirming that the second case was a real character
    // device.
    EXPECT_EQ(QFileInfo(device).symLinkTarget(), QStringLiteral("/dev/zero"));
}

TEST(SettingsFile, FullFileSystemKeepsTheOldFile) {
    QTemporaryDir dir;
    TFullFolder full(dir.filePath(QStringLiteral("voll")));
    if (!full.Mounted()) GTEST_SKIP() << "a file system of its own needs root";
    const QString path = full.FilePath("Brettwerk.ini");
    WriteFile(path, "[Settings]\nPower=6\n");
    // The old file is written before filling, so only the new content lacks room.
    ASSERT_TRUE(full.Fill());
    QString error;
    EXPECT_FALSE(SaveSettingsFile(path, Codes(1, 2, 1, 3, 2, 2, 1), &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("Die Einstellungen konnten nicht gespeichert werden.")))
        << error.toStdString();
    // The message starts with the common headline and then names a full disk as the cause.
    EXPECT_TRUE(error.contains(QStringLiteral("der Datenträger ist voll"))) << error.toStdString();
    EXPECT_EQ(ReadFile(path), QByteArray("[Settings]\nPower=6\n"));
}

// Saving the settings from the menu on a full disk, shown by a file-size limit in a child:
// the old file stays whole and the window says so.
TEST_F(WindowTest, SettingsSavedOnAFullDiskKeepTheOldFile) {
    // The file has a comment line, which any rewrite would have to keep.
    TForm1& form = Start("[Settings]\nPower=6\n; mine\n");
    const QString path = SettingsFilePath();
    // The limit of 16 is smaller than the rewritten file, as the expected message shows, so the
    // write fails in the child as on a full disk.
    const TChildOutcome child = RunWithFileSizeLimit(16, [&] {
        // The menu handler is called directly; its error box lands in the fake dialogs, whose
        // texts the child sends back joined by newlines.
        form.EinstellungenfrdasnchsteMalsichern1Click();
        return Dialogs.Errors.join(QLatin1Char('\n')).toUtf8();
    });
    ASSERT_TRUE(child.Ok());
    // The path appears with native separators inside German quotation marks.
    EXPECT_EQ(QString::fromUtf8(child.Report),
              QStringLiteral(
                  "Die Einstellungen konnten nicht gespeichert werden.\n\nDie Datei „%1“ konnte nicht "
                  "geschrieben werden: die Datei wäre größer, als das System erlaubt. Eine bisherige Datei "
                  "dieses Namens bleibt unverändert.")
                  .arg(QDir::toNativeSeparators(path)));
    // The parent sees the old three lines unchanged and no temporary file beside them.
    EXPECT_EQ(ReadFile(path), QByteArray("[Settings]\nPower=6\n; mine\n"));
    EXPECT_EQ(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("Brettwerk.ini")});
}

// A further key given with its last field true is written only where the file already has it:
// absent, nothing is added; present, its value is replaced in place, even by an empty value as for
// Opponent. With the field false, as for Elo=2, the key is appended after the section's last line.
TEST(SettingsFile, FurtherKeysAtTheirDefaultAreWrittenOnlyWhereTheFileHasThem) {
    const struct {
        const char* Ini;
        TExtraSetting Setting;
        const char* Expected;
    } cases[] = {
        {"[Settings]\nPower=3\n", {"Elo", "6", true}, "[Settings]\nPower=3\n"},
        {"[Settings]\nPower=3\n", {"Elo", "2", false}, "[Settings]\nPower=3\nElo=2\n"},
        {"[Settings]\nElo=2\nPower=3\n", {"Elo", "6", true}, "[Settings]\nElo=6\nPower=3\n"},
        {"[Settings]\nOpponent=/usr/games/x\n", {"Opponent", "", true}, "[Settings]\nOpponent=\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StoreExtraSettings(c.Ini, {c.Setting}), QByteArray(c.Expected)) << c.Ini;
}

} // namespace
