// The move log saved as a Rich Text file and printed.

#include "Form1.h"

#include "AtomicFile.h"
#include "LogPrinting.h"
#include "RtfWriter.h"

#include <QPrinter>
#include <QTextEdit>

void TForm1::Zgeprotokollieren1Click() {
    const QString path =
        Dialogs().SaveFileName(this, QStringLiteral("Spielprotokolle|*.txt"), QStringLiteral("txt"));
    if (path.isEmpty()) return;
    // Whatever the extension, the file is Rich Text in the log's font and colours; an empty
    // log is written as well.
    const TRtfStyle style{memo1->font(), memo1->palette().color(QPalette::Text),
                          memo1->palette().color(QPalette::Base)};
    QString error;
    if (!WriteFileAtomically(path, RtfDocument(LogLines(), style), &error)) Dialogs().Error(this, error);
}

void TForm1::Protokolldrucken1Click() {
    const QStringList lines = LogLines();
    if (lines.isEmpty()) return;
    QPrinter printer(QPrinter::HighResolution);
    if (!Dialogs().PrintSetup(this, printer)) return;
    QString error;
    if (!PrintLines(lines, memo1->font(), printer, QStringLiteral("Protokoll"), &error)) Dialogs().Error(this, error);
}
