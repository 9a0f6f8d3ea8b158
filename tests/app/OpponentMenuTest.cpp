// The opponent in the game window: "Gegner" with the built-in player, the engines found and
// any other program; "Stärke" and "Bedenkzeit"; the choice kept in the settings file; an
// engine failing in the middle of a game.

#include "WindowFixture.h"

#include "ChildProcesses.h"
#include "OpponentMenu.h"

#include <QAction>
#include <QActionGroup>
#include <QFileInfo>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>

using namespace std::chrono_literals;

namespace {

// Renders a menu as one string per action: "-" for a separator, with " (checked)" and " (grey)"
// appended as they apply, e.g. "Volle Stärke (checked)".
QStringList Captions(const QMenu* menu) {
    QStringList captions;
    for (const QAction* action : menu->actions()) {
        QString caption = action->isSeparator() ? QStringLiteral("-") : action->text();
        if (action->isChecked()) caption += QStringLiteral(" (checked)");
        if (!action->isEnabled()) caption += QStringLiteral(" (grey)");
        captions.append(caption);
    }
    return captions;
}

// Answers the file dialog with a program of the test's choosing.
class EngineDialogs : public TFakeDialogs {
public:
    // Path returned from the file dialog; while it is empty the menu behaves as if the dialog was
    // cancelled.
    QString Program;
    // Each filter the dialog was opened with, so its size counts how often the dialog appeared.
    QStringList Filters;
    QString OpenFileName(QWidget*, const QString& filter, const QString&) override {
        Filters.append(filter);
        return Program;
    }
};

class OpponentMenuTest : public WindowTest {
protected:
    // The board's minimum step time is set to zero for these tests and put back to 1000 µs in
    // TearDown.
    void SetUp() override {
        WindowTest::SetUp();
        TChessBrd::SetMinimumStepTime(0us);
        // No child process may exist at the start, or the leftover checks in TearDown and the
        // tests would prove nothing.
        ASSERT_TRUE(ChildProcesses().empty());
    }
    void TearDown() override {
        WindowTest::TearDown();
        // Posted DeferredDelete events are delivered first, so objects scheduled with deleteLater
        // are really gone before the process list is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(ChildProcesses().empty()) << "an engine process was left behind";
        TChessBrd::SetMinimumStepTime(1000us);
    }

    // The scripted engine under the name that sets its way of playing.
    QString Fake(const QString& mode) {
        // The link's name chooses how the scripted engine behaves; an existing link is reused, so
        // asking twice for one mode gives the same path.
        const QString link = Folder.filePath(QStringLiteral("fake-uci-") + mode);
        if (!QFileInfo::exists(link)) QFile::link(QStringLiteral(FAKE_UCI_ENGINE), link);
        return link;
    }

    TOpponentMenu& Menu() { return *Form->Opponents(); }

    // Polls for up to 5 s until the menu has an item for the program and its text starts with
    // "Fake", the name the scripted engines report (e.g. "Fake elo").
    bool WaitForIdentified(const QString& program) {
        return QTest::qWaitFor(
            [&] {
                QAction* item = Menu().EngineItem(program);
                return item && item->text().startsWith(QStringLiteral("Fake"));
            },
            5000);
    }

    // White's move e2-e4 on the board and the opponent's answer.
    void PlayOneMove() {
        TForm1& form = *Form;
        ASSERT_TRUE(form.ChessBrd1->PlayerMove(E2, E4));
        // White to move again means the opponent has answered; if this does not happen within 10 s
        // the test stops with "no answer".
        ASSERT_TRUE(QTest::qWaitFor([&] { return form.ChessBrd1->WhiteToMove(); }, 10000)) << "no answer";
        const QStringList log = form.LogLines();
        EXPECT_TRUE(log.contains(QStringLiteral("Gegenzug:"))) << log.join('|').toStdString();
    }

