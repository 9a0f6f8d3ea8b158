#include "LogPrinting.h"

#include "AtomicFile.h"

#include <QBuffer>
#include <QPdfWriter>
#include <QPrinter>
#include <QTextDocument>

namespace {

// The window's fonts are sized in pixels at 96 to the inch; on a printer of 1200 dots to the
// inch those pixels would be a smear, so the print takes the same size in points.
QFont PrintedFont(QFont font) {
    if (font.pixelSize() > 0) font.setPointSizeF(font.pixelSize() * 72.0 / 96.0);
    return font;
}

// Laid out by the page device itself: margins of 2 cm, page breaks and page numbers.
void Print(const QStringList& lines, const QFont& font, QPagedPaintDevice& device) {
    // On paper the text is dark on white whatever the screen's colours: the page is white.
    QTextDocument document;
    document.setDefaultFont(PrintedFont(font));
    document.setPlainText(lines.join(QLatin1Char('\n')));
    document.print(&device);
}

} // namespace

bool PrintLines(const QStringList& lines, const QFont& font, QPrinter& printer, const QString& documentName,
                QString* error) {
    printer.setDocName(documentName);
    const QString failed = QStringLiteral("Das Protokoll konnte nicht gedruckt werden.");
    const QString pdfPath = printer.outputFileName();
    if (printer.outputFormat() != QPrinter::PdfFormat || pdfPath.isEmpty()) {
        Print(lines, font, printer);
        if (printer.printerState() != QPrinter::Error) return true;
        if (error) *error = failed;
        return false;
    }

    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&pdf);
        writer.setTitle(documentName);
        writer.setCreator(QStringLiteral("Brettwerk"));
        writer.setResolution(printer.resolution());
        writer.setPageLayout(printer.pageLayout());
        Print(lines, font, writer);
    }
    QString writeError;
    if (WriteFileAtomically(pdfPath, pdf.data(), &writeError)) return true;
    if (error) *error = failed + QStringLiteral("\n\n") + writeError;
    return false;
}
