// "Protokoll &speichern", "Protokoll &drucken" and copying from the log, in the window.

#include "FilesFixture.h"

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
        Play({{E2, E4}, {F7, F6}, {D1, H5}});
        form.Zugzurcknehmen1Click();
        EXPECT_TRUE(form.LogLines().contains(QStringLiteral("---> Schach (schwarz)")));
        EXPECT_TRUE(form.LogLines().contains(QStringLiteral("***Zugrücknahme***")));
        return form;
    }
};

TEST_F(LogExportTest, SavedLogReadsBackLineByLineInTheLogsColours) {
    TForm1& form = StartWithLog();
    Files.FileAnswer = Path("partie.txt");
    form.Zgeprotokollieren1Click();
    EXPECT_EQ(Files.FileDialogs, QStringList{QStringLiteral("save Spielprotokolle|*.txt txt")});
    EXPECT_TRUE(ReadFile(Files.FileAnswer).startsWith("{\\rtf1"));
    QStringList expected = form.LogLines();
    expected.append(QString());
    EXPECT_EQ(UnrtfLines(Files.FileAnswer), expected);
    const QByteArray html = RunTool(QStringLiteral("unrtf"), {QStringLiteral("--html"), Files.FileAnswer});
    EXPECT_TRUE(html.contains("color=\"#00ff00\"")) << "lime text";
    EXPECT_TRUE(html.contains("background:#272727")) << "on the log's dark grey";
    EXPECT_TRUE(Files.Errors.isEmpty());
}

TEST_F(LogExportTest, EmptyLogStillWritesAFileAndCancelWritesNone) {
    TForm1& form = StartWindow();
    Files.FileAnswer = Path("leer.txt");
    form.Zgeprotokollieren1Click();
    EXPECT_EQ(UnrtfLines(Files.FileAnswer), QStringList{QString()});

    Files.FileAnswer.clear();
    form.Zgeprotokollieren1Click();
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("leer.txt")});
}

TEST_F(LogExportTest, UnwritableLogFileIsReportedAndChangesNothing) {
    TForm1& form = StartWithLog();
    Files.FileAnswer = UnwritablePath("partie.txt");
    const TWindowState before = State();
    form.Zgeprotokollieren1Click();
    EXPECT_EQ(State(), before);
    ExpectOneErrorNaming(Files.FileAnswer);
}

TEST_F(LogExportTest, PrintingAnEmptyLogShowsNoDialog) {
    TForm1& form = StartWindow();
    Files.PrintAnswer = true;
    Files.PdfPath = Path("leer.pdf");
    form.Protokolldrucken1Click();
    EXPECT_EQ(Files.PrintDialogs, 0);
    EXPECT_FALSE(QFile::exists(Files.PdfPath));
}

TEST_F(LogExportTest, PrintedLogReadsBackInOrderUnderItsName) {
    TForm1& form = StartWithLog();
    Files.PdfPath = Path("protokoll.pdf");
    form.Protokolldrucken1Click();
    EXPECT_EQ(Files.PrintDialogs, 1);
    EXPECT_FALSE(QFile::exists(Files.PdfPath)) << "cancelled: nothing printed";

    Files.PrintAnswer = true;
    form.Protokolldrucken1Click();
    EXPECT_EQ(Files.PrintDialogs, 2);
    ExpectLinesInOrder(form.LogLines(), PdfLines(Files.PdfPath));
    const QString info = QString::fromUtf8(RunTool(QStringLiteral("pdfinfo"), {Files.PdfPath}));
    EXPECT_TRUE(info.contains(QStringLiteral("Protokoll"))) << info.toStdString();
    EXPECT_TRUE(Files.Errors.isEmpty());
}

TEST_F(LogExportTest, PrinterThatCannotStartIsReported) {
    TForm1& form = StartWithLog();
    Files.PrintAnswer = true;
    Files.PdfPath = Path("fehlt/protokoll.pdf");
    form.Protokolldrucken1Click();
    EXPECT_EQ(Files.Errors, QStringList{QStringLiteral("Das Protokoll konnte nicht gedruckt werden.")});
}

TEST_F(LogExportTest, LogTextCanBeSelectedAndCopied) {
    TForm1& form = StartWithLog();
    QApplication::clipboard()->clear();
    form.memo1->setFocus();
    QTest::keyClick(form.memo1, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(form.memo1, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), form.LogLines().join(QLatin1Char('\n')));
    EXPECT_TRUE(form.memo1->isReadOnly());
}
} // namespace