    // Holds the engine links and the paths that do not exist; it is removed together with the
    // fixture.
    QTemporaryDir Folder;
};

TEST_F(OpponentMenuTest, NewItemsFollowTheSettingsAndStartAsToday) {
    TForm1& form = Start();
    TOpponentMenu& menu = Menu();
    EXPECT_EQ(Captions(menu.Gegner1), (QStringList{"Brettwerk (checked)", "-", "Andere UCI-Engine …"}));
    EXPECT_EQ(Captions(menu.Staerke1), (QStringList{"1400 Elo", "1700 Elo", "2000 Elo", "2300 Elo", "2600 Elo",
                                                    "Volle Stärke (checked)"}));
    EXPECT_EQ(Captions(menu.Bedenkzeit1),
              (QStringList{"0,5 sec.", "1 sec. (checked)", "2 sec.", "5 sec.", "10 sec."}));
    // Both only mean something for an outside engine.
    EXPECT_FALSE(menu.Staerke1->isEnabled());
    EXPECT_FALSE(menu.Bedenkzeit1->isEnabled());
    // No engine object exists until one is chosen, and the board has no outside player.
    EXPECT_EQ(menu.Engine(), nullptr);
    EXPECT_EQ(form.ChessBrd1->OutsidePlayer(), nullptr);
    EXPECT_TRUE(ChildProcesses().empty()) << "no engine is asked before the menu opens";
}

TEST_F(OpponentMenuTest, InstalledEnginesAreListedUnderTheirOwnNames) {
    const QStringList installed = TOpponentMenu::InstalledEngines();
    // Each of the two usual engine paths that is executable on this machine must be among the
    // installed engines found.
    for (const char* program : {"/usr/games/stockfish", "/usr/games/toga2"})
        if (QFileInfo(QString::fromLatin1(program)).isExecutable()) {
            EXPECT_TRUE(installed.contains(QString::fromLatin1(program))) << program;
        }
    if (installed.isEmpty()) GTEST_SKIP() << "no UCI engine installed (scripts/bootstrap installs two)";

    Start();
    TOpponentMenu& menu = Menu();
    // Opening the settings menu asks the engines; the window does not wait for them.
    emit Form->Einstellungen1->aboutToShow();
    // Probing is already true right after the signal, so the engines are asked in the background.
    EXPECT_TRUE(menu.Probing());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !menu.Probing(); }, 10000));
    for (const QString& program : installed) {
        QAction* item = menu.EngineItem(program);
        ASSERT_NE(item, nullptr) << program.toStdString();
        const QString base = QFileInfo(program).fileName();
        // Each says its own name: "Stockfish 15.1", "Toga II 4.0" and the like.
        EXPECT_TRUE(item->text().startsWith(base.left(4), Qt::CaseInsensitive)) << item->text().toStdString();
        EXPECT_NE(item->text(), base);
    }
    // The probe processes are removed via deferred deletion, so those events are delivered before
    // counting.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(ChildProcesses().empty()) << "the engines asked have ended";
}

TEST_F(OpponentMenuTest, ChoosingEachOpponent) {
    TForm1& form = Start();
    TOpponentMenu& menu = Menu();
    const QString good = Fake(QStringLiteral("good"));
    const QString elo = Fake(QStringLiteral("elo"));
    // Of the four candidates only good and elo answer; the silent one and the path to nothing are
    // left out, giving five captions in all.
    menu.SetCandidates({good, elo, Fake(QStringLiteral("silent-uci")), Folder.filePath(QStringLiteral("none"))});
    menu.Probe();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !menu.Probing(); }, 10000));
    QStringList captions = Captions(menu.Gegner1);
    ASSERT_EQ(captions.size(), 5) << captions.join('|').toStdString();
    EXPECT_EQ(captions.first(), QStringLiteral("Brettwerk (checked)"));
    // The two engines may be listed in either order, so captions 1 and 2 are checked as a set.
    EXPECT_EQ((QStringList{captions[1], captions[2]}.contains(QStringLiteral("Fake good"))), true);
    EXPECT_EQ((QStringList{captions[1], captions[2]}.contains(QStringLiteral("Fake elo"))), true);
    EXPECT_EQ(captions.mid(3), (QStringList{"-", "Andere UCI-Engine …"}));

    struct Case {
        QString Program;
        bool Rated;
    };
    for (const Case& c : {Case{good, false}, Case{elo, true}}) {
        SCOPED_TRACE(c.Program.toStdString());
        // Each case starts a new game with an empty log, so the "Gegenzug:" line found comes from
        // this engine.
        form.ChessBrd1->NewGame();
        form.ClearLog();
        menu.EngineItem(c.Program)->trigger();
        EXPECT_TRUE(menu.EngineItem(c.Program)->isChecked());
        EXPECT_FALSE(menu.Brettwerk1->isChecked());
        ASSERT_NE(menu.Engine(), nullptr);
        EXPECT_EQ(menu.Engine()->Program(), c.Program);
        EXPECT_EQ(form.ChessBrd1->OutsidePlayer(), menu.Engine());
        EXPECT_TRUE(menu.Bedenkzeit1->isEnabled());
        // Stärke is checked only once the client is Idle; the case flag says it ends enabled for
        // elo and disabled for good.
        ASSERT_TRUE(QTest::qWaitFor([&] { return menu.Engine()->Client().State() == TUciClient::TState::Idle; }, 5000));
        EXPECT_EQ(menu.Staerke1->isEnabled(), c.Rated);
        // The default move time of 1000 ms matches the checked "1 sec." item.
        EXPECT_EQ(menu.Engine()->Client().MoveTime(), 1000);
        PlayOneMove();
        // Exactly one process after switching from good to elo shows the first engine ended when
        // the second was chosen.
        EXPECT_EQ(ChildProcesses().size(), 1u);
    }
    // Strength and time go to the engine playing.
    EXPECT_TRUE(Dialogs.Errors.isEmpty()) << Dialogs.Errors.join('|').toStdString();
    ASSERT_NE(menu.Engine(), nullptr);
    // Item 1 of Stärke is "1700 Elo" and item 0 of Bedenkzeit is "0,5 sec.", hence 1700 and 500 ms
    // below.
    menu.Staerke1->actions().at(1)->trigger();
    menu.Bedenkzeit1->actions().at(0)->trigger();
    EXPECT_EQ(menu.Engine()->Client().Elo(), 1700);
    EXPECT_EQ(menu.Engine()->Client().MoveTime(), 500);

    // Going back to Brettwerk removes the engine, greys both menus and ends the process; the game
    // that follows is answered by the built-in player.
    menu.Brettwerk1->trigger();
    EXPECT_TRUE(menu.Brettwerk1->isChecked());
    EXPECT_EQ(menu.Engine(), nullptr);
    EXPECT_EQ(form.ChessBrd1->OutsidePlayer(), nullptr);
    EXPECT_FALSE(menu.Staerke1->isEnabled());
    EXPECT_FALSE(menu.Bedenkzeit1->isEnabled());
    EXPECT_TRUE(ChildProcesses().empty());
    form.ChessBrd1->NewGame();
    PlayOneMove();
}

