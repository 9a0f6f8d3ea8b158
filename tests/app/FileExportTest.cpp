// Files replaced whole, the move log as RTF read back by unrtf, and the log printed to a
// PDF read back by pdftotext.

#include "AtomicFile.h"
#include "FileChooser.h"
#include "FilesFixture.h"
#include "LogPrinting.h"
#include "ProgramStart.h"
#include "RegularFile.h"
#include "RtfWriter.h"
#include "../FileFaults.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QPrinter>
#include <QTest>
#include <QTreeView>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <map>

namespace {
const QStringList SampleLog = {
    QStringLiteral("Zug Nr. 1:"),
    QStringLiteral("Weiß zieht von E-2 nach E-4"),
    QStringLiteral("Gültiger Zug"),
    QString(),
    QStringLiteral("Gegenzug:"),
    QStringLiteral("Schwarz zieht von E-7 nach E-5"),
    QStringLiteral("---> Schach (schwarz)"),
    QString(),
    QStringLiteral("***Zugrücknahme***"),
    QStringLiteral("{Klammern} \\ und Zeichen jenseits: € ♔ 𝄞"),
};

// The second content is shorter than the first, so a file overwritten in place without truncation
// would keep a tail of the first; the entry list then shows that no temporary file is left beside
// the target.
TEST(AtomicFile, ReplacesTheFileWhole) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("spiel.bwk"));
    QString error;
    ASSERT_TRUE(WriteFileAtomically(path, "first, and rather long", &error)) << error.toStdString();
    ASSERT_TRUE(WriteFileAtomically(path, "second", &error)) << error.toStdString();
    EXPECT_EQ(ReadFile(path), "second");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("spiel.bwk")});
}

// Every file in the folder: what a failed write must leave as it was, temporary files included.
std::map<QString, QByteArray> FolderContent(const QString& folder) {
    // Maps each entry name to its bytes. Anything that is not a regular file (a folder, the pipe)
    // is recorded as "<?>" and so is compared by name only, and is never opened for reading.
    std::map<QString, QByteArray> content;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        content[name] = QFileInfo(dir.filePath(name)).isFile() ? ReadFile(dir.filePath(name)) : QByteArray("<?>");
    return content;
}

// Each case names a different reason the write cannot happen. Every message must begin with „path“
// in native separators and contain the case's own wording, and the folder must end exactly as it
// was before the loop.
TEST(AtomicFile, FailureNamesTheFileAndWhatReallyFailed) {
    QTemporaryDir dir;
    // A folder that is a regular file cannot hold anything, even for root.
    const QString notAFolder = dir.filePath(QStringLiteral("kein-ordner"));
    WriteFile(notAFolder, "old");
    const QString readOnly = dir.filePath(QStringLiteral("schreibgeschützt.bwk"));
    WriteFile(readOnly, "old");
    // Owner and group may only read, so the write is refused even though the folder itself is
    // writable.
    QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    const QString fifo = dir.filePath(QStringLiteral("pipe.bwk"));
    ASSERT_TRUE(MakeFifo(fifo));
    const auto native = [](const QString& path) { return QDir::toNativeSeparators(path); };
    struct Case {
        const char* why;
        QString path;
        QString says;
    } cases[] = {
        {"parent is a file", notAFolder + QStringLiteral("/spiel.bwk"),
         QStringLiteral("kann nicht angelegt werden: „%1“ ist kein Ordner.").arg(native(notAFolder))},
        {"parent missing", dir.filePath(QStringLiteral("fehlt/spiel.bwk")),
         QStringLiteral("kann nicht angelegt werden: der Ordner „%1“ fehlt.")
             .arg(native(dir.filePath(QStringLiteral("fehlt"))))},
        {"target is a folder", dir.path(), QStringLiteral("kann nicht angelegt werden: an ihrer Stelle steht ein Ordner.")},
        {"read-only file in a writable folder", readOnly, QStringLiteral("ist schreibgeschützt und wird nicht ersetzt.")},
        {"a named pipe in its place", fifo, QStringLiteral("an ihrer Stelle steht keine gewöhnliche Datei")},
    };
    // Taken after every case's setup, so any file the failed writes create, change or leave behind
    // shows up in the comparison at the end.
    const auto before = FolderContent(dir.path());
    for (const auto& c : cases) {
        QString error;
        EXPECT_FALSE(WriteFileAtomically(c.path, "new", &error)) << c.why;
        EXPECT_TRUE(error.startsWith(QStringLiteral("Die Datei „") + native(c.path) + QStringLiteral("“ ")))
            << c.why << ": " << error.toStdString();
        EXPECT_TRUE(error.contains(c.says)) << c.why << ": " << error.toStdString();
    }
    EXPECT_EQ(FolderContent(dir.path()), before);
}

