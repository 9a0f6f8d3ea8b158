// The game window: its components, menus, settings handlers, start-up and closing.

#include "Form1.h"

#include "DataFolder.h"
#include "DensePictures.h"
#include "Form2.h"
#include "GameWindowBoard.h"
#include "HelpWindow.h"
#include "OpponentMenu.h"
#include "ProgramStart.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QScreen>
#include <QScrollBar>
#include <QTextEdit>
#include <QTimer>

#include <cstdio>

namespace {

// Colours of the move log on the monitor picture (Lime text on LogBackground), the move counter
// (Green) and the status line (Red).
const QColor LogBackground(39, 39, 39);
const QColor Lime(0, 255, 0);
const QColor Green(0, 128, 0);
const QColor Red(255, 0, 0);

// A label in the form's 8-point font and the given colour. adjustSize fits it to its text, so
// callers that need a fixed width must set the geometry afterwards.
QLabel* MakeLabel(QWidget* parent, const QString& text, int x, int y, const QColor& color, bool bold) {
    auto* label = new QLabel(text, parent);
    QFont font = FormFont(SansSerif, 8, bold);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    label->move(x, y);
    label->adjustSize();
    return label;
}

// A centred picture on a see-through background. It passes the label's device pixel ratio to
// PictureAtRatio, so high-density screens get a matching pixmap.
QLabel* MakePicture(QWidget* parent, const QString& resource, const QRect& place) {
    auto* image = new QLabel(parent);
    image->setGeometry(place);
    image->setAlignment(Qt::AlignCenter);
    image->setAttribute(Qt::WA_TranslucentBackground);
    image->setPixmap(PictureAtRatio(resource, image->devicePixelRatioF()));
    return image;
}

// A black panel with a bevel of 2 and a border of 1. It is used for the move counter and the
// status line.
TPanel* MakePanel(QWidget* parent, const QRect& place, const QColor& textColor, const QFont& font) {
    auto* panel = new TPanel(parent);
    panel->setGeometry(place);
    panel->SetColor(Qt::black);
    panel->SetFontColor(textColor);
    panel->SetBevelWidth(2);
    panel->SetBorderWidth(1);
    panel->setFont(font);
    return panel;
}

} // namespace

QString ProgramFolder() {
    return DataFolder();
}

// The order of these calls matters. CreateMenus and ConnectBoard use ChessBrd1 and the clips,
// which CreateComponents makes. FormCreate reads the check marks and SettingGroups that
// CreateMenus fills. setFixedSize comes before CentreOnScreen, so the centring uses the final
// size.
TForm1::TForm1(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(QStringLiteral("Brettwerk V1.0"));
    setFont(FormFont(SansSerif, 8));

    CreateComponents();
    CreateMenus();
    ConnectBoard();
    setFixedSize(625, 479);
    CentreOnScreen(*this);

    FormCreate();
}

TForm1::~TForm1() = default;

// A null pointer brings back the window's own TDialogs.
void TForm1::SetDialogs(TDialogs* dialogs) {
    FDialogs = dialogs ? dialogs : &FDefaultDialogs;
}

// An about box given through SetAboutBox is used as is. Without one, a box is made on first use,
// parented to the window and owned by FOwnAboutBox.
TForm2* TForm1::AboutBox() {
    if (!FAboutBox) {
        FOwnAboutBox = std::make_unique<TForm2>(this);
        FAboutBox = FOwnAboutBox.get();
    }
    return FAboutBox;
}

