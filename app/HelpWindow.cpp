/*
 * Builds a top-level help window: a text browser under a row of contents, back and close buttons.
 * The back button is enabled only while the browser's backwardAvailable signal says there is a
 * page to go back to. ShowContents loads a page, clears the history and brings the window to the
 * front.
 */
#include "HelpWindow.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

THelpWindow::THelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setWindowTitle(QStringLiteral("Brettwerk – Hilfe"));
    // The help never keeps the program alive: it closes with the game window.
    setAttribute(Qt::WA_QuitOnClose, false);
    resize(640, 560);

    FBrowser = new QTextBrowser(this);
    // Links are followed inside the browser; none is passed on to another program.
    FBrowser->setOpenExternalLinks(false);

    auto* back = new QPushButton(QStringLiteral("&Zurück"), this);
    auto* contents = new QPushButton(QStringLiteral("&Inhalt"), this);
    auto* closeButton = new QPushButton(QStringLiteral("&Schließen"), this);
    back->setEnabled(false);
    connect(back, &QPushButton::clicked, FBrowser, &QTextBrowser::backward);
    connect(FBrowser, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
    connect(contents, &QPushButton::clicked, FBrowser, &QTextBrowser::home);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(contents);
    buttons->addWidget(back);
    buttons->addStretch();
    buttons->addWidget(closeButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(FBrowser);
}

void THelpWindow::ShowContents(const QUrl& contents) {
    FBrowser->setSource(contents);
    // Cleared after loading, so Back stays disabled until the user follows a link from this page.
    FBrowser->clearHistory();
    show();
    raise();
    activateWindow();
}
