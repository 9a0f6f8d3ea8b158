#pragma once
// Printing lines of text, one paragraph each, in a given font at its size on screen in
// points, within margins, on as many pages as they need.

#include <QFont>
#include <QStringList>

class QPrinter;

// documentName becomes the print job's name (and the title of a PDF). A PDF file as the
// printer's output is made in memory and then written whole through the atomic writer, so
// a full disk leaves the old file as it was and never an empty one. False, with a German
// message in *error, when the printer could not be started, failed while printing, or
// the PDF could not be written.
bool PrintLines(const QStringList& lines, const QFont& font, QPrinter& printer, const QString& documentName,
                QString* error);
