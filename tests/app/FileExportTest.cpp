// Files replaced whole, the move log as RTF read back by unrtf, and the log printed to a
// PDF read back by pdftotext.

#include "AtomicFile.h"
#include "FilesFixture.h"
#include "LogPrinting.h"
#include "RtfWriter.h"

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextDocument>

#include <gtest/gtest.h>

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

TEST(AtomicFile, ReplacesTheFileWhole) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("spiel.bwk"));
    QString error;
    ASSERT_TRUE(WriteFileAtomically(path, "first, and rather long", &error)) << error.toStdString();
    ASSERT_TRUE(WriteFileAtomically(path, "second", &error)) << error.toStdString();
    EXPECT_EQ(ReadFile(path), "second");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("spiel.bwk")});
}

TEST(AtomicFile, FailureNamesTheFileAndLeavesTheOldOneAlone) {
    QTemporaryDir dir;
    // A folder that is a regular file cannot hold anything, even for root.
    const QString notAFolder = dir.filePath(QStringLiteral("kein-ordner"));
    WriteFile(notAFolder, "old");
    struct Case {
        const char* why;
        QString path;
        const char* says;
    } cases[] = {
        {"parent is a file", notAFolder + QStringLiteral("/spiel.bwk"), "kann nicht angelegt werden"},
        {"parent missing", dir.filePath(QStringLiteral("fehlt/spiel.bwk")), "kann nicht angelegt werden"},
        {"target is a folder", dir.path(), "kann nicht angelegt werden"},
    };
    for (const auto& c : cases) {
        QString error;
        EXPECT_FALSE(WriteFileAtomically(c.path, "new", &error)) << c.why;
        EXPECT_TRUE(error.contains(QDir::toNativeSeparators(c.path))) << c.why << ": " << error.toStdString();
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.says))) << c.why << ": " << error.toStdString();
    }
    EXPECT_EQ(ReadFile(notAFolder), "old");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("kein-ordner")});
}

TEST(RtfWriter, UnrtfReadsBackEveryLineInFontAndColours) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("protokoll.txt"));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(8);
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
    expected.append(QString()); // every paragraph ends with a break
    EXPECT_EQ(UnrtfLines(path), expected);
}

TEST(RtfWriter, EmptyLogIsAValidDocument) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("leer.txt"));
    WriteFile(path, RtfDocument({}, TRtfStyle{}));
    EXPECT_EQ(UnrtfLines(path), QStringList{QString()});
}

TEST(LogPrinting, PdftotextReadsBackEveryLineInOrder) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("protokoll.pdf"));
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        PrintLines(SampleLog, QFont(QStringLiteral("DejaVu Sans"), 8), printer, QStringLiteral("Protokoll"));
    }
    QStringList lines = SampleLog;
    lines.removeLast(); // glyphs beyond the font are pdftotext's guess
    ExpectLinesInOrder(lines, PdfLines(path));
    const QString info = QString::fromUtf8(RunTool(QStringLiteral("pdfinfo"), {path}));
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Title: +Protokoll\n"))))
        << info.toStdString();
}
} // namespace
