/*
 * Extends the settings menu with opponent, strength and move-time submenus and keeps the board's
 * outside player in step with them. A chosen engine is a TUciProcess owned by FEngine and handed
 * to ChessBrd1; before FEngine is reset, the board is given a null player. Installed engines are
 * probed when the settings menu opens, and each one that identifies itself gets a radio item
 * before the separator N7. Restore and SettingValues read and give out the choices as 1-based item
 * positions and the program path.
 */
#include "OpponentMenu.h"

#include "AtomicFile.h"
#include "Form1.h"
#include "IniFile.h"

#include <QAction>
#include <QActionGroup>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QTimer>

#include <algorithm>

namespace {

// Debian's and other common UCI engines, looked for by these program names.
const char* const KnownEngines[] = {"stockfish", "toga2", "fruit", "glaurung", "texel", "ethereal", "rodent"};

const QByteArray OpponentKey = "Opponent";
const QByteArray EloKey = "Elo";
const QByteArray MoveTimeKey = "Thinktime";
// The default items: full strength, one second.
constexpr int DefaultElo = 6;
// Both defaults are 1-based positions in their item groups, the same numbers the settings file
// holds.
constexpr int DefaultMoveTime = 2;

QString EscapedCaption(const QString& name) {
    QString caption = name;
    // A single & marks a menu shortcut; doubling it shows it as written, so A&B becomes A&&B.
    return caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

} // namespace

TOpponentMenu::TOpponentMenu(TForm1& form) : QObject(&form), FForm(form) {
    QMenu* settings = form.Einstellungen1;
    settings->addSeparator();

    Gegner1 = settings->addMenu(QStringLiteral("&Gegner"));
    OpponentGroup = new QActionGroup(this);
    Brettwerk1 = Gegner1->addAction(QStringLiteral("Brettwerk"));
    Brettwerk1->setCheckable(true);
    Brettwerk1->setChecked(true);
    OpponentGroup->addAction(Brettwerk1);
    connect(Brettwerk1, &QAction::triggered, this, &TOpponentMenu::ChooseBrettwerk);
    N7 = Gegner1->addSeparator();
    AndereEngine1 = Gegner1->addAction(QStringLiteral("Andere UCI-Engine …"));
    connect(AndereEngine1, &QAction::triggered, this, &TOpponentMenu::ChooseOtherEngine);

    Staerke1 = settings->addMenu(QStringLiteral("S&tärke"));
    EloGroup = new QActionGroup(this);
    for (const int elo : EloSteps) {
        QAction* item = Staerke1->addAction(elo ? QStringLiteral("%1 Elo").arg(elo) : QStringLiteral("Volle Stärke"));
        item->setCheckable(true);
        EloGroup->addAction(item);
        connect(item, &QAction::triggered, this, [this, item] { ChooseElo(item); });
    }
    // Group actions keep the order they were added in, so this is the sixth strength item.
    EloGroup->actions().at(DefaultElo - 1)->setChecked(true);

    Bedenkzeit1 = settings->addMenu(QStringLiteral("Be&denkzeit"));
    TimeGroup = new QActionGroup(this);
    for (const int ms : MoveTimes) {
        // Example: 500 shows 0,5 sec. and 2000 shows 2 sec.; any time that is not whole seconds
        // shows as 0,5.
        const QString seconds = ms % 1000 ? QStringLiteral("0,5") : QString::number(ms / 1000);
        QAction* item = Bedenkzeit1->addAction(seconds + QStringLiteral(" sec."));
        item->setCheckable(true);
        TimeGroup->addAction(item);
        connect(item, &QAction::triggered, this, [this, item] { ChooseMoveTime(item); });
    }
    TimeGroup->actions().at(DefaultMoveTime - 1)->setChecked(true);

    // The engines are asked for their names when the user first looks into the settings.
    connect(settings, &QMenu::aboutToShow, this, &TOpponentMenu::Probe);
    // Failures the board reports for the engine reach EngineFailed; the destructor clears the hook
    // so the board never calls into a deleted menu.
    form.ChessBrd1->OnOutsideFailure = [this](const std::string& message) { EngineFailed(message); };
    UpdateEnabled();
}

TOpponentMenu::~TOpponentMenu() {
    FForm.ChessBrd1->OnOutsideFailure = nullptr;
    Shut();
}

void TOpponentMenu::Shut() {
    // The board lets go of the engine before it is destroyed; the probes are moved out first so
    // FProbes never lists a deleted probe.
    FForm.ChessBrd1->SetOutsidePlayer(nullptr);
    FEngine.reset();
    std::vector<TUciProcess*> probes;
    probes.swap(FProbes);
    for (TUciProcess* probe : probes) delete probe;
}

TUciLimits TOpponentMenu::Limits() {
    TUciLimits limits;
    // Limits for the playing engine; probes set only a 2 s handshake.
    limits.HandshakeMs = 3000;
    limits.ReadyMs = 3000;
    limits.GraceMs = 2000;
    return limits;
}

// ---- Finding engines -------------------------------------------------------------------

QStringList TOpponentMenu::InstalledEngines() {
    // Results follow the order of KnownEngines, and for each name /usr/games comes before the PATH
    // folders in their order.
    QStringList folders{QStringLiteral("/usr/games")};
    folders += QString::fromLocal8Bit(qgetenv("PATH")).split(QLatin1Char(':'), Qt::SkipEmptyParts);
    QStringList programs;
    QStringList seen;
    for (const char* name : KnownEngines)
        for (const QString& folder : folders) {
            const QFileInfo info(QDir(folder).filePath(QString::fromLatin1(name)));
            if (!info.isFile() || !info.isExecutable()) continue;
            // The same program under two folders of the PATH is one engine.
            if (seen.contains(info.canonicalFilePath())) continue;
            // Canonical paths resolve links, so a link and its target count once; the absolute
            // path, not the resolved one, is offered.
            seen.append(info.canonicalFilePath());
            programs.append(info.absoluteFilePath());
        }
    return programs;
}

void TOpponentMenu::SetCandidates(const QStringList& programs) {
    FCandidates = programs;
    // Set even for an empty list, so Probe does not search again.
    FCandidatesSet = true;
}

void TOpponentMenu::Probe() {
    if (!FCandidatesSet) SetCandidates(InstalledEngines());
    for (const QString& program : FCandidates) {
        // Each program is probed at most once, and never when it already has an item, for example
        // after being chosen from the file dialog.
        if (FProbed.contains(program) || EngineItem(program)) continue;
        FProbed.append(program);
        TUciLimits limits;
        limits.HandshakeMs = 2000;
        auto* probe = new TUciProcess(program, limits);
        FProbes.push_back(probe);
        auto done = [this, probe] {
            FProbes.erase(std::find(FProbes.begin(), FProbes.end(), probe));
            // Ended now, deleted once the call that brought its answer has returned.
            probe->Shut();
            probe->deleteLater();
        };
        probe->Client().OnIdentified = [this, probe, done] {
            // FIdentified keeps programs that answered, so EngineFailed does not remove their
            // items.
            FIdentified.append(probe->Program());
            AddEngineItem(probe->Program(), QString::fromStdString(probe->Client().Name()));
            done();
        };
        // An engine that does not answer is not offered.
        probe->OnFailure = [done](const std::string&) { done(); };
    }
}

QAction* TOpponentMenu::EngineItem(const QString& program) const {
    const auto found = FEngineItems.find(program);
    return found == FEngineItems.end() ? nullptr : found->second;
}

// One item per program path: a new one joins the radio group above separator N7, and a known one
// is only renamed. The path is kept as item data and tooltip.
QAction* TOpponentMenu::AddEngineItem(const QString& program, const QString& name) {
    QAction* item = EngineItem(program);
    if (!item) {
        item = new QAction(this);
        item->setCheckable(true);
        item->setData(program);
        OpponentGroup->addAction(item);
        Gegner1->insertAction(N7, item);
        connect(item, &QAction::triggered, this, [this, program] { ChooseEngine(program); });
        FEngineItems[program] = item;
    }
    item->setText(EscapedCaption(name));
    item->setToolTip(program);
    return item;
}

// ---- Choosing -------------------------------------------------------------------------

void TOpponentMenu::ChooseBrettwerk() {
    Brettwerk1->setChecked(true);
    FForm.ChessBrd1->SetOutsidePlayer(nullptr);
    FEngine.reset();
    UpdateEnabled();
}

void TOpponentMenu::ChooseEngine(const QString& program) {
    // Choosing the running engine again only rechecks its item; an engine that is no longer usable
    // is started anew.
    if (FEngine && FEngine->Program() == program && FEngine->Usable()) {
        EngineItem(program)->setChecked(true);
        return;
    }
    FForm.ChessBrd1->SetOutsidePlayer(nullptr);
    FEngine.reset();
    // Until the engine has told its name, its item carries the program's.
    AddEngineItem(program, EngineItem(program) ? EngineItem(program)->text().replace(QStringLiteral("&&"), QStringLiteral("&"))
                                               : QFileInfo(program).fileName())
        ->setChecked(true);
    FEngine = std::make_unique<TUciProcess>(program, Limits());
    TUciProcess* engine = FEngine.get();
    // Move time and Elo are set on the client before the board receives the engine.
    engine->Client().SetMoveTime(MoveTime());
    engine->Client().SetElo(Elo());
    engine->Client().OnIdentified = [this, engine] { Identified(engine); };
    FForm.ChessBrd1->SetOutsidePlayer(engine);
    UpdateEnabled();
}

void TOpponentMenu::Identified(TUciProcess* engine) {
    FIdentified.append(engine->Program());
    AddEngineItem(engine->Program(), QString::fromStdString(engine->Client().Name()));
    UpdateEnabled();
}

void TOpponentMenu::ChooseOtherEngine() {
    const QString program = FForm.Dialogs().OpenFileName(&FForm, QStringLiteral("UCI-Engines|*"), QString());
    if (program.isEmpty()) {
        // The item is no radio item: the opponent stays the one checked.
        return;
    }
    ChooseEngine(QFileInfo(program).absoluteFilePath());
}

void TOpponentMenu::ChooseElo(QAction* item) {
    item->setChecked(true);
    // With no engine, the checked item is read when one is chosen.
    if (FEngine) FEngine->Client().SetElo(Elo());
}

void TOpponentMenu::ChooseMoveTime(QAction* item) {
    item->setChecked(true);
    if (FEngine) FEngine->Client().SetMoveTime(MoveTime());
}

int TOpponentMenu::Elo() const {
    const int position = CheckedPosition(EloGroup);
    // Position 0, nothing checked, gives 0; otherwise the 1-based position indexes EloSteps.
    return position ? EloSteps[std::size_t(position - 1)] : 0;
}

int TOpponentMenu::MoveTime() const {
    const int position = CheckedPosition(TimeGroup);
    return MoveTimes[std::size_t(position ? position - 1 : DefaultMoveTime - 1)];
}

void TOpponentMenu::UpdateEnabled() {
    Bedenkzeit1->setEnabled(FEngine != nullptr);
    // Strength is offered only when the engine's client offers Elo.
    Staerke1->setEnabled(FEngine && FEngine->Client().OffersElo());
}

void TOpponentMenu::EngineFailed(const std::string& message) {
    // The board has let the engine go and its own player moves on; the engine's process is
    // gone. The object is deleted once the call that reported the failure has returned.
    if (FEngine) {
        // A program that never answered as an engine is not offered again.
        const QString program = FEngine->Program();
        if (QAction* item = EngineItem(program); item && !FIdentified.contains(program)) {
            FEngineItems.erase(program);
            delete item;
        }
        FEngine.release()->deleteLater();
    }
    // Checked so the menu shows the board's own player, which now plays on.
    Brettwerk1->setChecked(true);
    UpdateEnabled();
    const QString text = QString::fromStdString(message) +
                         QStringLiteral("\n\nBrettwerk spielt die Partie mit seinem eigenen Spieler weiter.");
    // Posted to the event loop so the box opens after the failure report has returned.
    QTimer::singleShot(0, this, [this, text] { FForm.Dialogs().Error(&FForm, text); });
}

// ---- Settings file ----------------------------------------------------------------------

TExtraSettings TOpponentMenu::SettingValues() const {
    // Encoded as the system writes file names; no engine gives an empty value.
    QByteArray program = FEngine ? QFile::encodeName(FEngine->Program()) : QByteArray();
    // A line end in the path would end the key's line; such a program is not kept.
    if (program.contains('\n') || program.contains('\r')) program.clear();
    const int elo = CheckedPosition(EloGroup);
    const int time = CheckedPosition(TimeGroup);
    // The flag is set when the value is the empty program or a default position.
    return {{OpponentKey, program, program.isEmpty()},
            {EloKey, QByteArray::number(elo), elo == DefaultElo},
            {MoveTimeKey, QByteArray::number(time), time == DefaultMoveTime}};
}

void TOpponentMenu::Restore(const QByteArray& ini) {
    // Values are 1-based item positions; one that is missing, not a number or out of range leaves
    // the current check.
    const std::pair<QActionGroup*, QByteArray> groups[] = {{EloGroup, EloKey}, {TimeGroup, MoveTimeKey}};
    for (const auto& [group, key] : groups) {
        const auto text = IniReadString(ini, SettingsSection, key);
        const auto value = text ? ParseIniInteger(*text) : std::nullopt;
        if (value && *value >= 1 && *value <= group->actions().size()) group->actions().at(*value - 1)->setChecked(true);
    }
    const auto program = IniReadString(ini, SettingsSection, OpponentKey);
    // The engine comes last, so ChooseEngine starts it with the restored strength and time.
    if (program && !program->isEmpty()) ChooseEngine(QFile::decodeName(*program));
}

void TOpponentMenu::RestoreFromFile(const QString& path) {
    Restore(LoadSettingsText(path));
}

