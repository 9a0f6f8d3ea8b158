#include "LogPrinting.h"

#include <QPrinter>
#include <QTextDocument>

bool PrintLines(const QStringList& lines, const QFont& font, QPrinter& printer, const QString& documentName) {
    // On paper the text is dark on white whatever the screen's colours: the page is white.
    QTextDocument document;
    document.setDefaultFont(font);
    document.setPlainText(lines.join(QLatin1Char('\n')));
    printer.setDocName(documentName);
    document.print(&printer);
    return printer.printerState() != QPrinter::Error;
}
