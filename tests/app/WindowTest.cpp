// The game window: its layout, its menus, the settings handlers, start-up from the settings
// file, saving it, the about box, the help and closing.

#include "WindowFixture.h"

#include "Form2.h"
#include "HelpWindow.h"
#include "ProgramStart.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCoreApplication>
#include <QFontInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QWindow>
#include <QRegularExpression>
#include <QTest>
#include <QTextBrowser>
#include <QTextEdit>
#include <QTimer>

namespace {

// Drives the game window through the WindowTest fixture: each test builds a fresh window,
// optionally from given settings text, with its boxes answered by TFakeDialogs, which records
// modal boxes, questions and errors and answers questions from Answers. The checks cover fixed
// layout and colours, the board's start-up properties, the German menus, radio groups, how
// handlers and the settings file set the board and timer, saving and restarting, a failed save,
// the about box, the help pages, closing, and a message box opening during a drag. Captions
// renders a menu as one string per item, '-' for a separator plus marks for a checked item and a
// shortcut, so a whole menu compares as one list.
QStringList Captions(const QMenu* menu) {
    QStringList captions;
    for (const QAction* action : menu->actions()) {
        QString caption = action->isSeparator() ? QStringLiteral("-") : action->text();
        if (action->isChecked()) caption += QStringLiteral(" (checked)");
        if (!action->shortcut().isEmpty())
            caption += QStringLiteral(" [") + action->shortcut().toString() + ']';
        captions.append(caption);
    }
    return captions;
}

TEST_F(WindowTest, ComponentsSitWhereTheFormPutsThem) {
    TForm1& form = Start();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Brettwerk V1.0"));
    // Equal minimum and maximum size below make the window fixed at this size.
    EXPECT_EQ(form.size(), QSize(625, 479));
    EXPECT_EQ(form.minimumSize(), form.maximumSize());
    EXPECT_EQ(form.centralWidget()->palette().color(QPalette::Window), QColor(Qt::black));

    // Geometry is relative to each widget's parent, in pixels.
    const std::pair<QWidget*, QRect> places[] = {
        {form.ChessBrd1, QRect(0, 0, 320, 320)}, {form.Image2, QRect(344, 8, 246, 64)},
        {form.Label1, QRect(344, 64, 246, 13)},  {form.Panel2, QRect(120, 336, 97, 33)},
        {form.Panel1, QRect(40, 384, 265, 41)},  {form.w, QRect(40, 320, 45, 45)},
        {form.s, QRect(248, 320, 45, 45)},       {form.Image3, QRect(328, 104, 284, 313)},
        {form.memo1, QRect(360, 152, 225, 169)},
    };
    // The class name in the message tells which entry failed.
    for (const auto& [widget, place] : places)
        EXPECT_EQ(widget->geometry(), place) << widget->metaObject()->className();
    EXPECT_EQ(form.Label3->pos(), QPoint(120, 320));
    EXPECT_EQ(form.Label4->pos(), QPoint(40, 369));
    EXPECT_EQ(form.Label5->pos(), QPoint(440, 124));

    EXPECT_EQ(form.Label1->text(), QStringLiteral("Version 1.0"));
    EXPECT_TRUE(form.Label1->font().bold());
    EXPECT_EQ(form.Label3->text(), QStringLiteral("Züge:"));
    EXPECT_EQ(form.Label4->text(), QStringLiteral("Status:"));
    EXPECT_EQ(form.Label5->text(), QStringLiteral("Protokoll"));
    EXPECT_EQ(form.Panel2->Caption(), QStringLiteral("1"));
    EXPECT_EQ(form.Panel1->Caption(), QString());
    EXPECT_EQ(form.Panel1->font().pixelSize(), 16);
    EXPECT_TRUE(form.Panel1->font().bold());
    EXPECT_TRUE(form.Panel2->font().bold());

    EXPECT_TRUE(form.memo1->isReadOnly());
    EXPECT_EQ(form.memo1->palette().color(QPalette::Base), QColor(39, 39, 39));
    EXPECT_EQ(form.memo1->palette().color(QPalette::Text), QColor(0, 255, 0));
    EXPECT_EQ(form.memo1->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(form.memo1->frameShape(), QFrame::NoFrame);

    EXPECT_FALSE(form.Timer1->isActive());
    EXPECT_FALSE(form.Timer1->isSingleShot());
    // 5000 ms matches the checked 5 sec. item, the default pause code 3.
    EXPECT_EQ(form.Timer1->interval(), 5000);
}

TEST_F(WindowTest, TheBoardHasTheGameWindowsProperties) {
    TForm1& form = Start();
    TChessBrd& board = *form.ChessBrd1;
    // Square and border size fix the pixel grid used by the drag test below: a square's centre
    // lies at 20 + column × 35 + 17.
    EXPECT_EQ(board.SizeOfSquare(), 35);
    EXPECT_EQ(board.SizeOfBorder(), 20);
    EXPECT_EQ(board.DisplayCoords(), CoordSet(West | North));
    EXPECT_TRUE(board.BoardLines());
    EXPECT_TRUE(board.AnimateMoves());
    EXPECT_EQ(board.AnimationDelay(), 0);
    EXPECT_FALSE(board.Resizable());
    // Sixty-four characters, eighth rank first and the a-file first within each rank, capitals for
    // White, a space for an empty square.
    EXPECT_EQ(board.Position(), "rnbqkbnrpppppppp                                PPPPPPPPRNBQKBNR");
    EXPECT_TRUE(board.WhiteToMove());
    EXPECT_EQ(board.CurrentMove(), 1);
    // After start-up the computer plays Black.
    EXPECT_TRUE(board.ComputerPlaysBlack());
    EXPECT_FALSE(board.ComputerPlaysWhite());
    // Depth 1 and normal priority follow from the default codes: depth code 1, and power code 3
    // for the third strength item.
    EXPECT_EQ(board.SearchDepth(), 1);
    EXPECT_EQ(board.ThinkingPriority(), tpNormal);
    EXPECT_EQ(board.StandardSize(), Size40);
    EXPECT_FALSE(board.WhiteOnTop());
    EXPECT_TRUE(form.w->Active());
    EXPECT_FALSE(form.s->Active());
    // The clip names are checked by their ending only, so the folder they come from can vary.
    EXPECT_TRUE(form.w->FileName().endsWith(QStringLiteral("/weiss.avi")));
    EXPECT_TRUE(form.s->FileName().endsWith(QStringLiteral("/schwarz.avi")));
}

TEST_F(WindowTest, MenusInGerman) {
    TForm1& form = Start();
    QStringList bar;
    for (const QAction* action : form.menuBar()->actions()) bar.append(action->text());
    // Bar captions keep their ampersands, which mark the access keys.
    EXPECT_EQ(bar, (QStringList{"&Spiel", "&Einstellungen", "&Optionen", "&Hilfe"}));

    // PGN and FEN items follow the game window's own ones.
    EXPECT_EQ(Captions(form.Spiel1), (QStringList{"&Neu", "-", "&Laden", "&Speichern", "-", "&Beenden", "-",
                                                  "Partie als PGN speichern …", "Partie aus PGN laden …"}));
    EXPECT_EQ(Captions(form.Einstellungen1),
              (QStringList{"Computer spielt mit &schwarz (checked)", "Computer spielt mit &weiß", "-",
                           "&Spielstärke", "&Berechnungstiefe", "A&ufstellung", "Spiel&figuren",
                           "&Animationen", "Sound&effekte", "Pause bei &Wiederholung", "-",
                           "Einstellungen für das nächste Mal s&ichern", "-", "&Gegner", "S&tärke",
                           "Be&denkzeit", "-", "Anzeige"}));
    // Power codes 1 to 6 pick these items in order, so the default 3 checks Normal.
    EXPECT_EQ(Captions(form.Spielstrke2), (QStringList{"Sehr niedrig", "Niedrig", "Normal (checked)",
                                                       "Fortgeschritten", "Hoch", "Sehr hoch"}));
    EXPECT_EQ(Captions(form.Spielstrke1), (QStringList{"1 (checked)", "2", "3", "4", "5", "6"}));
    EXPECT_EQ(Captions(form.Aufstellung1), (QStringList{"Weiß oben", "Weiß unten (checked)"}));
    EXPECT_EQ(Captions(form.Spielfiguren1), (QStringList{"Set 1 (checked)", "Set 2", "Set 3"}));
    EXPECT_EQ(Captions(form.Animationen1), (QStringList{"&Ein (checked)", "&Aus"}));
    EXPECT_EQ(Captions(form.Soundeffekte1), (QStringList{"&Ein (checked)", "&Aus"}));
    // Pause codes 1 to 4 map to 1, 2, 5 and 10 seconds, as the timer checks further down confirm.
    EXPECT_EQ(Captions(form.PausebeiWiederholung1),
              (QStringList{"1 sec.", "2 sec.", "5 sec. (checked)", "10 sec."}));
    EXPECT_EQ(Captions(form.Optionen1),
              (QStringList{"Zug &zurücknehmen [Ctrl+Z]", "Protokoll &speichern", "Protokoll &drucken",
                           "&Wiederholung [Ctrl+W]", "Wiederholung &beenden [Ctrl+Shift+W]", "-",
                           "Stellung kopieren (FEN)", "Stellung einfügen (FEN)", "-", "Tipp [F3]"}));
    EXPECT_EQ(Captions(form.Hilfe1), (QStringList{"&Hilfe [F1]", "-", "&Programminfo [F2]"}));

    // Shortcut names as a German user reads them in the menu.
    EXPECT_EQ(form.Zugzurcknehmen1->shortcut().toString(QKeySequence::NativeText), QStringLiteral("Strg+Z"));
    EXPECT_EQ(form.Wiederholungbeenden1->shortcut().toString(QKeySequence::NativeText),
              QStringLiteral("Strg+Umschalt+W"));
}

TEST_F(WindowTest, QtsOwnTextsAndTheFontsAreGerman) {
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("&Ja"));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&No"), QStringLiteral("&Nein"));
    // QFontInfo reports the font actually resolved, so these checks fail if the Liberation fonts
    // are missing and another family stands in.
    EXPECT_EQ(QFontInfo(FormFont(SansSerif, 8)).family(), QStringLiteral("Liberation Sans"));
    EXPECT_EQ(QFontInfo(FormFont(SansSerif, 8)).pixelSize(), 11);
    EXPECT_EQ(QFontInfo(PixelFont(Serif, 13)).family(), QStringLiteral("Liberation Serif"));
}

TEST_F(WindowTest, RadioItemsOfAGroupExcludeEachOther) {
    TForm1& form = Start();
    // After cw is triggered, cs must lose its check mark, as in any two-item radio pair.
    form.cw->trigger();
    EXPECT_TRUE(form.cw->isChecked());
    EXPECT_FALSE(form.cs->isChecked());
    // SettingGroups holds the groups in the settings' field order; each item is triggered in turn
    // and must then be the only checked one of its group.
    for (QActionGroup* group : form.SettingGroups) {
        const QList<QAction*> items = group->actions();
        for (QAction* item : items) {
            item->trigger();
            for (QAction* other : items)
                EXPECT_EQ(other->isChecked(), other == item) << other->text().toStdString();
        }
        // Choosing the checked item again keeps it checked.
        items.last()->trigger();
        EXPECT_TRUE(items.last()->isChecked());
    }
}

TEST_F(WindowTest, SettingsHandlersTakeEffectAtOnce) {
    TForm1& form = Start();
    TChessBrd& board = *form.ChessBrd1;

    form.cw->trigger();
    EXPECT_TRUE(board.ComputerPlaysWhite());
    EXPECT_FALSE(board.ComputerPlaysBlack());
    form.cs->trigger();
    EXPECT_FALSE(board.ComputerPlaysWhite());
    EXPECT_TRUE(board.ComputerPlaysBlack());

    // Each strength item sets the board's thinking priority, checked pair by pair in menu order.
    const std::pair<QAction*, TThreadPriority> strengths[] = {
        {form.Sehrniedrig1, tpLowest},   {form.Niedrig1, tpLower}, {form.Normal1, tpNormal},
        {form.Fortgeschritten1, tpIdle}, {form.Schwer1, tpHigher}, {form.Sehrschwer1, tpHighest},
    };
    for (const auto& [item, priority] : strengths) {
        item->trigger();
        EXPECT_EQ(board.ThinkingPriority(), priority) << item->text().toStdString();
    }

    const QAction* depths[] = {form.N11, form.N21, form.N31, form.N41, form.N51, form.N61};
    // Going from 6 down to 1 makes every trigger change the depth and leaves the default 1 at the
    // end; the const_cast is needed because the array holds pointers to const.
    for (int depth = 6; depth >= 1; --depth) {
        const_cast<QAction*>(depths[depth - 1])->trigger();
        EXPECT_EQ(board.SearchDepth(), depth);
    }

    form.Weioben1->trigger();
    EXPECT_TRUE(board.WhiteOnTop());
    form.Weiunten1->trigger();
    EXPECT_FALSE(board.WhiteOnTop());

    // Set 1 comes last so the board ends on its default Size40.
    const std::pair<QAction*, StandardSet> sets[] = {
        {form.Set21, SizeOrnel40}, {form.Set31, SizeKesto36}, {form.Set11, Size40}};
    for (const auto& [item, set] : sets) {
        item->trigger();
        EXPECT_EQ(board.StandardSize(), set);
    }

    // 5 sec. comes last, leaving the default interval of 5000 ms.
    const std::pair<QAction*, int> pauses[] = {
        {form.N1sec1, 1000}, {form.N2sec1, 2000}, {form.N10sec1, 10000}, {form.N5sec1, 5000}};
    for (const auto& [item, interval] : pauses) {
        item->trigger();
        EXPECT_EQ(form.Timer1->interval(), interval);
    }

    // "Aus" stops both clips at once; "Ein" starts none before the next move.
    EXPECT_TRUE(form.w->Active());
    form.Aus1->trigger();
    EXPECT_FALSE(form.w->Active());
    EXPECT_FALSE(form.s->Active());
    form.Ein1->trigger();
    EXPECT_FALSE(form.w->Active());
    EXPECT_FALSE(form.s->Active());

    form.Aus2->trigger();
    EXPECT_TRUE(form.Aus2->isChecked());
    form.Ein2->trigger();
    EXPECT_TRUE(form.Ein2->isChecked());
}

TEST_F(WindowTest, StartUpFromTheSettingsFile) {
    {
        // Values outside the lists leave the form's items checked.
        TForm1& form = Start("[Settings]\nPower=9\nDepth=0\npause=5\n");
        // Besides the check marks, board and timer keep the values those items stand for.
        EXPECT_TRUE(form.Normal1->isChecked());
        EXPECT_EQ(form.ChessBrd1->ThinkingPriority(), tpNormal);
        EXPECT_TRUE(form.N11->isChecked());
        EXPECT_EQ(form.ChessBrd1->SearchDepth(), 1);
        EXPECT_TRUE(form.N5sec1->isChecked());
        EXPECT_EQ(form.Timer1->interval(), 5000);
    }
    {
        TForm1& form = Start("[Settings]\npause=1\n");
        EXPECT_TRUE(form.N1sec1->isChecked());
        EXPECT_EQ(form.Timer1->interval(), 1000);
    }
    {
        TForm1& form = Start("[Settings]\nanims=2\n");
        EXPECT_TRUE(form.Aus1->isChecked());
        EXPECT_FALSE(form.w->Active());
        EXPECT_FALSE(form.s->Active());
    }
    {
        // Power=4 checks the fourth strength item, Pos=1 puts White on top, Set=3 picks
        // SizeKesto36, sounds=2 checks Aus2 and pause=4 gives 10000 ms; anims is absent, so w
        // stays active.
        TForm1& form = Start("[Settings]\nPower=4\nDepth=5\nPos=1\nSet=3\nsounds=2\npause=4\n");
        EXPECT_TRUE(form.Fortgeschritten1->isChecked());
        EXPECT_EQ(form.ChessBrd1->ThinkingPriority(), tpIdle);
        EXPECT_EQ(form.ChessBrd1->SearchDepth(), 5);
        EXPECT_TRUE(form.ChessBrd1->WhiteOnTop());
        EXPECT_EQ(form.ChessBrd1->StandardSize(), SizeKesto36);
        EXPECT_TRUE(form.Aus2->isChecked());
        EXPECT_EQ(form.Timer1->interval(), 10000);
        EXPECT_TRUE(form.w->Active());
    }
}

TEST_F(WindowTest, SavingAndRestartingRestoresEveryCheckMark) {
    // Every item of every group once, so each position is written and read back.
    for (int round = 0; round < 6; ++round) {
        // From round 1 on, this start reads the previous round's file, which the items triggered
        // below then override.
        TForm1& form = Start();
        // Choosing the other side first lets the restart show that this choice is not kept.
        form.cw->trigger();
        TSettingCodes chosen{};
        for (size_t g = 0; g < form.SettingGroups.size(); ++g) {
            const QList<QAction*> items = form.SettingGroups[g]->actions();
            // Index is the round modulo the group's size: in round 5 the six strength items give
            // index 5, the four pause items 1 and two-item groups 1, so every item of every group
            // is used within six rounds.
            const int index = round % int(items.size());
            items[index]->trigger();
            // Codes count from 1, so item index 0 is stored as code 1.
            chosen[g] = index + 1;
        }
        form.EinstellungenfrdasnchsteMalsichern1->trigger();
        EXPECT_TRUE(Dialogs.Errors.isEmpty());

        // Start without text writes no file, and the fixture removes the file only in SetUp and
        // TearDown, so this start reads what the save just wrote.
        TForm1& again = Start();
        // CheckedSettings reads the checked items back as codes, in the same field order as
        // chosen.
        EXPECT_EQ(again.CheckedSettings(), chosen) << "round " << round;
        // The computer's side is not stored: it plays Black after every start.
        EXPECT_TRUE(again.cs->isChecked());
        EXPECT_TRUE(again.ChessBrd1->ComputerPlaysBlack());
        EXPECT_FALSE(again.ChessBrd1->ComputerPlaysWhite());
    }
}

TEST_F(WindowTest, AFailedSaveIsReportedAndChangesNothing) {
    TForm1& form = Start();
    // mkpath makes a folder at the file's own path, so the save cannot replace it.
    ASSERT_TRUE(QDir().mkpath(SettingsFilePath())); // a folder in the file's place
    form.Sehrschwer1->trigger();
    form.EinstellungenfrdasnchsteMalsichern1->trigger();
    ASSERT_EQ(Dialogs.Errors.size(), 1);
    EXPECT_TRUE(Dialogs.Errors[0].contains(SettingsFilePath()));
    EXPECT_TRUE(
        Dialogs.Errors[0].startsWith(QStringLiteral("Die Einstellungen konnten nicht gespeichert werden.")));
    // The failed save leaves the chosen strength in place in the menu and on the board.
    EXPECT_TRUE(form.Sehrschwer1->isChecked());
    EXPECT_EQ(form.ChessBrd1->ThinkingPriority(), tpHighest);
    // The folder must be removed here because TearDown only removes a file.
    EXPECT_TRUE(QDir().rmdir(SettingsFilePath()));
}

TEST_F(WindowTest, TheAboutBoxGreetsOnceAndAgainOnlyWhenAsked) {
    TForm1& form = Start();
    form.show();
    // The about box comes up after show without a direct call, so QTRY_COMPARE waits for it within
    // its timeout.
    QTRY_COMPARE(Dialogs.Modals, QStringList{QStringLiteral("Programminfo")});

    // Activating the window again does not show it again.
    QWidget other;
    other.show();
    other.activateWindow();
    // Events are processed so the other window really takes activation before the form gets it
    // back.
    QCoreApplication::processEvents();
    form.activateWindow();
    // The 50 ms wait lets any box queued by the reactivation appear before counting.
    QTest::qWait(50);
    EXPECT_EQ(Dialogs.Modals.size(), 1);

    // The menu item shows the box at once, with no wait needed.
    form.Programminfo1->trigger();
    EXPECT_EQ(Dialogs.Modals.size(), 2);
    EXPECT_EQ(form.Programminfo1->shortcut(), QKeySequence(Qt::Key_F2));
    form.hide();
}

TEST_F(WindowTest, TheAboutBox) {
    TForm2 box;
    EXPECT_EQ(box.windowTitle(), QStringLiteral("Programminfo"));
    EXPECT_EQ(box.size(), QSize(503, 313));
    EXPECT_EQ(box.palette().color(QPalette::Window), QColor(0, 0, 64));
    EXPECT_FALSE(box.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(box.Image1->geometry(), QRect(0, 0, 250, 250));
    EXPECT_EQ(box.Image2->geometry(), QRect(256, 0, 246, 64));
    EXPECT_EQ(box.Label1->geometry(), QRect(272, 128, 220, 13));
    EXPECT_EQ(box.Label1->text(), QStringLiteral("Version 1.0"));
    EXPECT_EQ(box.BitBtn1->geometry(), QRect(214, 280, 75, 25));
    EXPECT_TRUE(box.BitBtn1->isDefault());

    // Enter presses OK, which closes the box.
    QTimer::singleShot(0, &box, [&box] { QTest::keyClick(&box, Qt::Key_Return); });
    // The zero-delay timer fires only once exec runs its own event loop, so the key press reaches
    // the shown box; Accepted proves OK, the default button, took it.
    EXPECT_EQ(box.exec(), QDialog::Accepted);
    EXPECT_FALSE(box.isVisible());
}

TEST_F(WindowTest, HelpOpensAtItsContentsAndClosesWithTheWindow) {
    TForm1& form = Start();
    form.show();
    EXPECT_EQ(form.Hilfe2->shortcut(), QKeySequence(Qt::Key_F1));
    form.Hilfe2->trigger();
    THelpWindow* help = form.HelpWindow();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    // The help browser opens at the contents page among the resources.
    EXPECT_EQ(help->Browser()->source(), QUrl(QStringLiteral("qrc:/help/index.html")));
    EXPECT_TRUE(help->Browser()->toPlainText().contains(QStringLiteral("Inhalt")));

    // The fake answers the closing question with yes, and the help window closes along with the
    // game window.
    Dialogs.Answers = {true};
    EXPECT_TRUE(form.close());
    EXPECT_FALSE(help->isVisible());
}

TEST_F(WindowTest, EveryHelpPageIsReachableFromTheContentsAndEveryLinkLeadsSomewhere) {
    Start(); // the window brings its help pages along
    QStringList pages = QDir(QStringLiteral(":/help")).entryList({QStringLiteral("*.html")});
    // At least the contents page and one more.
    ASSERT_GE(pages.size(), 2);
    QStringList linkedFromContents;
    // Captures each href value; links are taken as names relative to :/help/.
    const QRegularExpression href(QStringLiteral("href=\"([^\"]+)\""));
    for (const QString& page : pages) {
        QFile file(QStringLiteral(":/help/") + page);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(file.readAll());
        for (const QRegularExpressionMatch& link : href.globalMatch(html)) {
            EXPECT_TRUE(QFile::exists(QStringLiteral(":/help/") + link.captured(1)))
                << page.toStdString() << " -> " << link.captured(1).toStdString();
            if (page == QStringLiteral("index.html")) linkedFromContents.append(link.captured(1));
        }
    }
    pages.removeOne(QStringLiteral("index.html"));
    // Every page apart from the contents must be linked from it.
    for (const QString& page : pages) EXPECT_TRUE(linkedFromContents.contains(page)) << page.toStdString();
}

TEST_F(WindowTest, ClosingAsksAndNoKeepsEverything) {
    TForm1& form = Start();
    form.show();
    // One move gives log, board and counter something a wrong close would lose.
    form.ChessBrd1->PerformMove(E2, E4);
    const QStringList log = form.LogLines();
    const QString position = QString::fromStdString(form.ChessBrd1->Position());

    // No answers the question, so close returns false and everything stays; the counter still
    // shows 1 because after e2-e4 it is Black's turn within move 1.
    Dialogs.Answers = {false};
    EXPECT_FALSE(form.close());
    EXPECT_EQ(Dialogs.Questions, QStringList{QStringLiteral("Programm beenden?")});
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.LogLines(), log);
    EXPECT_EQ(form.Panel2->Caption(), QStringLiteral("1"));
    EXPECT_EQ(QString::fromStdString(form.ChessBrd1->Position()), position);

    // "Beenden" closes the same way.
    Dialogs.Answers = {true};
    // A second question is asked, and the yes answer closes the window.
    form.Beenden1->trigger();
    EXPECT_EQ(Dialogs.Questions.size(), 2);
    EXPECT_FALSE(form.isVisible());
}

// A box that opens while the user holds a piece takes the mouse: the piece goes back, and
// the box's button answers a click. Here the computer's mating move arrives mid-drag.
TEST_F(WindowTest, AMessageBoxInTheMiddleOfADragIsAnsweredWithTheMouse) {
    TForm1& form = Start();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QTRY_VERIFY(!Dialogs.Modals.isEmpty()); // the about box, answered
    form.SetDialogs(nullptr);               // real boxes from here on
    TChessBrd& board = *form.ChessBrd1;
    // Without animation each PerformMove completes at once.
    board.SetAnimateMoves(false);
    // f3, e5 and g4 leave White open to the mate Qd8-h4.
    for (const auto& [from, to] : {std::pair{F2, F3}, {E7, E5}, {G2, G4}})
        ASSERT_TRUE(board.PerformMove(from, to));

    // The user lifts the a-pawn while Black is to move.
    const QPoint a2(20 + 17, 20 + 6 * 35 + 17);
    QTest::mousePress(&board, Qt::LeftButton, {}, a2);
    // Two moves, 10 and then 35 pixels upward, carry the pointer far enough that the board reports
    // a drag.
    QTest::mouseMove(&board, a2 + QPoint(0, -10));
    QTest::mouseMove(&board, a2 + QPoint(0, -35));
    ASSERT_TRUE(board.PieceDragged());

    // Clicks the box's button once it is up; should the click not reach it, the box is
    // closed by other means so that the test ends.
    bool clicked = false;
    // Every 20 ms the timer looks for an active message box; it keeps running while PerformMove
    // waits inside the box's event loop.
    QTimer answer;
    answer.setInterval(20);
    int rounds = 0;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        if (!clicked) {
            clicked = true;
            EXPECT_EQ(box->text(), QStringLiteral("Schachmatt. Schwarz gewinnt."));
            // Through the box's window, as the window system delivers a click, so that a
            // grab held by the board would take it.
            QAbstractButton* ok = box->button(QMessageBox::Ok);
            // The click position is the button's centre mapped into the box, since the click is
            // sent to the box's window.
            QTest::mouseClick(box->windowHandle(), Qt::LeftButton, {}, ok->mapTo(box, ok->rect().center()));
        } else if (++rounds > 25) {
            box->done(QMessageBox::Ok);
        }
    });
    answer.start();
    ASSERT_TRUE(board.PerformMove(D8, H4)); // returns once the box is closed
    answer.stop();
    EXPECT_TRUE(clicked);
    EXPECT_EQ(rounds, 0) << "the click did not reach the box";
    // The drag has ended, no widget still grabs mouse or keyboard, the pawn is back on a2 and the
    // status shows the mate rather than a refused move.
    EXPECT_FALSE(board.PieceDragged());
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    EXPECT_EQ(QWidget::keyboardGrabber(), nullptr);
    EXPECT_EQ(board.SquareLetter(A2), 'P') << "the pawn went back";
    EXPECT_EQ(form.Panel1->Caption(), QStringLiteral("Weiß im Schachmatt")) << "no refused move is reported";

    form.SetDialogs(&Dialogs);
    form.hide();
}

} // namespace
