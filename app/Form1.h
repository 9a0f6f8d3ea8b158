#pragma once
// The game window: the board, the move log on the monitor picture, the move counter, the
// status line, the two turn clips and the menus whose check marks are the settings.

#include "Animate.h"
#include "ChessBrd.h"
#include "Dialogs.h"
#include "MediaPlayer.h"
#include "Panel.h"
#include "Settings.h"
#include "WaitCursor.h"

#include <QMainWindow>
#include <QStringList>

#include <array>
#include <memory>
#include <utility>
#include <vector>

class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QTextEdit;
class QTimer;
class TForm2;
class THelpWindow;
class TOpponentMenu;

class TForm1 : public QMainWindow {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // Every box and dialog goes through this object; tests put in one that answers them.
    TDialogs& Dialogs() { return *FDialogs; }
    void SetDialogs(TDialogs* dialogs);
    // The about box that program start creates after the window.
    void SetAboutBox(TForm2* aboutBox) { FAboutBox = aboutBox; }
    TForm2* AboutBox();
    THelpWindow* HelpWindow() const { return FHelpWindow.get(); }

    // ---- The move log: lines are appended at the end and only cleared as a whole --------
    QStringList LogLines() const;
    void AppendLogLine(const QString& line);
    void ClearLog();
    void SetCounter(int moveNumber);
    void SetStatus(const QString& text);

    // ---- Components ---------------------------------------------------------------------
    TChessBrd* ChessBrd1 = nullptr;
    QLabel* Image2 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label3 = nullptr;
    TPanel* Panel2 = nullptr;
    QLabel* Label4 = nullptr;
    TPanel* Panel1 = nullptr;
    TAnimate* w = nullptr;
    TAnimate* s = nullptr;
    QLabel* Image3 = nullptr;
    QLabel* Label5 = nullptr;
    QTextEdit* memo1 = nullptr;
    TMediaPlayer* krach = nullptr;
    QTimer* Timer1 = nullptr;

    // ---- Menus --------------------------------------------------------------------------
    QMenu* Spiel1 = nullptr;
    QAction* Neu1 = nullptr;
    QAction* N1 = nullptr;
    QAction* Laden1 = nullptr;
    QAction* Speichern1 = nullptr;
    QAction* N2 = nullptr;
    QAction* Beenden1 = nullptr;

    QMenu* Einstellungen1 = nullptr;
    QAction* cs = nullptr;
    QAction* cw = nullptr;
    QAction* N3 = nullptr;
    QMenu* Spielstrke2 = nullptr;
    QAction* Sehrniedrig1 = nullptr;
    QAction* Niedrig1 = nullptr;
    QAction* Normal1 = nullptr;
    QAction* Fortgeschritten1 = nullptr;
    QAction* Schwer1 = nullptr;
    QAction* Sehrschwer1 = nullptr;
    QMenu* Spielstrke1 = nullptr;
    QAction* N11 = nullptr;
    QAction* N21 = nullptr;
    QAction* N31 = nullptr;
    QAction* N41 = nullptr;
    QAction* N51 = nullptr;
    QAction* N61 = nullptr;
    QMenu* Aufstellung1 = nullptr;
    QAction* Weioben1 = nullptr;
    QAction* Weiunten1 = nullptr;
    QMenu* Spielfiguren1 = nullptr;
    QAction* Set11 = nullptr;
    QAction* Set21 = nullptr;
    QAction* Set31 = nullptr;
    QMenu* Animationen1 = nullptr;
    QAction* Ein1 = nullptr;
    QAction* Aus1 = nullptr;
    QMenu* Soundeffekte1 = nullptr;
    QAction* Ein2 = nullptr;
    QAction* Aus2 = nullptr;
    QMenu* PausebeiWiederholung1 = nullptr;
    QAction* N1sec1 = nullptr;
    QAction* N2sec1 = nullptr;
    QAction* N5sec1 = nullptr;
    QAction* N10sec1 = nullptr;
    QAction* N6 = nullptr;
    QAction* EinstellungenfrdasnchsteMalsichern1 = nullptr;

    QMenu* Optionen1 = nullptr;
    QAction* Zugzurcknehmen1 = nullptr;
    QAction* Zgeprotokollieren1 = nullptr;
    QAction* Protokolldrucken1 = nullptr;
    QAction* Wiederholung1 = nullptr;
    QAction* Wiederholungbeenden1 = nullptr;

    QMenu* Hilfe1 = nullptr;
    QAction* Hilfe2 = nullptr;
    QAction* N4 = nullptr;
    QAction* Programminfo1 = nullptr;

    // "Gegner", "Stärke" and "Bedenkzeit": the built-in player or an outside engine.
    TOpponentMenu* Opponents() const { return FOpponents.get(); }

    // The radio group of each settings key, in the settings file's key order.
    std::array<QActionGroup*, SettingKeys.size()> SettingGroups{};

    // ---- Start-up -----------------------------------------------------------------------
    void FormCreate();
    void FormActivate();

    // ---- Game flow ----------------------------------------------------------------------
    void ChessBrd1LegalMove(TChessGame* Sender, Square oldSq, Square newSq);
    void ChessBrd1Check(TChessGame* Sender, Square oldSq, Square newSq);
    void ChessBrd1Mate(TChessGame* Sender, Square oldSq, Square newSq);
    void ChessBrd1IllegalMove(TChessGame* Sender, Square square);
    void ChessBrd1StaleMate(TChessGame* Sender, Square oldSq, Square newSq);
    void ChessBrd1ThreefoldPosition(TChessGame* Sender);
    void ChessBrd1NoMatingMaterial(TChessGame* Sender);
    void ChessBrd1Draw(TChessGame* Sender);
    void Neu1Click();
    void Zugzurcknehmen1Click();
    // Plays a sound file of the program's folder when sounds are on.
    void PlaySound(const QString& fileName);

