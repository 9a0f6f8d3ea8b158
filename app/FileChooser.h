#pragma once
// The open and save dialogs for the program's files. They speak the program's German
// whatever locale the process was started with: Qt's own file dialog (also where the
// desktop offers another one) with sizes and dates written the German way.

#include <QFileDialog>

// filter in its stored form, "Spielstände|*.bwk"; defaultSuffix without the dot.
void PrepareFileChooser(QFileDialog& dialog, QFileDialog::AcceptMode mode, const QString& filter,
                        const QString& defaultSuffix);