void TForm1::CreateComponents() {
    // Only the client area is black: the menu bar and scroll bars keep the system's colours.
    auto* client = new QWidget(this);
    QPalette black = client->palette();
    black.setColor(QPalette::Window, Qt::black);
    client->setPalette(black);
    client->setAutoFillBackground(true);
    setCentralWidget(client);

    ChessBrd1 = new TChessBrd(client);
    ChessBrd1->move(0, 0);
    SetUpGameWindowBoard(*ChessBrd1);
    // The computer plays neither side at first. FormCreate gives it black once the settings are
    // loaded.
    ChessBrd1->SetCastlingAllowed(CastleSet::All());
    ChessBrd1->SetComputerPlaysBlack(false);
    ChessBrd1->SetComputerPlaysWhite(false);
    ChessBrd1->SetResizable(false);
    ChessBrd1->SetResizeMinSize(100);
    ChessBrd1->SetResizeMaxSize(1000);
    ChessBrd1->SetSearchDepth(1);
    ChessBrd1->SetThinkingPriority(tpNormal);

    Image2 = MakePicture(client, QStringLiteral(":/pictures/logo.png"), QRect(344, 8, 246, 64));
    Label1 = MakeLabel(client, QStringLiteral("Version 1.0"), 344, 64, Qt::white, true);
    // The geometry is set again after adjustSize, so the label spans the logo's 246 pixels and its
    // text is centred under it.
    Label1->setGeometry(344, 64, 246, 13);
    Label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    Label3 = MakeLabel(client, QStringLiteral("Züge:"), 120, 320, Qt::white, false);
    Panel2 = MakePanel(client, QRect(120, 336, 97, 33), Green, FormFont(SansSerif, 8, true));
    // Panel2 is the move counter and starts at move 1. Panel1 below is the status line whose
    // caption the hint code saves and restores.
    Panel2->SetCaption(QStringLiteral("1"));
    Label4 = MakeLabel(client, QStringLiteral("Status:"), 40, 369, Qt::white, false);
    Panel1 = MakePanel(client, QRect(40, 384, 265, 41), Red, PixelFont(SansSerif, 16, true));

    // w and s are the turn clips to the left and right of the counter. FormCreate loads weiss.avi
    // into w and schwarz.avi into s.
    w = new TAnimate(client);
    w->setGeometry(40, 320, 45, 45);
    s = new TAnimate(client);
    s->setGeometry(248, 320, 45, 45);

    Image3 = MakePicture(client, QStringLiteral(":/pictures/monitor.png"), QRect(328, 104, 284, 313));
    Label5 = MakeLabel(client, QStringLiteral("Protokoll"), 440, 124, Qt::black, true);

    memo1 = new QTextEdit(client);
    memo1->setGeometry(360, 152, 225, 169);
    memo1->setReadOnly(true);
    memo1->setFrameShape(QFrame::NoFrame);
    memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    memo1->setFont(FormFont(SansSerif, 8));
    QPalette logPalette = memo1->palette();
    logPalette.setColor(QPalette::Base, LogBackground);
    logPalette.setColor(QPalette::Text, Lime);
    memo1->setPalette(logPalette);
    memo1->setTextColor(Lime);
    memo1->setAcceptRichText(false);
    // The scroll bar keeps the system palette, so it does not take the log's dark colours.
    memo1->verticalScrollBar()->setPalette(SystemPalette());

    krach = new TMediaPlayer(this);

    // Timer1 paces the replay. Its 5000 ms matches N5sec1, which is checked by default, and
    // FormCreate sets it again from the checked pause item.
    Timer1 = new QTimer(this);
    Timer1->setSingleShot(false);
    Timer1->setInterval(5000);
    connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);

    // The labels lie over the pictures, in the order the form stacks them.
    Image3->lower();
    // Image3 was lowered first, so the monitor picture lies under its label and the log.
    Label5->raise();
    memo1->raise();
}

