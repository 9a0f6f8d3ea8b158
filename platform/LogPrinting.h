#pragma once
// Printing lines of text, one paragraph each, in a given font.

#include <QFont>
#include <QStringList>

class QPrinter;

// documentName becomes the print job's name (and the title of a PDF). False when the
// printer could not be started or failed while printing.
bool PrintLines(const QStringList& lines, const QFont& font, QPrinter& printer, const QString& documentName);