TEST(AtomicFile, WriteProtectedFolderIsNamedAsSuch) {
    // Permission bits do not stop root, so the refusal this test expects could not happen.
    if (geteuid() == 0) GTEST_SKIP() << "root writes into any folder";
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("gesperrt"));
    ASSERT_TRUE(QDir().mkdir(folder));
    WriteFile(folder + QStringLiteral("/alt.bwk"), "old");
    // Read and enter, but no write: the folder can be listed, but no entry can be created, renamed
    // or removed in it. That covers both replacing alt.bwk and creating neu.bwk.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const struct {
        const char* name;
        const char* says;
    } cases[] = {
        {"alt.bwk", "kann nicht ersetzt werden: der Ordner"},
        {"neu.bwk", "kann nicht angelegt werden: der Ordner"},
    };
    for (const auto& c : cases) {
        QString error;
        EXPECT_FALSE(WriteFileAtomically(folder + QLatin1Char('/') + QString::fromUtf8(c.name), "new", &error));
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.says)) && error.contains(QStringLiteral("schreibgeschützt")))
            << error.toStdString();
    }
    EXPECT_EQ(ReadFile(folder + QStringLiteral("/alt.bwk")), "old");
    // Gives the write bit back so that QTemporaryDir can remove alt.bwk and the folder when it is
    // cleaned up.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// Writing through a symbolic link must leave the link a link, put the new bytes into its target,
// and keep the target's mode.
TEST(AtomicFile, KeepsLinksAndPermissions) {
    QTemporaryDir dir;
    const QString real = dir.filePath(QStringLiteral("echt.bwk"));
    const QString link = dir.filePath(QStringLiteral("verweis.bwk"));
    WriteFile(real, "old");
    // Not what a new file gets: only the owner writes, the group reads, others nothing.
    ASSERT_TRUE(QFile::setPermissions(real, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
    // Read back from the file system, so the comparison after the write uses the mode as it is
    // reported.
    const QFileDevice::Permissions mode = QFile::permissions(real);
    ASSERT_TRUE(QFile::link(real, link));
    QString error;
    ASSERT_TRUE(WriteFileAtomically(link, "new", &error)) << error.toStdString();
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(ReadFile(real), "new");
    EXPECT_EQ(QFile::permissions(real), mode);
}

// A full disk, as a file-size limit shows it without root: every write size and limit
// leaves the old file whole, no temporary file, and a message.
TEST(AtomicFile, FullDiskKeepsTheOldFileWhole) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("spiel.bwk"));
    const QByteArray old = "the old content, which must survive";
    const struct {
        qint64 size;
        rlim_t limit;
    } cases[] = {{257, 0}, {257, 100}, {257, 256}, {3 << 20, 64 << 10}};
    for (const auto& c : cases) {
        // Rewritten each round so every case starts from the same old content and folder state.
        WriteFile(path, old);
        const auto before = FolderContent(dir.path());
        // The size limit is set only in the child. Its result comes back as bytes: "written" on
        // success, otherwise the message, which the exact comparison below then rejects.
        const TChildOutcome child = RunWithFileSizeLimit(c.limit, [&] {
            QString error;
            return WriteFileAtomically(path, QByteArray(c.size, 'n'), &error) ? QByteArray("written")
                                                                               : error.toUtf8();
        });
        // The child must have finished normally; a killed or hung child fails here, before its
        // report is looked at.
        ASSERT_TRUE(child.Ok()) << c.limit;
        const QString error = QString::fromUtf8(child.Report);
        EXPECT_EQ(error, QStringLiteral("Die Datei „%1“ konnte nicht geschrieben werden: die Datei wäre größer, als das "
                                        "System erlaubt. Eine bisherige Datei dieses Namens bleibt unverändert.")
                             .arg(QDir::toNativeSeparators(path)))
            << c.limit;
        EXPECT_EQ(FolderContent(dir.path()), before) << c.limit;
    }
}

