#pragma once
// The computer's opponent in the game window: the built-in player or an outside UCI engine,
// chosen in "Gegner", with its rating in "Stärke" and its thinking time per move in
// "Bedenkzeit" (submenus at the end of "&Einstellungen"). The engines on the machine are
// asked for their names the first time the settings menu opens, without holding up the
// window. An engine that fails is ended, the built-in player takes over, and a box says why.

#include "UciProcess.h"
#include "Settings.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>

#include <array>
#include <map>
#include <memory>
#include <vector>

class QAction;
class QActionGroup;
class QMenu;
class TForm1;

class TOpponentMenu : public QObject {
    Q_OBJECT

public:
    // Adds the three submenus at the end of the window's settings menu.
    explicit TOpponentMenu(TForm1& form);
    // The engine is ended before the board it plays on.
    ~TOpponentMenu() override;

    QMenu* Gegner1 = nullptr;
    QAction* Brettwerk1 = nullptr;
    QAction* N7 = nullptr; // separator before "Andere UCI-Engine …"
    QAction* AndereEngine1 = nullptr;
    QMenu* Staerke1 = nullptr;
    QMenu* Bedenkzeit1 = nullptr;
    QActionGroup* OpponentGroup = nullptr;
    QActionGroup* EloGroup = nullptr;
    QActionGroup* TimeGroup = nullptr;

    // Ratings of the "Stärke" items; 0 is full strength.
    static constexpr std::array<int, 6> EloSteps{1400, 1700, 2000, 2300, 2600, 0};
    // Thinking times of the "Bedenkzeit" items in milliseconds.
    static constexpr std::array<int, 5> MoveTimes{500, 1000, 2000, 5000, 10000};

    // ---- Finding engines ---------------------------------------------------------------
    // The programs of known UCI engines in /usr/games and on the PATH.
    static QStringList InstalledEngines();
    // The programs to ask; tests give their own before the first probe.
    void SetCandidates(const QStringList& programs);
    // Asks every candidate not yet asked for its name; the items appear as the answers come.
    void Probe();
    bool Probing() const { return !FProbes.empty(); }
    // The item of an engine's program, null when it has none yet.
    QAction* EngineItem(const QString& program) const;

    // ---- Choosing ----------------------------------------------------------------------
    void ChooseBrettwerk();
    void ChooseEngine(const QString& program);
    // "Andere UCI-Engine …": a program chosen in a file dialog.
    void ChooseOtherEngine();
    void ChooseElo(QAction* item);
    void ChooseMoveTime(QAction* item);
    // Ends the engine and the probes at once, as the window closes.
    void Shut();
    // The engine playing, null for the built-in player.
    TUciProcess* Engine() const { return FEngine.get(); }
    int Elo() const;
    int MoveTime() const;

    // ---- Settings file: keys beside the window's own in its section ----------------------
    // "Opponent": the engine's program, empty for the built-in player; "Elo" and
    // "Thinktime": the position of the checked item, as the other keys.
    TExtraSettings SettingValues() const;
    // Checks the items the text names and starts the engine it names; odd values are ignored.
    void Restore(const QByteArray& ini);
    void RestoreFromFile(const QString& path);

private:
    void EngineFailed(const std::string& message);
    void Identified(TUciProcess* engine);
    QAction* AddEngineItem(const QString& program, const QString& name);
    void UpdateEnabled();
    static TUciLimits Limits();

    TForm1& FForm;
    std::unique_ptr<TUciProcess> FEngine;
    QStringList FCandidates;
    bool FCandidatesSet = false;
    QStringList FProbed;
    std::vector<TUciProcess*> FProbes;
    std::map<QString, QAction*> FEngineItems;
    // The programs that have answered as UCI engines once.
    QStringList FIdentified;
};
