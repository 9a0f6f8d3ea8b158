// "Protokoll &speichern", "Protokoll &drucken" and copying from the log, in the window.

#include "FilesFixture.h"
#include "../FileFaults.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QTest>
#include <QTextEdit>

namespace {
class LogExportTest : public FilesTest {
protected:
    // A short game with a check and a take-back: every kind of log line, umlauts included.
    TForm1& StartWithLog() {
        TForm1& form = StartWindow();
        // After f7-f6 the diagonal h5-g6-f7-e8 is open, so Qd1-h5 gives check and the log gets the
        // check line that is checked for just below.
        Play({{E2, E4}, {F7, F6}, {D1, H5}});
        // Taking back the queen move adds the take-back line, so the log holds moves, a check and
        // a take-back before any export.
        form.Zugzurcknehmen1Click();
        // EXPECT is used here rather than ASSERT because gtest's fatal assertions only compile in
        // functions returning void, and this helper returns the form.
        EXPECT_TRUE(form.LogLines().contains(QStringLiteral("---> Schach (schwarz)")));
        EXPECT_TRUE(form.LogLines().contains(QStringLiteral("***Zugrücknahme***")));
        return form;
    }
};

TEST_F(LogExportTest, SavedLogReadsBackLineByLineInTheLogsColours) {
    TForm1& form = StartWithLog();
    // FileAnswer is the path the fake save dialog hands back when the handler asks for a file
    // name.
    Files.FileAnswer = Path("partie.txt");
    form.Zgeprotokollieren1Click();
    // The fake records each dialog as its kind followed by the filter, so this proves exactly one
    // save dialog was opened, with the text-file filter.
    EXPECT_EQ(Files.FileDialogs, QStringList{QStringLiteral("save Spielprotokolle|*.txt txt")});
    EXPECT_TRUE(ReadFile(Files.FileAnswer).startsWith("{\\rtf1"));
    QStringList expected = form.LogLines();
    // The unrtf read-back has one more, empty, entry after the last log line, so an empty string
    // is appended before comparing.
    expected.append(QString());
    EXPECT_EQ(UnrtfLines(Files.FileAnswer), expected);
    // unrtf's HTML output keeps the colours, which the plain-text read-back loses, so the lime
    // text and dark grey background are checked there.
    const QByteArray html = RunTool(QStringLiteral("unrtf"), {QStringLiteral("--html"), Files.FileAnswer});
    EXPECT_TRUE(html.contains("color=\"#00ff00\"")) << "lime text";
    EXPECT_TRUE(html.contains("background:#272727")) << "on the log's dark grey";
    EXPECT_TRUE(Files.Errors.isEmpty());
}

TEST_F(LogExportTest, EmptyLogStillWritesAFileAndCancelWritesNone) {
    TForm1& form = StartWindow();
    Files.FileAnswer = Path("leer.txt");
    form.Zgeprotokollieren1Click();
    // With no log lines the file still exists and reads back as a single empty line.
    EXPECT_EQ(UnrtfLines(Files.FileAnswer), QStringList{QString()});

    // An empty FileAnswer makes the fake dialog answer as if cancelled.
    Files.FileAnswer.clear();
    form.Zgeprotokollieren1Click();
    // Only the first file is in the folder, so the cancelled second click created nothing.
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("leer.txt")});
}

TEST_F(LogExportTest, UnwritableLogFileIsReportedAndChangesNothing) {
    TForm1& form = StartWithLog();
    Files.FileAnswer = UnwritablePath("partie.txt");
    // The window state is taken before the click so that a failed write can be shown to leave the
    // window as it was.
    const TWindowState before = State();
    form.Zgeprotokollieren1Click();
    EXPECT_EQ(State(), before);
    ExpectOneErrorNaming(Files.FileAnswer);
}

TEST_F(LogExportTest, PrintingAnEmptyLogShowsNoDialog) {
    TForm1& form = StartWindow();
    // The print dialog would be accepted, so the missing dialog and PDF come from the empty log
    // alone.
    Files.PrintAnswer = true;
    Files.PdfPath = Path("leer.pdf");
    form.Protokolldrucken1Click();
    EXPECT_EQ(Files.PrintDialogs, 0);
    EXPECT_FALSE(QFile::exists(Files.PdfPath));
}

TEST_F(LogExportTest, PrintedLogReadsBackInOrderUnderItsName) {
    TForm1& form = StartWithLog();
    Files.PdfPath = Path("protokoll.pdf");
    // PrintAnswer still holds its starting value here, which the fake takes as a cancelled print
    // dialog.
    form.Protokolldrucken1Click();
    EXPECT_EQ(Files.PrintDialogs, 1);
    EXPECT_FALSE(QFile::exists(Files.PdfPath)) << "cancelled: nothing printed";

    Files.PrintAnswer = true;
    form.Protokolldrucken1Click();
    EXPECT_EQ(Files.PrintDialogs, 2);
    // The log lines must appear in the PDF's extracted text in the same order.
    ExpectLinesInOrder(form.LogLines(), PdfLines(Files.PdfPath));
    ExpectReadablePages(PdfLayout(Files.PdfPath));
    // pdfinfo's output must contain "Protokoll", so the document carries that name in its
    // metadata.
    const QString info = QString::fromUtf8(RunTool(QStringLiteral("pdfinfo"), {Files.PdfPath}));
    EXPECT_TRUE(info.contains(QStringLiteral("Protokoll"))) << info.toStdString();
    EXPECT_TRUE(Files.Errors.isEmpty());
}