void TForm1::CreateMenus() {
    QMenuBar* bar = menuBar();

    // An empty default key sequence means the item has no shortcut.
    auto item = [this](QMenu* menu, const QString& caption, void (TForm1::*handler)(),
                       const QKeySequence& shortcut = {}) {
        QAction* action = menu->addAction(caption);
        action->setShortcut(shortcut);
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    auto radio = [this, &item](QMenu* menu, QActionGroup* group, const QString& caption,
                               void (TForm1::*handler)()) {
        QAction* action = item(menu, caption, handler);
        action->setCheckable(true);
        group->addAction(action);
        return action;
    };
    // Each radio group is exclusive, so checking one item clears the others. This is why
    // FormCreate only has to check the saved item.
    auto group = [this]() {
        auto* g = new QActionGroup(this);
        g->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
        return g;
    };

    Spiel1 = bar->addMenu(QStringLiteral("&Spiel"));
    Neu1 = item(Spiel1, QStringLiteral("&Neu"), &TForm1::Neu1Click);
    N1 = Spiel1->addSeparator();
    Laden1 = item(Spiel1, QStringLiteral("&Laden"), &TForm1::Laden1Click);
    Speichern1 = item(Spiel1, QStringLiteral("&Speichern"), &TForm1::Speichern1Click);
    N2 = Spiel1->addSeparator();
    Beenden1 = item(Spiel1, QStringLiteral("&Beenden"), &TForm1::Beenden1Click);

    Einstellungen1 = bar->addMenu(QStringLiteral("&Einstellungen"));
    QActionGroup* sides = group();
    cs = radio(Einstellungen1, sides, QStringLiteral("Computer spielt mit &schwarz"), &TForm1::csClick);
    cw = radio(Einstellungen1, sides, QStringLiteral("Computer spielt mit &weiß"), &TForm1::cwClick);
    // cs is checked by default, matching FormCreate, which always starts with the computer on
    // black.
    cs->setChecked(true);
    N3 = Einstellungen1->addSeparator();

    // One submenu of radio items for each settings key.
    struct RadioItem {
        QAction** Member;
        const char* Caption;
        void (TForm1::*Handler)();
    };
    // Each group is stored in SettingGroups at its key. Items are added in the listed order, so a
    // saved code n selects the nth item: code 3 for PowerSetting selects "Normal".
    auto settingsMenu = [&](QMenu** menu, const char* title, SettingIndex key,
                            std::initializer_list<RadioItem> items) {
        QActionGroup* g = SettingGroups[key] = group();
        *menu = Einstellungen1->addMenu(QString::fromUtf8(title));
        for (const RadioItem& i : items) *i.Member = radio(*menu, g, QString::fromUtf8(i.Caption), i.Handler);
    };
    settingsMenu(&Spielstrke2, "&Spielstärke", PowerSetting,
                 {{&Sehrniedrig1, "Sehr niedrig", &TForm1::Sehrniedrig1Click},
                  {&Niedrig1, "Niedrig", &TForm1::Niedrig1Click},
                  {&Normal1, "Normal", &TForm1::Normal1Click},
                  {&Fortgeschritten1, "Fortgeschritten", &TForm1::Fortgeschritten1Click},
                  {&Schwer1, "Hoch", &TForm1::Schwer1Click},
                  {&Sehrschwer1, "Sehr hoch", &TForm1::Sehrschwer1Click}});
    Normal1->setChecked(true);

    // The depth items are built here rather than with settingsMenu because their captions are the
    // numbers 1 to 6 and they all share N11Click. The lambda passes in the action that was
    // clicked.
    QActionGroup* depth = SettingGroups[DepthSetting] = group();
    Spielstrke1 = Einstellungen1->addMenu(QStringLiteral("&Berechnungstiefe"));
    std::array<QAction**, 6> depthItems{&N11, &N21, &N31, &N41, &N51, &N61};
    for (size_t i = 0; i < depthItems.size(); ++i) {
        QAction* action = Spielstrke1->addAction(QString::number(i + 1));
        action->setCheckable(true);
        depth->addAction(action);
        connect(action, &QAction::triggered, this, [this, action] { N11Click(action); });
        *depthItems[i] = action;
    }
    // Depth 1 is checked by default, matching SetSearchDepth(1) in CreateComponents.
    N11->setChecked(true);

    settingsMenu(&Aufstellung1, "A&ufstellung", PosSetting,
                 {{&Weioben1, "Weiß oben", &TForm1::Weioben1Click},
                  {&Weiunten1, "Weiß unten", &TForm1::Weiunten1Click}});
    Weiunten1->setChecked(true);
    settingsMenu(&Spielfiguren1, "Spiel&figuren", SetSetting,
                 {{&Set11, "Set 1", &TForm1::Set11Click},
                  {&Set21, "Set 2", &TForm1::Set21Click},
                  {&Set31, "Set 3", &TForm1::Set31Click}});
    Set11->setChecked(true);
    settingsMenu(&Animationen1, "&Animationen", AnimsSetting,
                 {{&Ein1, "&Ein", &TForm1::Ein1Click}, {&Aus1, "&Aus", &TForm1::Aus1Click}});
    Ein1->setChecked(true);
    settingsMenu(&Soundeffekte1, "Sound&effekte", SoundsSetting,
                 {{&Ein2, "&Ein", &TForm1::Ein2Click}, {&Aus2, "&Aus", &TForm1::Aus2Click}});
    Ein2->setChecked(true);
    settingsMenu(&PausebeiWiederholung1, "Pause bei &Wiederholung", PauseSetting,
                 {{&N1sec1, "1 sec.", &TForm1::N1sec1Click},
                  {&N2sec1, "2 sec.", &TForm1::N2sec1Click},
                  {&N5sec1, "5 sec.", &TForm1::N5sec1Click},
                  {&N10sec1, "10 sec.", &TForm1::N10sec1Click}});
    N5sec1->setChecked(true);

    N6 = Einstellungen1->addSeparator();
    EinstellungenfrdasnchsteMalsichern1 =
        item(Einstellungen1, QStringLiteral("Einstellungen für das nächste Mal s&ichern"),
             &TForm1::EinstellungenfrdasnchsteMalsichern1Click);

    Optionen1 = bar->addMenu(QStringLiteral("&Optionen"));
    Zugzurcknehmen1 = item(Optionen1, QStringLiteral("Zug &zurücknehmen"), &TForm1::Zugzurcknehmen1Click,
                           QKeySequence(Qt::CTRL | Qt::Key_Z));
    Zgeprotokollieren1 =
        item(Optionen1, QStringLiteral("Protokoll &speichern"), &TForm1::Zgeprotokollieren1Click);
    Protokolldrucken1 =
        item(Optionen1, QStringLiteral("Protokoll &drucken"), &TForm1::Protokolldrucken1Click);
    Wiederholung1 = item(Optionen1, QStringLiteral("&Wiederholung"), &TForm1::Wiederholung1Click,
                         QKeySequence(Qt::CTRL | Qt::Key_W));
    Wiederholungbeenden1 =
        item(Optionen1, QStringLiteral("Wiederholung &beenden"), &TForm1::Wiederholungbeenden1Click,
             QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_W));

    Hilfe1 = bar->addMenu(QStringLiteral("&Hilfe"));
    Hilfe2 = item(Hilfe1, QStringLiteral("&Hilfe"), &TForm1::Hilfe2Click, QKeySequence(Qt::Key_F1));
    N4 = Hilfe1->addSeparator();
    Programminfo1 =
        item(Hilfe1, QStringLiteral("&Programminfo"), &TForm1::Programminfo1Click, QKeySequence(Qt::Key_F2));
    CreatePgnMenus();

    // FOpponents and CreateDisplayMenu come after the other menus because CreateDisplayMenu
    // appends its items to the ends of Einstellungen1 and Optionen1.
    FOpponents = std::make_unique<TOpponentMenu>(*this);
    CreateDisplayMenu();
}

