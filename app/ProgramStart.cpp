/*
 * Sets process-wide state before the first window: the German locale as default, Qt's German base
 * translation when one can be loaded, and font substitutions that map the form's family names to
 * Liberation fonts. FormFont turns the form's point sizes into pixel sizes at a fixed 96 dpi, so
 * the text size does not depend on the screen's dpi.
 */
#include "ProgramStart.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QScreen>
#include <QTranslator>
#include <QWidget>

#include <cmath>

void PrepareApplication(QApplication& app) {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // The translator is owned by the application and installed only when loading succeeds;
    // otherwise Qt's own texts stay in English.
    auto* translator = new QTranslator(&app);
    if (translator->load(QLocale(QLocale::German), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(translator);

    // Liberation Serif has the letter widths of Times New Roman; Liberation Sans, with those of
    // Arial, comes closest to the form's sans serif at its 11 pixels.
    QFont::insertSubstitution(QString::fromLatin1(SansSerif), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QString::fromLatin1(Serif), QStringLiteral("Liberation Serif"));
    QApplication::setFont(FormFont(SansSerif, 8));
}

QFont PixelFont(const char* family, int pixels, bool bold) {
    QFont font(QString::fromLatin1(family));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

QFont FormFont(const char* family, int points, bool bold) {
    // 8 points become 8 × 96 / 72 ≈ 10.67 pixels, rounded to 11.
    return PixelFont(family, int(std::lround(points * 96.0 / 72.0)), bold);
}

QPalette SystemPalette() {
    QPalette palette = QApplication::palette();
    for (int group = 0; group < QPalette::NColorGroups; ++group)
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const auto g = QPalette::ColorGroup(group);
            const auto r = QPalette::ColorRole(role);
            // NoRole stands for no colour and is skipped.
            if (r == QPalette::NoRole) continue;
            // Writing each brush back explicitly makes every role count as set, so the child does
            // not take these colours from its parent.
            palette.setBrush(g, r, palette.brush(g, r));
        }
    return palette;
}

void CentreOnScreen(QWidget& window) {
    // Without a primary screen the window stays where it is.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window.move(screen->availableGeometry().center() - window.rect().center());
}
