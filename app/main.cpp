// Program start: the game window, then the about box (hidden), then the event loop.

#include "Form1.h"
#include "Form2.h"
#include "ProgramStart.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Brettwerk"));
    PrepareApplication(app);

    TForm1 Form1;
    TForm2 Form2(&Form1);
    Form1.SetAboutBox(&Form2);

    Form1.show();
    return app.exec();
}
