#pragma once
// A small writer of Rich Text Format: one paragraph per line of text, all in one font and
// one pair of colours, as the move log shows them. Characters beyond ASCII are escaped
// (Latin-1 as \'xx in the document's Windows-1252 code page, anything else as \uN), so
// readers that know only the code page and readers that know Unicode both get them right.

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QStringList>

struct TRtfStyle {
    QFont Font;
    QColor Text = Qt::black;
    QColor Background = Qt::white;
};

// A whole RTF document; no lines give a valid document without paragraphs.
QByteArray RtfDocument(const QStringList& paragraphs, const TRtfStyle& style);