TEST_F(OpponentMenuTest, AnyOtherEngineIsChosenInAFileDialog) {
    EngineDialogs dialogs;
    TForm1& form = Start();
    form.SetDialogs(&dialogs);
    TOpponentMenu& menu = Menu();
    // Cancelled: nothing changes.
    menu.AndereEngine1->trigger();
    EXPECT_EQ(dialogs.Filters.size(), 1);
    EXPECT_TRUE(menu.Brettwerk1->isChecked());
    EXPECT_EQ(menu.Engine(), nullptr);

    dialogs.Program = Fake(QStringLiteral("elo"));
    menu.AndereEngine1->trigger();
    ASSERT_NE(menu.Engine(), nullptr);
    ASSERT_TRUE(WaitForIdentified(dialogs.Program));
    EXPECT_EQ(menu.EngineItem(dialogs.Program)->text(), QStringLiteral("Fake elo"));
    EXPECT_TRUE(menu.EngineItem(dialogs.Program)->isChecked());
    EXPECT_TRUE(menu.Staerke1->isEnabled());
    PlayOneMove();
    // The fixture's dialogs are put back before the local ones go out of scope, so the form does
    // not keep a pointer to a destroyed object.
    form.SetDialogs(&Dialogs);
}

TEST_F(OpponentMenuTest, AFailingEngineIsReportedAndTheBuiltInPlayerAnswers) {
    TForm1& form = Start();
    TOpponentMenu& menu = Menu();
    // The scripted engine runs in crash mode; the user's move below brings the failure.
    menu.ChooseEngine(Fake(QStringLiteral("crash")));
    PlayOneMove();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Dialogs.Errors.isEmpty(); }, 5000));
    ASSERT_EQ(Dialogs.Errors.size(), 1);
    EXPECT_EQ(Dialogs.Errors[0], QStringLiteral("Die Engine „Fake crash“ ist abgestürzt.\n\n"
                                                "Brettwerk spielt die Partie mit seinem eigenen Spieler weiter."));
    EXPECT_EQ(Captions(menu.Gegner1), (QStringList{"Brettwerk (checked)", "Fake crash", "-", "Andere UCI-Engine …"}))
        << "an engine that answered once may be chosen again";
    EXPECT_EQ(menu.Engine(), nullptr);
    EXPECT_FALSE(menu.Bedenkzeit1->isEnabled());
    // The move counter and the pawn on e4 show that the user's move was kept when the engine
    // failed.
    EXPECT_EQ(form.ChessBrd1->CurrentMove(), 2);
    EXPECT_EQ(form.ChessBrd1->SquareLetter(E4), 'P') << "the user's move stays";
    // Delivering deferred deletions lets the crashed engine's objects go before the process list
    // is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(ChildProcesses().empty());
}

