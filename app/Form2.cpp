#include "Form2.h"

#include "DensePictures.h"
#include "ProgramStart.h"

#include <QApplication>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QTimer>

TForm2::TForm2(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setWindowTitle(QStringLiteral("Programminfo"));
    setFixedSize(503, 313);
    setFont(FormFont(SansSerif, 8));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(0, 0, 64));
    setPalette(palette);
    setAutoFillBackground(true);

    Image1 = new QLabel(this);
    Image1->setGeometry(0, 0, 250, 250);
    Image1->setPixmap(
        PictureAtRatio(QStringLiteral(":/pictures/aboutboard.png"), Image1->devicePixelRatioF()));

    Image2 = new QLabel(this);
    Image2->setGeometry(256, 0, 246, 64);
    Image2->setAttribute(Qt::WA_TranslucentBackground);
    Image2->setPixmap(PictureAtRatio(QStringLiteral(":/pictures/logo.png"), Image2->devicePixelRatioF()));

    Label1 = new QLabel(QStringLiteral("Version 1.0"), this);
    Label1->setGeometry(272, 128, 220, 13);
    Label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label1->setFont(FormFont(SansSerif, 8, true));
    QPalette labelPalette = Label1->palette();
    labelPalette.setColor(QPalette::WindowText, Qt::white);
    Label1->setPalette(labelPalette);

    BitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("OK"), this);
    BitBtn1->setGeometry(214, 280, 75, 25);
    BitBtn1->setPalette(SystemPalette());
    BitBtn1->setDefault(true);
    BitBtn1->setAutoDefault(true);
    connect(BitBtn1, &QPushButton::clicked, this, &TForm2::BitBtn1Click);
}

void TForm2::showEvent(QShowEvent* event) {
    // Centred on the screen every time, not over the game window as Qt places dialogs.
    if (!event->spontaneous()) CentreOnScreen(*this);
    QDialog::showEvent(event);
}

void TForm2::changeEvent(QEvent* event) {
    // Some window managers give every dialog a minimise button. A minimised modal box would
    // take the game window with it and leave the user nothing to click, so it comes back.
    if (event->type() == QEvent::WindowStateChange && isMinimized())
        QTimer::singleShot(0, this, [this] {
            showNormal();
            activateWindow();
        });
    QDialog::changeEvent(event);
}

void TForm2::BitBtn1Click() {
    accept();
}
