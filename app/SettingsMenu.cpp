// The game window's settings handlers: the computer's side, strength, depth, orientation,
// piece set, animations, sounds, the replay's pause, and saving the check marks.

#include "Form1.h"

#include "OpponentMenu.h"

#include <QAction>
#include <QActionGroup>
#include <QTimer>

int CheckedPosition(const QActionGroup* group) {
    const qsizetype index = group->actions().indexOf(group->checkedAction());
    return index < 0 ? 0 : int(index) + 1;
}

void TForm1::csClick() {
    StopReplay();
    ChessBrd1->SetComputerPlaysWhite(false);
    cs->setChecked(true);
    ChessBrd1->SetComputerPlaysBlack(true);
}

void TForm1::cwClick() {
    StopReplay();
    ChessBrd1->SetComputerPlaysBlack(false);
    cw->setChecked(true);
    ChessBrd1->SetComputerPlaysWhite(true);
}

std::array<std::pair<QAction*, TThreadPriority>, 6> TForm1::Strengths() const {
    // "Fortgeschritten" is deliberately the idle priority, below even "Sehr niedrig".
    return {{{Sehrniedrig1, tpLowest},
             {Niedrig1, tpLower},
             {Normal1, tpNormal},
             {Fortgeschritten1, tpIdle},
             {Schwer1, tpHigher},
             {Sehrschwer1, tpHighest}}};
}

void TForm1::SetStrength(QAction* item) {
    item->setChecked(true);
    for (const auto& [strength, priority] : Strengths())
        if (strength == item) ChessBrd1->SetThinkingPriority(priority);
}

void TForm1::Sehrniedrig1Click() {
    SetStrength(Sehrniedrig1);
}

void TForm1::Niedrig1Click() {
    SetStrength(Niedrig1);
}

void TForm1::Normal1Click() {
    SetStrength(Normal1);
}

void TForm1::Fortgeschritten1Click() {
    SetStrength(Fortgeschritten1);
}

void TForm1::Schwer1Click() {
    SetStrength(Schwer1);
}

void TForm1::Sehrschwer1Click() {
    SetStrength(Sehrschwer1);
}

void TForm1::N11Click(QAction* Sender) {
    Sender->setChecked(true);
    ChessBrd1->SetSearchDepth(Sender->text().toInt());
}

void TForm1::Weioben1Click() {
    Weioben1->setChecked(true);
    ChessBrd1->SetWhiteOnTop(true);
}

void TForm1::Weiunten1Click() {
    Weiunten1->setChecked(true);
    ChessBrd1->SetWhiteOnTop(false);
}

void TForm1::Set11Click() {
    Set11->setChecked(true);
    ChessBrd1->SetStandardSize(Size40);
}

void TForm1::Set21Click() {
    Set21->setChecked(true);
    ChessBrd1->SetStandardSize(SizeOrnel40);
}

void TForm1::Set31Click() {
    Set31->setChecked(true);
    ChessBrd1->SetStandardSize(SizeKesto36);
}

void TForm1::Ein1Click() {
    // The clips start again with the next move.
    Ein1->setChecked(true);
}

void TForm1::Aus1Click() {
    Aus1->setChecked(true);
    w->SetActive(false);
    s->SetActive(false);
}

void TForm1::Ein2Click() {
    Ein2->setChecked(true);
}

void TForm1::Aus2Click() {
    Aus2->setChecked(true);
}

void TForm1::SetReplayPause(QAction* item, int milliseconds) {
    item->setChecked(true);
    // A running replay takes a new pace at once; choosing the pace it has already changes
    // nothing (a QTimer restarts on every interval it is given).
    if (Timer1->interval() != milliseconds) Timer1->setInterval(milliseconds);
}

void TForm1::N1sec1Click() {
    SetReplayPause(N1sec1, 1000);
}

void TForm1::N2sec1Click() {
    SetReplayPause(N2sec1, 2000);
}

void TForm1::N5sec1Click() {
    SetReplayPause(N5sec1, 5000);
}

void TForm1::N10sec1Click() {
    SetReplayPause(N10sec1, 10000);
}

TSettingCodes TForm1::CheckedSettings() const {
    TSettingCodes codes{};
    for (size_t i = 0; i < SettingGroups.size(); ++i) codes[i] = CheckedPosition(SettingGroups[i]);
    return codes;
}

void TForm1::EinstellungenfrdasnchsteMalsichern1Click() {
    QString error;
    if (!SaveSettingsFile(SettingsFilePath(), CheckedSettings(), CheckedDisplaySwitches(),
                          FOpponents->SettingValues(), &error))
        Dialogs().Error(this, error);
}