TEST_F(LogExportTest, PrinterThatCannotStartIsReported) {
    TForm1& form = StartWithLog();
    Files.PrintAnswer = true;
    Files.PdfPath = Path("fehlt/protokoll.pdf");
    form.Protokolldrucken1Click();
    // The one error names both the PDF and its missing parent folder, each with native separators.
    EXPECT_EQ(Files.Errors,
              QStringList{QStringLiteral("Das Protokoll konnte nicht gedruckt werden.\n\nDie Datei „%1“ kann nicht "
                                         "angelegt werden: der Ordner „%2“ fehlt.")
                              .arg(QDir::toNativeSeparators(Files.PdfPath), QDir::toNativeSeparators(Path("fehlt")))});
}

// Both files the log is written to, on a full disk: the old file stays whole and the user is
// told. The first run lowers the file-size limit in a child, which needs no root; the second
// fills a file system of its own.
struct TLogWriter {
    // Label added to every failure message, so a failure shows which of the two writers it came
    // from.
    const char* why;
    // Member-function pointer to the menu handler that writes the file, called on the form under
    // test.
    void (TForm1::*handler)();
    const char* file;
    // Pointer to the TFileDialogs field that receives the target path: FileAnswer for saving,
    // PdfPath for printing.
    QString TFileDialogs::*answer;
};
const TLogWriter LogWriters[] = {
    {"saved log", &TForm1::Zgeprotokollieren1Click, "protokoll.txt", &TFileDialogs::FileAnswer},
    {"printed log", &TForm1::Protokolldrucken1Click, "protokoll.pdf", &TFileDialogs::PdfPath},
};

TEST_F(LogExportTest, FullDiskKeepsTheOldLogFile) {
    for (const TLogWriter& w : LogWriters) {
        TForm1& form = StartWithLog();
        Files.PrintAnswer = true;
        const QString path = Path(w.file);
        // Through the pointer-to-member this sets whichever field the current writer reads its
        // path from.
        Files.*w.answer = path;
        // The old content is three bytes, well under the 200-byte limit, so only the new, longer
        // file can exceed it.
        WriteFile(path, "alt");
        // The lambda runs in the child; its return value comes back as child.Report, so the joined
        // error texts are passed out that way.
        const TChildOutcome child = RunWithFileSizeLimit(200, [&] {
            (form.*w.handler)();
            return Files.Errors.join(QLatin1Char('\n')).toUtf8();
        });
        ASSERT_TRUE(child.Ok()) << w.why;
        const QString error = QString::fromUtf8(child.Report);
        EXPECT_TRUE(error.contains(QStringLiteral("Die Datei „%1“ konnte nicht geschrieben werden: die Datei wäre "
                                                  "größer, als das System erlaubt. Eine bisherige Datei dieses Namens "
                                                  "bleibt unverändert.")
                                       .arg(QDir::toNativeSeparators(path))))
            << w.why << ": " << error.toStdString();
        EXPECT_EQ(ReadFile(path), "alt") << w.why;
        // Hidden files are listed too, so a leftover hidden temporary file would also fail the
        // check; only the target may remain.
        EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QString::fromUtf8(w.file)})
            << w.why;
        // The file is removed so that the next writer's folder check sees only its own file.
        QFile::remove(path);
    }
}

TEST_F(LogExportTest, FullFileSystemKeepsTheOldLogFile) {
    for (const TLogWriter& w : LogWriters) {
        TFullFolder full(Path("voll"));
        // GTEST_SKIP returns from the whole test, so without the mount neither writer is tried.
        if (!full.Mounted()) GTEST_SKIP() << "a file system of its own needs root";
        TForm1& form = StartWithLog();
        Files.PrintAnswer = true;
        const QString path = full.FilePath(w.file);
        Files.*w.answer = path;
        WriteFile(path, "alt");
        // The disk is filled only after the old file has been written, so the old file exists and
        // no room is left for the new one.
        ASSERT_TRUE(full.Fill()) << w.why;
        // Errors are cleared so that the single error counted comes from this handler call alone.
        Files.Errors.clear();
        (form.*w.handler)();
        ASSERT_EQ(Files.Errors.size(), 1) << w.why;
        EXPECT_TRUE(Files.Errors.front().contains(QDir::toNativeSeparators(path))) << w.why;
        EXPECT_TRUE(Files.Errors.front().contains(QStringLiteral("der Datenträger ist voll")))
            << w.why << ": " << Files.Errors.front().toStdString();
        EXPECT_EQ(ReadFile(path), "alt") << w.why;
    }
}

TEST_F(LogExportTest, LogTextCanBeSelectedAndCopied) {
    TForm1& form = StartWithLog();
    // Clearing first means a text left on the clipboard by an earlier test cannot make the
    // comparison pass.
    QApplication::clipboard()->clear();
    form.memo1->setFocus();
    QTest::keyClick(form.memo1, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(form.memo1, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), form.LogLines().join(QLatin1Char('\n')));
    // The log is read-only, yet selecting and copying still work.
    EXPECT_TRUE(form.memo1->isReadOnly());
}
} // namespace