// Each event of the board is forwarded to the window's handler with the same arguments.
void TForm1::ConnectBoard() {
    ChessBrd1->OnLegalMove = [this](TChessGame* sender, Square oldSq, Square newSq) {
        ChessBrd1LegalMove(sender, oldSq, newSq);
    };
    ChessBrd1->OnCheck = [this](TChessGame* sender, Square oldSq, Square newSq) {
        ChessBrd1Check(sender, oldSq, newSq);
    };
    ChessBrd1->OnMate = [this](TChessGame* sender, Square oldSq, Square newSq) {
        ChessBrd1Mate(sender, oldSq, newSq);
    };
    ChessBrd1->OnIllegalMove = [this](TChessGame* sender, Square square) {
        ChessBrd1IllegalMove(sender, square);
    };
    ChessBrd1->OnStaleMate = [this](TChessGame* sender, Square oldSq, Square newSq) {
        ChessBrd1StaleMate(sender, oldSq, newSq);
    };
    ChessBrd1->OnThreefoldPosition = [this](TChessGame* sender) { ChessBrd1ThreefoldPosition(sender); };
    ChessBrd1->OnNoMatingMaterial = [this](TChessGame* sender) { ChessBrd1NoMatingMaterial(sender); };
    ChessBrd1->OnDraw = [this](TChessGame* sender) { ChessBrd1Draw(sender); };
}

// ---- Start-up ------------------------------------------------------------------------------