    // ---- Settings -----------------------------------------------------------------------
    void csClick();
    void cwClick();
    void Sehrniedrig1Click();
    void Niedrig1Click();
    void Normal1Click();
    void Fortgeschritten1Click();
    void Schwer1Click();
    void Sehrschwer1Click();
    void N11Click(QAction* Sender);
    void Weioben1Click();
    void Weiunten1Click();
    void Set11Click();
    void Set21Click();
    void Set31Click();
    void Ein1Click();
    void Aus1Click();
    void Ein2Click();
    void Aus2Click();
    void N1sec1Click();
    void N2sec1Click();
    void N5sec1Click();
    void N10sec1Click();
    void EinstellungenfrdasnchsteMalsichern1Click();
    // The codes of the checked items, 0 for a group with none checked.
    TSettingCodes CheckedSettings() const;

    // ---- Program --------------------------------------------------------------------------
    void Beenden1Click();
    void Hilfe2Click();
    void Programminfo1Click();

    // ---- Saved games, log export, printing and replay (their own files) -------------------
    void Laden1Click();
    void Speichern1Click();
    void Zgeprotokollieren1Click();
    void Protokolldrucken1Click();
    void Wiederholung1Click();
    void Wiederholungbeenden1Click();
    void Timer1Timer();
    bool Replaying() const;

    // ---- Board marks and the hint (DisplayMenu.cpp) ------------------------------------------
    QAction* N7 = nullptr;
    QMenu* Anzeige1 = nullptr;
    QAction* LetztenZugmarkieren1 = nullptr;
    QAction* Schachmarkieren1 = nullptr;
    QAction* MoeglicheZielfelderzeigen1 = nullptr;
    QAction* N8 = nullptr;
    QAction* Tipp1 = nullptr;
    void LetztenZugmarkieren1Click();
    void Schachmarkieren1Click();
    void MoeglicheZielfelderzeigen1Click();
    void Tipp1Click();
    TDisplaySwitches CheckedDisplaySwitches() const;

    // ---- Whole games as PGN, positions as FEN, files named on the command line (PgnMenu.cpp)
    QAction* N9 = nullptr;
    QAction* PartiealsPGNspeichern1 = nullptr;
    QAction* PartieausPGNladen1 = nullptr;
    QAction* N10 = nullptr;
    QAction* StellungkopierenFEN1 = nullptr;
    QAction* StellungeinfgenFEN1 = nullptr;
    void PartiealsPGNspeichern1Click();
    void PartieausPGNladen1Click();
    void StellungkopierenFEN1Click();
    void StellungeinfgenFEN1Click();
    // A ".pgn" game or a ".bwk" saved game, with the checks and the question of the menus;
    // false when nothing was loaded.
    bool OpenGameFile(const QString& path);

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateComponents();
    void CreateMenus();
    void SetReplayPause(QAction* item, int milliseconds);
    // The strength items and the engine priority each stands for.
    std::array<std::pair<QAction*, TThreadPriority>, 6> Strengths() const;
    void SetStrength(QAction* item);
    void ConnectBoard();
    void CreateDisplayMenu();
    void RestoreDisplaySettings();
    void CreatePgnMenus();
    bool LoadPgnFile(const QString& path);

    TDialogs FDefaultDialogs;
    TDialogs* FDialogs = &FDefaultDialogs;
    TForm2* FAboutBox = nullptr;
    std::unique_ptr<TForm2> FOwnAboutBox;
    std::unique_ptr<THelpWindow> FHelpWindow;
    QString FHelpFile;
    bool FActivated = false;
    int FLogLineCount = 0;

    // ---- Game flow ------------------------------------------------------------------------
    // Asks the question unless the recorded game holds no whole move yet.
    bool ConfirmAbandon(const QString& question);
    // After a new game or a load: counter and status line as the board now stands, and the
    // next draw announced again.
    void PositionChanged();
    // What the status line says of the position on the board: mate, a draw, check or nothing.
    QString PositionStatus() const;
    bool IsStaleMate() const;
    // Starts the engine when the computer is to move.
    void LetComputerMove();
    enum DrawCause { StaleMateDraw, RepetitionDraw, MaterialDraw };
    // The draws the board raised during the move being executed, announced by its OnDraw.
    std::vector<DrawCause> FDrawCauses;
    // A draw was announced since the position was last set up or taken back.
    bool FDrawAnnounced = false;

    // ---- Replay -----------------------------------------------------------------------------
    // Ends a running replay where it stands, without starting the computer.
    void StopReplay();
    // The hourglass while Timer1 runs; taken away however the replay ends, also when the
    // window goes.
    TWaitCursor FReplayCursor;

    // Last, so that the outside engine is ended before anything else of the window goes.
    std::unique_ptr<TOpponentMenu> FOpponents;
    // ---- Hint -------------------------------------------------------------------------------
    // The status line's text before the hint took it, given back when the hint goes.
    QString FStatusBeforeHint;
    QString FHintStatus;
};

// A square as the log writes it: "E-2".
QString SquareText(Square sq);

// The position (from 1) of a radio group's checked item, 0 when none is checked: what the
// settings file keeps for each group.
int CheckedPosition(const QActionGroup* group);

// The folder where the program's clips and sounds lie (DataFolder.h), with a trailing '/'.
QString ProgramFolder();