// Unlike the size limit, this fills a real file system, which is expected to give the "full"
// wording instead.
TEST(AtomicFile, FullFileSystemKeepsTheOldFileWhole) {
    QTemporaryDir dir;
    TFullFolder full(dir.filePath(QStringLiteral("voll")));
    // TFullFolder needs a file system of its own; without root nothing is mounted and the test
    // cannot run.
    if (!full.Mounted()) GTEST_SKIP() << "a file system of its own needs root";
    const QString path = full.FilePath("spiel.bwk");
    // Written before Fill so that an old file exists to be kept whole once no space is left.
    WriteFile(path, "old");
    ASSERT_TRUE(full.Fill());
    const auto before = FolderContent(dir.filePath(QStringLiteral("voll")));
    QString error;
    EXPECT_FALSE(WriteFileAtomically(path, QByteArray(257, 'n'), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("der Datenträger ist voll"))) << error.toStdString();
    EXPECT_EQ(FolderContent(dir.filePath(QStringLiteral("voll"))), before);
}

// Every kind of file the readers meet, read in a child with a deadline: a reader that
// blocks or reads on without end fails here instead of hanging the run.
TEST(RegularFile, ReadsOnlyRegularFilesUpToTheirCap) {
    QTemporaryDir dir;
    const auto path = [&](const char* name) { return dir.filePath(QString::fromUtf8(name)); };
    WriteFile(path("klein"), "0123456789");
    WriteFile(path("leer"), "");
    ASSERT_TRUE(MakeFifo(path("pipe")));
    ASSERT_TRUE(MakeZeroDevice(path("null")));
    ASSERT_TRUE(QFile::link(path("klein"), path("verweis")));
    ASSERT_TRUE(QDir().mkdir(path("ordner")));
    struct Case {
        const char* name;
        // With head false the whole file is read and a file larger than cap fails. With head true
        // at most cap bytes are returned: "klein" holds 10 bytes, so cap 9 gives TooLarge, head
        // cap 4 gives "0123", and head cap 20 gives all 10.
        bool head; // only the first cap bytes of a file of any size
        qint64 cap;
        TFileFault fault;
        QByteArray bytes;
    } cases[] = {
        {"klein", false, 10, TFileFault::None, "0123456789"},
        {"klein", false, 9, TFileFault::TooLarge, {}},
        {"klein", true, 4, TFileFault::None, "0123"},
        {"klein", true, 20, TFileFault::None, "0123456789"},
        {"leer", false, 10, TFileFault::None, ""},
        {"verweis", false, 10, TFileFault::None, "0123456789"},
        {"fehlt", false, 10, TFileFault::Missing, {}},
        {"klein/unter", false, 10, TFileFault::Missing, {}},
        {"ordner", false, 10, TFileFault::NotRegularFile, {}},
        {"pipe", false, 10, TFileFault::NotRegularFile, {}},
        {"pipe", true, 10, TFileFault::NotRegularFile, {}},
        {"null", false, 10, TFileFault::NotRegularFile, {}},
        {"null", true, 1 << 30, TFileFault::NotRegularFile, {}},
    };
    for (const auto& c : cases) {
        // Each read runs in a child with a 5000 ms deadline, so a read that blocks on the pipe or
        // runs on over the device fails this case instead of stopping the run.
        const TChildOutcome child = RunInChild(
            [&] {
                const TFileContent file =
                    c.head ? ReadRegularFileHead(path(c.name), c.cap) : ReadRegularFile(path(c.name), c.cap);
                // Fault number and bytes are joined with ':' so that one comparison checks both,
                // and an empty result still differs from a fault.
                return QByteArray::number(int(file.Fault)) + ':' + file.Bytes;
            },
            5000);
        ASSERT_TRUE(child.Ok()) << c.name << ": blocked or crashed";
        EXPECT_EQ(child.Report, QByteArray::number(int(c.fault)) + ':' + c.bytes) << c.name << " cap " << c.cap;
    }
}

