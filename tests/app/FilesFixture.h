#pragma once
// A game window whose file and print dialogs are answered by the test, a scratch folder
// for the files, and a record of everything a refused or cancelled action must leave alone.

#include "WindowFixture.h"

#include "Fen.h"

#include <QDir>
#include <QPrinter>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextDocument>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

// The 64 letters A8..H1 of a FEN placement.
inline std::string Placement(const char* fenPlacement) {
    std::string letters;
    EXPECT_TRUE(ParsePlacement(fenPlacement, letters)) << fenPlacement;
    return letters;
}

inline QByteArray ReadFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The standard output of a Debian tool; the test fails, never skips, when it is missing.
inline QByteArray RunTool(const QString& program, const QStringList& arguments) {
    QProcess p;
    p.start(program, arguments);
    EXPECT_TRUE(p.waitForFinished(60000)) << program.toStdString() << ": " << p.errorString().toStdString();
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return p.readAllStandardOutput();
}

// The lines of a text as unrtf --html gives them back, entities decoded.
inline QStringList UnrtfLines(const QString& rtfPath) {
    QTextDocument document;
    document.setHtml(
        QString::fromUtf8(RunTool(QStringLiteral("unrtf"), {QStringLiteral("--html"), rtfPath})));
    QString text = document.toPlainText();
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return text.split(QLatin1Char('\n'));
}

// The lines pdftotext reads from a PDF.
inline QStringList PdfLines(const QString& pdfPath) {
    // A form feed opens each page after the first.
    return QString::fromUtf8(RunTool(QStringLiteral("pdftotext"), {pdfPath, QStringLiteral("-")}))
        .remove(QLatin1Char('\f'))
        .split(QLatin1Char('\n'));
}

// Each non-empty line found in printed, in the same order; pdftotext has its own idea of
// blank lines.
inline void ExpectLinesInOrder(const QStringList& lines, const QStringList& printed) {
    qsizetype at = 0;
    for (const QString& line : lines) {
        if (line.isEmpty()) continue;
        const qsizetype found = printed.indexOf(line, at);
        EXPECT_GE(found, at) << line.toStdString() << " missing or out of order in\n"
                             << printed.join(QLatin1Char('\n')).toStdString();
        at = std::max(at, found + 1);
    }
}

// The printed words of a PDF with their boxes in points, as pdftotext -bbox gives them.
struct TPdfWord {
    int Page = 0; // from 0
    QString Text;
    QRectF Box;
};
struct TPdfLayout {
    std::vector<QSizeF> Pages;
    std::vector<TPdfWord> Words;
};

inline TPdfLayout PdfLayout(const QString& pdfPath) {
    const QString html =
        QString::fromUtf8(RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdfPath, QStringLiteral("-")}));
    static const QRegularExpression item(QStringLiteral(
        R"re(<page width="([\d.]+)" height="([\d.]+)">|<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    TPdfLayout layout;
    for (auto it = item.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (!m.captured(1).isEmpty()) {
            layout.Pages.emplace_back(m.captured(1).toDouble(), m.captured(2).toDouble());
            continue;
        }
        TPdfWord word;
        word.Page = int(layout.Pages.size()) - 1;
        word.Text = m.captured(7);
        word.Box = QRectF(QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()),
                          QPointF(m.captured(5).toDouble(), m.captured(6).toDouble()));
        layout.Words.push_back(word);
    }
    return layout;
}

// A printed page as the user sees it: each word at the log's size (a font of 8 points
// takes about 9 to 10 points from descender to ascender), inside margins of at least a
// centimetre and a half, never a smear in the corner.
inline void ExpectReadablePages(const TPdfLayout& layout) {
    ASSERT_FALSE(layout.Pages.empty());
    ASSERT_FALSE(layout.Words.empty());
    constexpr double Margin = 42; // points
    for (const TPdfWord& word : layout.Words) {
        const QSizeF page = layout.Pages.at(size_t(word.Page));
        EXPECT_GE(word.Box.height(), 8.5) << word.Text.toStdString();
        EXPECT_LE(word.Box.height(), 11.0) << word.Text.toStdString();
        EXPECT_GE(word.Box.left(), Margin) << word.Text.toStdString();
        EXPECT_GE(word.Box.top(), Margin) << word.Text.toStdString();
        EXPECT_LE(word.Box.right(), page.width() - Margin) << word.Text.toStdString();
        EXPECT_LE(word.Box.bottom(), page.height() - Margin) << word.Text.toStdString();
    }
}