TEST_F(OpponentMenuTest, ChoiceStrengthAndTimeAreSavedAndRestored) {
    const QString program = Fake(QStringLiteral("elo"));
    {
        // The unrelated [Andere] section and the Power key must survive the save; the file uses
        // CRLF line ends.
        TForm1& form = Start("[Andere]\r\nx=1\r\n[Settings]\r\nPower=2\r\n");
        TOpponentMenu& menu = Menu();
        menu.ChooseEngine(program);
        menu.Staerke1->actions().at(1)->trigger();
        // Items 1 and 3 are saved as Elo=2 and Thinktime=4; item 3 is "5 sec.", restored below as
        // 5000 ms, and item 1 as 1700.
        menu.Bedenkzeit1->actions().at(3)->trigger();
        form.EinstellungenfrdasnchsteMalsichern1Click();
        EXPECT_TRUE(Dialogs.Errors.isEmpty()) << Dialogs.Errors.join('|').toStdString();
    }
    QFile file(SettingsFilePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray saved = file.readAll();
    file.close();
    // The program path is looked for in the encoding QFile uses for file names.
    for (const QByteArray& line : {QByteArray("Opponent=") + QFile::encodeName(program), QByteArray("Elo=2"),
                                   QByteArray("Thinktime=4"), QByteArray("Power=2"), QByteArray("[Andere]"),
                                   QByteArray("x=1")})
        EXPECT_TRUE(saved.contains(line)) << line.toStdString() << " in\n" << saved.toStdString();

    // The first window is destroyed before a second one is started from the saved bytes.
    Form.reset();
    Start(&saved);
    TOpponentMenu& menu = Menu();
    ASSERT_NE(menu.Engine(), nullptr);
    EXPECT_EQ(menu.Engine()->Program(), program);
    EXPECT_TRUE(menu.EngineItem(program)->isChecked());
    EXPECT_EQ(menu.Elo(), 1700);
    EXPECT_EQ(menu.MoveTime(), 5000);
    EXPECT_EQ(menu.Engine()->Client().Elo(), 1700);
    EXPECT_EQ(menu.Engine()->Client().MoveTime(), 5000);
    // Stärke is only checked after the restored engine has identified itself.
    ASSERT_TRUE(WaitForIdentified(program));
    EXPECT_TRUE(menu.Staerke1->isEnabled());
}

TEST_F(OpponentMenuTest, OddValuesGiveTheDefaults) {
    // Bad values: an empty Opponent, Elo and Thinktime out of range, a non-number, an overlong
    // number, and keys under a section other than [Settings]; each file must give the defaults.
    const char* files[] = {
        "[Settings]\nOpponent=\nElo=9\nThinktime=0\n",
        "[Settings]\nElo=x\nThinktime=99999999999\n",
        "[Other]\nOpponent=/usr/games/stockfish\nElo=1\n",
    };
    for (const char* ini : files) {
        SCOPED_TRACE(ini);
        Start(ini);
        TOpponentMenu& menu = Menu();
        EXPECT_TRUE(menu.Brettwerk1->isChecked());
        EXPECT_EQ(menu.Engine(), nullptr);
        // Elo 0 is the value that goes with the default "Volle Stärke" item.
        EXPECT_EQ(menu.Elo(), 0);
        EXPECT_EQ(menu.MoveTime(), 1000);
    }
}

TEST_F(OpponentMenuTest, AChosenEngineThatIsGoneIsReportedAtStart) {
    // The saved opponent is a path that never existed in the temporary folder.
    Start(QByteArray("[Settings]\nOpponent=" + QFile::encodeName(Folder.filePath(QStringLiteral("gone"))) + "\n"));
    TOpponentMenu& menu = Menu();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Dialogs.Errors.isEmpty(); }, 5000));
    EXPECT_TRUE(Dialogs.Errors[0].contains(QStringLiteral("ließ sich nicht starten"))) << Dialogs.Errors[0].toStdString();
    EXPECT_EQ(Captions(menu.Gegner1), (QStringList{"Brettwerk (checked)", "-", "Andere UCI-Engine …"}))
        << "a program that never answered is not offered";
    // The game is still played, by the built-in player.
    PlayOneMove();
}

TEST_F(OpponentMenuTest, ClosingTheWindowEndsTheEngineAtOnce) {
    TForm1& form = Start();
    // In hang mode the engine never answers, so it is still Thinking when the window closes.
    Menu().ChooseEngine(Fake(QStringLiteral("hang")));
    ASSERT_TRUE(form.ChessBrd1->PlayerMove(E2, E4));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Menu().Engine()->Client().State() == TUciClient::TState::Thinking; }, 5000));
    // A queued yes answers any question the close asks.
    Dialogs.Answers = {true};
    EXPECT_TRUE(form.close());
    // The process list is empty straight after close(), with no waiting.
    EXPECT_TRUE(ChildProcesses().empty());
}

} // namespace