TEST(RegularFile, UnreadableFileIsNamedAsSuch) {
    if (geteuid() == 0) GTEST_SKIP() << "root reads any file";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("geheim"));
    WriteFile(path, "x");
    // The owner may write but not read, so the open fails for lack of access while the file itself
    // exists.
    QFile::setPermissions(path, QFileDevice::WriteOwner);
    EXPECT_EQ(ReadRegularFile(path, 10).Fault, TFileFault::NoAccess);
}

TEST(RtfWriter, UnrtfReadsBackEveryLineInFontAndColours) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("protokoll.txt"));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(8);
    // Green text on a background of 39, 39, 39, which unrtf writes as #272727 (39 is 0x27).
    const QByteArray rtf = RtfDocument(SampleLog, TRtfStyle{font, QColor(0, 255, 0), QColor(39, 39, 39)});
    // Plain 7-bit text: every other character is escaped.
    for (const char c : rtf) ASSERT_TRUE(c > 0 && c < 0x7f) << int(c);
    WriteFile(path, rtf);

    const QString html =
        QString::fromUtf8(RunTool(QStringLiteral("unrtf"), {QStringLiteral("--html"), path}));
    EXPECT_TRUE(html.contains(QStringLiteral("face=\"DejaVu Sans\""))) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("color=\"#00ff00\""))) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("background:#272727"))) << html.toStdString();
    QStringList expected = SampleLog;
    // unrtf's lines end with one more empty line after the last paragraph.
    expected.append(QString()); // every paragraph ends with a break
    EXPECT_EQ(UnrtfLines(path), expected);
}

TEST(RtfWriter, EmptyLogIsAValidDocument) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("leer.txt"));
    WriteFile(path, RtfDocument({}, TRtfStyle{}));
    // Even with no lines the output is a document unrtf parses, and it reads back as a single
    // empty line.
    EXPECT_EQ(UnrtfLines(path), QStringList{QString()});
}

TEST(LogPrinting, PdftotextReadsBackEveryLineInOrder) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("protokoll.pdf"));
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        QString error;
        EXPECT_TRUE(PrintLines(SampleLog, QFont(QStringLiteral("DejaVu Sans"), 8), printer,
                               QStringLiteral("Protokoll"), &error))
            << error.toStdString();
    }
    QStringList lines = SampleLog;
    lines.removeLast(); // glyphs beyond the font are pdftotext's guess
    ExpectLinesInOrder(lines, PdfLines(path));
    const QString info = QString::fromUtf8(RunTool(QStringLiteral("pdfinfo"), {path}));
    // The job name passed to PrintLines must reach the PDF's title, which pdfinfo prints as
    // "Title:" followed by spaces.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Title: +Protokoll\n"))))
        << info.toStdString();
}

// The window's log font is sized in pixels; on paper it keeps its size in points, and a
// long log runs over several pages, each within its margins.
TEST(LogPrinting, LongLogIsPrintedAtTheLogsSizeOnSeveralPages) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lang.pdf"));
    // 60 moves of four lines each make 240 lines, which at 8 points must fill at least three
    // pages.
    QStringList lines;
    for (int move = 1; move <= 60; ++move)
        lines << QStringLiteral("Zug Nr. %1:").arg(move) << QStringLiteral("Weiß zieht von E-2 nach E-4")
              << QStringLiteral("Gültiger Zug") << QString();
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        QString error;
        // FormFont gives the window's own log font, so the size in points on paper is checked
        // against the font the log actually uses.
        ASSERT_TRUE(PrintLines(lines, FormFont(SansSerif, 8), printer, QStringLiteral("Protokoll"), &error))
            << error.toStdString();
    }
    const TPdfLayout layout = PdfLayout(path);
    EXPECT_GE(layout.Pages.size(), 3u);
    ExpectReadablePages(layout);
    ExpectLinesInOrder(lines, PdfLines(path));
}