class TFileDialogs : public TFakeDialogs {
public:
    QString FileAnswer;       // the file chosen in the next open or save dialog; "" cancels
    QStringList FileDialogs;  // "open|save FILTER SUFFIX" of each dialog shown
    bool PrintAnswer = false; // true: the print dialog prints, into PdfPath
    QString PdfPath;
    int PrintDialogs = 0;

    QString OpenFileName(QWidget*, const QString& filter, const QString& suffix) override {
        FileDialogs.append(QStringLiteral("open ") + filter + QLatin1Char(' ') + suffix);
        return FileAnswer;
    }
    QString SaveFileName(QWidget*, const QString& filter, const QString& suffix) override {
        FileDialogs.append(QStringLiteral("save ") + filter + QLatin1Char(' ') + suffix);
        return FileAnswer;
    }
    bool PrintSetup(QWidget*, QPrinter& printer) override {
        ++PrintDialogs;
        if (!PrintAnswer) return false;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(PdfPath);
        return true;
    }
};

// What the window shows and the board holds.
struct TWindowState {
    std::string Fen;
    int LastMove = 0;
    QStringList Log;
    QString Counter;
    QString Status;
    bool Thinking = false;
    friend bool operator==(const TWindowState&, const TWindowState&) = default;
    friend std::ostream& operator<<(std::ostream& out, const TWindowState& s) {
        return out << s.Fen << " last " << s.LastMove << " counter " << s.Counter.toStdString() << " status '"
                   << s.Status.toStdString() << "' thinking " << s.Thinking << " log "
                   << s.Log.join(QLatin1Char('|')).toStdString();
    }
};

struct MoveOf {
    Square From;
    Square To;
};

class FilesTest : public WindowTest {
protected:
    // The window with both sides played by the test, so no engine moves in between.
    TForm1& StartWindow() {
        TForm1& form = Start();
        form.SetDialogs(&Files);
        form.ChessBrd1->SetComputerPlaysWhite(false);
        form.ChessBrd1->SetComputerPlaysBlack(false);
        Sounds = std::make_unique<QSignalSpy>(form.krach, &TMediaPlayer::PlayRequested);
        return form;
    }
    void Play(const std::vector<MoveOf>& moves) {
        for (const MoveOf& m : moves)
            ASSERT_TRUE(Form->ChessBrd1->PerformMove(m.From, m.To)) << m.From << "-" << m.To;
    }
    TWindowState State() const {
        const TChessBrd& board = *Form->ChessBrd1;
        return {board.Fen(),
                board.LastMove(),
                Form->LogLines(),
                Form->Panel2->Caption(),
                Form->Panel1->Caption(),
                board.Thinking()};
    }
    QString Path(const char* name) const { return Dir.filePath(QString::fromUtf8(name)); }
    // A path whose folder is a regular file: nothing can be written there, even by root.
    QString UnwritablePath(const char* name) const {
        WriteFile(Path("datei"), "kein Ordner");
        return Path("datei") + QLatin1Char('/') + QString::fromUtf8(name);
    }
    // Exactly one error box, naming the file.
    void ExpectOneErrorNaming(const QString& path) const {
        ASSERT_EQ(Files.Errors.size(), 1);
        EXPECT_TRUE(Files.Errors.front().contains(QDir::toNativeSeparators(path)))
            << Files.Errors.front().toStdString();
    }

    TFileDialogs Files;
    QTemporaryDir Dir;
    std::unique_ptr<QSignalSpy> Sounds;
};