void TForm1::FormCreate() {
    // The help pages are compiled into the window's library.
    Q_INIT_RESOURCE(help);
    // The help window is pointed at this URL each time Hilfe2Click runs.
    FHelpFile = QStringLiteral("qrc:/help/index.html");

    // A missing or damaged clip leaves its area empty; the game goes on without it.
    const std::array<std::pair<TAnimate*, const char*>, 2> clips{{{w, "weiss.avi"}, {s, "schwarz.avi"}}};
    // A clip that fails to load is reported only on stderr, and start-up goes on.
    for (const auto& [clip, name] : clips)
        if (!clip->SetFileName(ProgramFolder() + QString::fromLatin1(name)))
            std::fprintf(stderr, "Brettwerk: Zugclip %s nicht geladen: %s\n", name,
                         qPrintable(clip->ErrorText()));

    const TSettingCodes codes = LoadSettingsFile(SettingsFilePath());
    // setChecked does not emit triggered, so no click handler runs here. The board is set up from
    // the resulting check marks in the lines below. Code n checks action n-1 of its group.
    for (size_t i = 0; i < SettingGroups.size(); ++i)
        SettingGroups[i]->actions().at(codes[i] - 1)->setChecked(true);

    // The side is not one of the saved settings, so every start has the computer on black, and the
    // white clip is active.
    ChessBrd1->SetComputerPlaysBlack(true);
    w->SetActive(true);

    // The last checked strength decides the priority. The exclusive group lets at most one be
    // checked.
    for (const auto& [item, priority] : Strengths())
        if (item->isChecked()) ChessBrd1->SetThinkingPriority(priority);
    // The position of the checked item (1 to 6) is the search depth itself, since the items are
    // captioned "1" to "6".
    ChessBrd1->SetSearchDepth(CheckedPosition(SettingGroups[DepthSetting]));
    ChessBrd1->SetWhiteOnTop(Weioben1->isChecked());
    if (Set11->isChecked()) ChessBrd1->SetStandardSize(Size40);
    if (Set21->isChecked()) ChessBrd1->SetStandardSize(SizeOrnel40);
    if (Set31->isChecked()) ChessBrd1->SetStandardSize(SizeKesto36);
    // Turning animations off also switches off the w clip that was activated above.
    if (Aus1->isChecked()) {
        w->SetActive(false);
        s->SetActive(false);
    }
    // Replay pauses in milliseconds: "2 sec." gives 2000.
    const std::array<std::pair<QAction*, int>, 4> pauses{
        {{N1sec1, 1000}, {N2sec1, 2000}, {N5sec1, 5000}, {N10sec1, 10000}}};
    for (const auto& [item, interval] : pauses)
        if (item->isChecked()) Timer1->setInterval(interval);
    FOpponents->RestoreFromFile(SettingsFilePath());

    // The display marks come from the same settings file and are applied last, after the menus
    // exist.
    RestoreDisplaySettings();
}

// FActivated is set before the greeting is scheduled, so later activations, for example after the
// window's own dialogs close, do not show the about box again. The zero-delay timer opens the box
// after this event has been handled.
bool TForm1::event(QEvent* e) {
    // Only the window's first activation greets the user; returning from its own dialogs
    // does not.
    if (e->type() == QEvent::WindowActivate && !FActivated) {
        FActivated = true;
        QTimer::singleShot(0, this, &TForm1::FormActivate);
    }
    return QMainWindow::event(e);
}

void TForm1::FormActivate() {
    Programminfo1Click();
}

// ---- Program -----------------------------------------------------------------------------

void TForm1::Beenden1Click() {
    // close() goes through closeEvent, so quitting from the menu also asks for confirmation.
    close();
}

void TForm1::Hilfe2Click() {
    // The help window is made on first use with no parent, so it is a separate top-level window
    // owned by FHelpWindow.
    if (!FHelpWindow) FHelpWindow = std::make_unique<THelpWindow>();
    // Only a hidden help window is moved, so a visible one stays where the user put it.
    if (!FHelpWindow->isVisible()) {
        // Beside the game window where the screen has room, so the board stays in view.
        FHelpWindow->move(frameGeometry().topRight() + QPoint(8, 0));
        const QScreen* screen = QGuiApplication::primaryScreen();
        // The help window is centred when placing it beside the game window would take it outside
        // the primary screen's available area.
        if (screen && !screen->availableGeometry().contains(FHelpWindow->frameGeometry()))
            CentreOnScreen(*FHelpWindow);
    }
    FHelpWindow->ShowContents(QUrl(FHelpFile));
}

void TForm1::Programminfo1Click() {
    // The about box is shown through Dialogs(), so tests can answer it.
    Dialogs().ShowModal(*AboutBox());
}

void TForm1::closeEvent(QCloseEvent* event) {
    // Answering "Nein" ignores the close, and the window stays open.
    if (!Dialogs().Confirm(this, QStringLiteral("Programm beenden?"))) {
        event->ignore();
        return;
    }
    // The help window is closed, the replay stopped and the opponent shut before the close is
    // accepted.
    if (FHelpWindow) FHelpWindow->close();
    StopReplay();
    FOpponents->Shut();
    event->accept();
}