TEST(LogPrinting, FullDiskKeepsTheOldPdfAndSaysSo) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("protokoll.pdf"));
    WriteFile(path, "%PDF alt");
    // 1000 bytes is too little for the PDF, so printing fails in the child, and the error message
    // comes back as its report.
    const TChildOutcome child = RunWithFileSizeLimit(1000, [&] {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        QString error;
        return PrintLines(SampleLog, QFont(QStringLiteral("DejaVu Sans"), 8), printer, QStringLiteral("Protokoll"),
                          &error)
                   ? QByteArray("printed")
                   : error.toUtf8();
    });
    ASSERT_TRUE(child.Ok());
    const QString error = QString::fromUtf8(child.Report);
    // The print failure comes first, then an empty line, then the same file message as for
    // WriteFileAtomically.
    EXPECT_TRUE(error.startsWith(QStringLiteral("Das Protokoll konnte nicht gedruckt werden.\n\nDie Datei „") +
                                 QDir::toNativeSeparators(path) + QStringLiteral("“ konnte nicht geschrieben werden")))
        << error.toStdString();
    EXPECT_EQ(ReadFile(path), "%PDF alt");
    // Hidden entries are listed too, so a left-over temporary file would show up here next to the
    // old PDF.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("protokoll.pdf")});
}

// Under LANG=C Qt's file model writes "12/15/26 10:52 AM" and "257 bytes"; the program's
// choosers write sizes and dates the German way.
TEST(FileChooser, DatesAndSizesFollowTheProgramsLocale) {
    // When the system locale is already German, the German and the system formats cannot be told
    // apart.
    if (QLocale::system().language() == QLocale::German) GTEST_SKIP() << "the process already speaks German";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("partie.bwk"));
    WriteFile(path, QByteArray(257, 'x'));
    const QDateTime modified = QFileInfo(path).lastModified();
    QFileDialog dialog;
    // A filter written as "description|pattern" must come out as Qt's "description (pattern)".
    PrepareFileChooser(dialog, QFileDialog::AcceptOpen, QStringLiteral("Spielstände|*.bwk"), QStringLiteral("bwk"));
    EXPECT_EQ(dialog.nameFilters(), QStringList{QStringLiteral("Spielstände (*.bwk)")});
    dialog.setDirectory(dir.path());
    dialog.setViewMode(QFileDialog::Detail);
    dialog.show();
    auto* view = dialog.findChild<QTreeView*>();
    ASSERT_TRUE(view);
    QAbstractItemModel* model = view->model();
    QModelIndex file;
    // The file model fills its rows asynchronously, so the row for partie.bwk is polled for up to
    // 10 seconds.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const QModelIndex root = view->rootIndex();
            for (int row = 0; row < model->rowCount(root); ++row)
                if (model->index(row, 0, root).data().toString() == QStringLiteral("partie.bwk"))
                    file = model->index(row, 0, root);
            return file.isValid();
        },
        10000));
    const QLocale german(QLocale::German, QLocale::Germany);
    // Columns 1 and 3 of Qt's file model are size and date modified. The size is 257 bytes in
    // German form, with one decimal and the traditional units.
    EXPECT_EQ(file.siblingAtColumn(1).data().toString(), german.formattedDataSize(257, 1, QLocale::DataSizeTraditionalFormat));
    EXPECT_EQ(file.siblingAtColumn(3).data().toString(), german.toString(modified, QLocale::ShortFormat));
    // Also requires the date to differ from the system's own short format, so the check above
    // cannot pass merely because the two formats agree.
    EXPECT_NE(file.siblingAtColumn(3).data().toString(), QLocale::system().toString(modified, QLocale::ShortFormat));
    dialog.close();
}
} // namespace
