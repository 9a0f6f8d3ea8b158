// Program start: the command line, the game window, then the about box (hidden), then the
// event loop; a game file named on the command line is opened once the window shows.

#include "CommandLine.h"
#include "Form1.h"
#include "Form2.h"
#include "ProgramStart.h"

#include <QApplication>
#include <QTimer>

#include <csignal>
#include <cstdio>

int main(int argc, char** argv) {
    // A file-size limit (ulimit -f) makes a write fail with EFBIG, which the writers report;
    // the signal would end the program and lose the game instead.
    std::signal(SIGXFSZ, SIG_IGN);
    {
        // Help and version answer on the terminal, also where there is no display.
        const QCoreApplication core(argc, argv);
        const TCommandLine line = ParseCommandLine(QCoreApplication::arguments().mid(1));
        if (line.Action == TCommandLine::Help) {
            std::fputs(HelpText().toUtf8().constData(), stdout);
            return 0;
        }
        if (line.Action == TCommandLine::Version) {
            std::fputs(VersionText().toUtf8().constData(), stdout);
            return 0;
        }
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Brettwerk"));
    // Qt's own options are gone from the arguments now.
    const TCommandLine line = ParseCommandLine(QApplication::arguments().mid(1));
    switch (line.Action) {
    case TCommandLine::Help:
    case TCommandLine::Version:
        break;
    case TCommandLine::Mistake:
        std::fprintf(stderr, "brettwerk: %s\nMehr dazu mit „brettwerk --help“.\n",
                     line.Message.toUtf8().constData());
        return 2;
    case TCommandLine::Run:
        break;
    }
    PrepareApplication(app);

    TForm1 Form1;
    TForm2 Form2(&Form1);
    Form1.SetAboutBox(&Form2);

    Form1.show();
    if (!line.File.isEmpty())
        QTimer::singleShot(0, &Form1, [&Form1, file = line.File] { Form1.OpenGameFile(file); });
    return app.exec();
}
