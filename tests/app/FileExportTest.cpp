// Files replaced whole, the move log as RTF read back by unrtf, and the log printed to a
// PDF read back by pdftotext.

#include "AtomicFile.h"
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

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Runs a Debian tool; the test fails, never skips, when it is missing.
QByteArray RunTool(const QString& program, const QStringList& arguments) {
    QProcess p;
    p.start(program, arguments);
    EXPECT_TRUE(p.waitForFinished(60000)) << program.toStdString() << " did not run: " << p.errorString().toStdString();
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return p.readAllStandardOutput();
}

void WriteFile(const QString& path, const QByteArray& data) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

TEST(AtomicFile, ReplacesTheFileWhole) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("spiel.bwk"));
    QString error;
    ASSERT_TRUE(WriteFileAtomically(path, "first, and rather long", &error)) << error.toStdString();
    ASSERT_TRUE(WriteFileAtomically(path, "second", &error)) << error.toStdString();
    EXPECT_EQ(ReadAll(path), "second");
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
    EXPECT_EQ(ReadAll(notAFolder), "old");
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

    const QString html = QString::fromUtf8(RunTool(QStringLiteral("unrtf"), {QStringLiteral("--html"), path}));
    EXPECT_TRUE(html.contains(QStringLiteral("face=\"DejaVu Sans\""))) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("color=\"#00ff00\""))) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("background:#272727"))) << html.toStdString();

    QTextDocument document;
    document.setHtml(html);
    QString text = document.toPlainText();
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    QStringList expected = SampleLog;
    expected.append(QString());  // every paragraph ends with a break
    EXPECT_EQ(text.split(QLatin1Char('\n')), expected) << text.toStdString();
}

TEST(RtfWriter, EmptyLogIsAValidDocument) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("leer.txt"));
    WriteFile(path, RtfDocument({}, TRtfStyle{}));
    const QString html = QString::fromUtf8(RunTool(QStringLiteral("unrtf"), {QStringLiteral("--html"), path}));
    QTextDocument document;
    document.setHtml(html);
    EXPECT_TRUE(document.toPlainText().trimmed().isEmpty()) << html.toStdString();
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
    const QStringList printed =
        QString::fromUtf8(RunTool(QStringLiteral("pdftotext"), {path, QStringLiteral("-")})).split(QLatin1Char('\n'));
    qsizetype at = 0;
    for (const QString& line : SampleLog) {
        // pdftotext has its own idea of blank lines and of glyphs outside the font.
        if (line.isEmpty() || line.startsWith(QLatin1Char('{'))) continue;
        const qsizetype found = printed.indexOf(line, at);
        EXPECT_GE(found, at) << line.toStdString() << " missing or out of order in\n"
                             << printed.join(QLatin1Char('\n')).toStdString();
        at = std::max(at, found + 1);
    }
    const QString info = QString::fromUtf8(RunTool(QStringLiteral("pdfinfo"), {path}));
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Title: +Protokoll\n")))) << info.toStdString();
}
} // namespace
