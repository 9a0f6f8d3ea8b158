// The board's aids: the marks of the "Anzeige" submenu, kept in the settings file, and the
// hint of "Tipp", which shows the built-in player's move without playing it.

#include "Form1.h"

#include <QAction>
#include <QMenu>

void TForm1::CreateDisplayMenu() {
    auto check = [this](QMenu* menu, const QString& caption, void (TForm1::*handler)()) {
        QAction* action = menu->addAction(caption);
        action->setCheckable(true);
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    N7 = Einstellungen1->addSeparator();
    Anzeige1 = Einstellungen1->addMenu(QStringLiteral("Anzeige"));
    LetztenZugmarkieren1 =
        check(Anzeige1, QStringLiteral("Letzten Zug markieren"), &TForm1::LetztenZugmarkieren1Click);
    Schachmarkieren1 = check(Anzeige1, QStringLiteral("Schach markieren"), &TForm1::Schachmarkieren1Click);
    MoeglicheZielfelderzeigen1 = check(Anzeige1, QStringLiteral("Mögliche Zielfelder zeigen"),
                                       &TForm1::MoeglicheZielfelderzeigen1Click);

    N8 = Optionen1->addSeparator();
    Tipp1 = Optionen1->addAction(QStringLiteral("Tipp"));
    Tipp1->setShortcut(QKeySequence(Qt::Key_F3));
    connect(Tipp1, &QAction::triggered, this, &TForm1::Tipp1Click);

    ChessBrd1->OnHint = [this](TChessGame*, Square from, Square to) {
        FHintStatus = from == None ? QStringLiteral("Tipp: kein Zug möglich")
                                   : QStringLiteral("Tipp: von ") + SquareText(from) + QStringLiteral(" nach ") +
                                         SquareText(to);
        SetStatus(FHintStatus);
    };
    // The status line gets its earlier text back unless something else has written it since.
    ChessBrd1->OnHintGone = [this](TChessGame*) {
        if (Panel1->Caption() == FHintStatus) SetStatus(FStatusBeforeHint);
        FHintStatus.clear();
    };
}

void TForm1::RestoreDisplaySettings() {
    const TDisplaySwitches switches = LoadDisplaySwitches(SettingsFilePath());
    LetztenZugmarkieren1->setChecked(switches[LastMoveSwitch]);
    Schachmarkieren1->setChecked(switches[CheckSwitch]);
    MoeglicheZielfelderzeigen1->setChecked(switches[TargetsSwitch]);
    ChessBrd1->SetMarkLastMove(switches[LastMoveSwitch]);
    ChessBrd1->SetMarkCheck(switches[CheckSwitch]);
    ChessBrd1->SetShowTargets(switches[TargetsSwitch]);
}

TDisplaySwitches TForm1::CheckedDisplaySwitches() const {
    TDisplaySwitches switches{};
    switches[LastMoveSwitch] = LetztenZugmarkieren1->isChecked();
    switches[CheckSwitch] = Schachmarkieren1->isChecked();
    switches[TargetsSwitch] = MoeglicheZielfelderzeigen1->isChecked();
    return switches;
}

// A check item toggles itself before its handler runs.
void TForm1::LetztenZugmarkieren1Click() {
    ChessBrd1->SetMarkLastMove(LetztenZugmarkieren1->isChecked());
}

void TForm1::Schachmarkieren1Click() {
    ChessBrd1->SetMarkCheck(Schachmarkieren1->isChecked());
}

void TForm1::MoeglicheZielfelderzeigen1Click() {
    ChessBrd1->SetShowTargets(MoeglicheZielfelderzeigen1->isChecked());
}

void TForm1::Tipp1Click() {
    // While the computer thinks its own move will come first; nothing to do.
    if (ChessBrd1->Thinking()) return;
    if (!ChessBrd1->StartHint()) {
        SetStatus(QStringLiteral("Tipp: kein Zug möglich"));
        return;
    }
    FStatusBeforeHint = Panel1->Caption();
    FHintStatus = QStringLiteral("Tipp wird gesucht …");
    SetStatus(FHintStatus);
}
