/*
 * Talks UCI to an engine process through a state machine. The client starts in Starting. It sends
 * "uci" and collects the name and options until "uciok" (Handshake), then rests in Idle. When
 * strength settings changed, it sends them with "isready" and waits for "readyok" (Syncing). A
 * search is "position" plus "go movetime" (Thinking), and "stop" turns it into Stopping, and
 * "bestmove" returns the client to Idle. Only one waiting position is kept, and Next sends it out
 * whenever the state is Idle. Each waiting state arms a timer, and a timeout, bad output, an exit
 * or an illegal move all go through Fail, which kills the process and reports in German.
 */
#include "UciClient.h"

#include "ChessGame.h"
#include "Fen.h"
#include "MessageText.h"

#include <algorithm>
#include <charconv>

namespace {


std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// The words of a line, split at blanks and tabs.
std::vector<std::string_view> Words(std::string_view s) {
    // Runs of separators yield no empty words, so "  go  on " gives "go" and "on"; the views point
    // into s, which must outlive them.
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
        const std::size_t start = i;
        while (i < s.size() && s[i] != ' ' && s[i] != '\t') ++i;
        if (i > start) words.push_back(s.substr(start, i - start));
    }
    return words;
}

// The whole first word must match, so "optional" does not count as "option".
bool IsWord(std::string_view line, std::string_view word) {
    const auto words = Words(line);
    return !words.empty() && words[0] == word;
}

// The whole text must be a number: "12x", "" or a value outside int's range gives fallback.
int ToInt(std::string_view s, int fallback) {
    int value = fallback;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    return error == std::errc() && end == s.data() + s.size() ? value : fallback;
}

// UCI is text: control characters other than a tab mean the engine prints something else.
bool IsText(std::string_view line) {
    return std::none_of(line.begin(), line.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        // Bytes from 0x80 up pass, so UTF-8 text is accepted; DEL counts as a control character.
        return (u < 0x20 && c != '\t') || u == 0x7f;
    });
}

// Milliseconds as seconds with a decimal comma and no trailing zeros: 1500 gives "1,5", 2050 gives
// "2,05" (1050 cut to "050", then "05"), 3000 gives "3".
std::string Seconds(int ms) {
    std::string s = std::to_string(ms / 1000);
    if (ms % 1000) {
        std::string fraction = std::to_string(1000 + ms % 1000).substr(1);
        while (fraction.back() == '0') fraction.pop_back();
        s += "," + fraction;
    }
    return s;
}

} // namespace

// The shown name appears in messages until the engine names itself during the handshake.
TUciClient::TUciClient(TIo& io, std::string shownName, TUciLimits limits)
    : FIo(io), FLimits(limits), FName(std::move(shownName)) {}

// ---- The process --------------------------------------------------------------------------

void TUciClient::Started() {
    // Only the first start report counts; the handshake timer begins with "uci".
    if (FState != TState::Starting) return;
    FState = TState::Handshake;
    FIo.Send("uci");
    FIo.SetTimer(FLimits.HandshakeMs);
}

void TUciClient::StartFailed(const std::string& reason) {
    // A client that has already failed or ended reports nothing more.
    if (FState == TState::Failed || FState == TState::Ended) return;
    Fail("ließ sich nicht starten" + (reason.empty() ? std::string() : " (" + reason + ")") + ".");
}

// Bytes arrive in arbitrary chunks; complete lines are taken from the buffer's front with a
// trailing \r dropped, and an unfinished line stays for the next chunk.
void TUciClient::Output(std::string_view bytes) {
    if (FState == TState::Failed || FState == TState::Ended) return;
    FBuffer.append(bytes);
    std::size_t start = 0;
    for (;;) {
        const std::size_t nl = FBuffer.find('\n', start);
        if (nl == std::string::npos) break;
        std::string_view line(FBuffer.data() + start, nl - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        start = nl + 1;
        // A line handled may end the conversation or start a search; what is left of the
        // buffer is kept apart from it.
        std::string copy(line);
        FBuffer.erase(0, start);
        start = 0;
        Line(copy);
        // After a failure or an end, the rest of the buffer is left unread.
        if (FState == TState::Failed || FState == TState::Ended) return;
    }
    // Only the unfinished remainder is measured here, so the limit applies to one line still
    // lacking its newline.
    if (FBuffer.size() > FLimits.MaxLineBytes)
        Fail("schreibt Unverständliches (eine Zeile von mehr als " + std::to_string(FLimits.MaxLineBytes) +
             " Bytes).");
}

void TUciClient::Exited(bool crashed, int exitCode) {
    // Any exit that Quit did not announce is a failure.
    if (FState == TState::Failed || FState == TState::Ended) return;
    if (crashed) Fail("ist abgestürzt.");
    else Fail("hat sich unerwartet beendet (Rückgabewert " + std::to_string(exitCode) + ").");
}

void TUciClient::TimerExpired() {
    // The Thinking timer was set to move time plus grace, but its message names only the move
    // time; Idle, Starting and the ended states ignore the timer.
    switch (FState) {
    case TState::Handshake:
        Fail("hat nicht innerhalb von " + Seconds(FLimits.HandshakeMs) + " s auf „uci“ geantwortet.");
        break;
    case TState::Syncing:
        Fail("hat nicht innerhalb von " + Seconds(FLimits.ReadyMs) + " s auf „isready“ geantwortet.");
        break;
    case TState::Thinking:
        Fail("hat ihre Bedenkzeit von " + Seconds(FMoveTime) + " s überschritten und keinen Zug geschickt.");
        break;
    case TState::Stopping:
        Fail("hat nicht innerhalb von " + Seconds(FLimits.GraceMs) + " s auf „stop“ geantwortet.");
        break;
    default: break;
    }
}

// ---- Lines --------------------------------------------------------------------------------

void TUciClient::Line(std::string_view line) {
    // A line with control characters fails the client before any state sees it.
    if (!IsText(line)) {
        Fail("schreibt Unverständliches: " + QuotedToken(line) + ".");
        return;
    }
    line = Trim(line);
    switch (FState) {
    case TState::Handshake:
        // The prefix test needs text after "id name"; only a nonempty name replaces the shown one.
        if (line.rfind("id name ", 0) == 0) {
            const std::string_view name = Trim(line.substr(8));
            if (!name.empty()) {
                FName = ShownToken(name);
                FNamed = true;
            }
        } else if (IsWord(line, "option")) {
            ReadOption(line);
        } else if (line == "uciok") {
            FIo.CancelTimer();
            FState = TState::Idle;
            // OnIdentified may call Think, whose own Next may already start the search, or Quit;
            // Next here runs only if the handler left the client Idle.
            if (OnIdentified) OnIdentified();
            if (FState == TState::Idle) Next();
        }
        break;
    case TState::Syncing:
        if (line == "readyok") {
            FIo.CancelTimer();
            FState = TState::Idle;
            Next();
        }
        break;
    case TState::Thinking:
    // Info and other lines are ignored during a search; only bestmove ends it, in both states.
    case TState::Stopping:
        if (IsWord(line, "bestmove")) BestMove(line);
        break;
    default: break;
    }
}

// The name runs from the word after "name" up to "type" and is cut from the line itself, keeping
// inner spacing: "option name Skill Level type spin" gives "Skill Level". Without "name" or
// "type", or with an empty name, the option is dropped.
void TUciClient::ReadOption(std::string_view line) {
    // option name <words> type <type> [default <x>] [min <n>] [max <n>] [var <v>]...
    const auto words = Words(line);
    TUciOption option;
    std::size_t i = 1;
    if (i < words.size() && words[i] == "name") ++i;
    else return;
    const std::size_t nameStart = i;
    while (i < words.size() && words[i] != "type") ++i;
    if (i == nameStart || i >= words.size()) return;
    const char* first = words[nameStart].data();
    option.Name.assign(first, std::size_t(words[i - 1].data() + words[i - 1].size() - first));
    ++i;
    if (i < words.size()) option.Type = std::string(words[i++]);
    // The loop stops one word early so each key has a value to read; "var" entries and unknown
    // words are stepped over, and a non-numeric min or max becomes 0.
    for (; i + 1 < words.size(); ++i) {
        if (words[i] == "default") option.Default = std::string(words[++i]);
        else if (words[i] == "min") option.Min = ToInt(words[++i], 0);
        else if (words[i] == "max") option.Max = ToInt(words[++i], 0);
    }
    FOptions.push_back(std::move(option));
}

void TUciClient::BestMove(std::string_view line) {
    FIo.CancelTimer();
    // A bestmove after "stop" belongs to an abandoned search: it is dropped, and a waiting
    // position, if any, is taken up.
    const bool abandoned = FState == TState::Stopping;
    FState = TState::Idle;
    if (abandoned) {
        Next();
        return;
    }
    const auto words = Words(line);
    // A missing move word gives empty text, which ParseMove refuses, as it does "(none)" and
    // "0000".
    const std::string text = words.size() > 1 ? std::string(words[1]) : std::string();
    Square from = None, to = None;
    char promotion = 0;
    if (!ParseMove(text, from, to, promotion)) {
        Fail("hat statt eines Zuges Unverständliches geschickt: " + QuotedToken(line) + ".");
        return;
    }
    TChessGame game;
    // The move is checked on the position that was searched, and a promotion letter is accepted
    // only for a pawn reaching the last rank.
    game.SetFen(FSearched);
    const char piece = game.SquareLetter(from);
    const bool promotes = (piece == 'P' && RankOf(to) == 8) || (piece == 'p' && RankOf(to) == 1);
    if (!game.IsLegalMove(from, to) || (promotion && !promotes)) {
        Fail("hat einen regelwidrigen Zug geschickt: " + text + ".");
        return;
    }
    // A pawn move to the last rank without a letter is taken as a queen promotion: "e7e8" yields
    // 'q'.
    if (promotes && !promotion) promotion = 'q';
    // Copied because OnMove may start another search through Next, which overwrites FSearched.
    const std::string fen = FSearched;
    if (OnMove) OnMove(fen, from, to, promotion);
}

// ---- The game's side ---------------------------------------------------------------------

void TUciClient::Think(const std::string& fen, const TGameLine& line) {
    if (FState == TState::Failed || FState == TState::Ended) return;
    // A running search is stopped first, and the new position waits for its bestmove; in Idle it
    // goes out at once, in the handshake or sync it waits for the answer. Only the latest position
    // is kept.
    if (FState == TState::Thinking) Stop();
    FWaiting = fen;
    FWaitingLine = line;
    if (FState == TState::Idle) Next();
}

void TUciClient::Stop() {
    // Clearing FWaiting also withdraws a position queued behind the handshake, the sync or a
    // stopping search.
    FWaiting.clear();
    if (FState != TState::Thinking) return;
    FIo.Send("stop");
    FState = TState::Stopping;
    FIo.SetTimer(FLimits.GraceMs);
}

bool TUciClient::Thinking() const {
    if (FState == TState::Failed || FState == TState::Ended) return false;
    // A queued position counts as thinking, since a move is still to come for it.
    return FState == TState::Thinking || !FWaiting.empty();
}

bool TUciClient::Usable() const { return FState != TState::Failed && FState != TState::Ended; }

// At least 1 ms, so "go movetime" never gets 0 or a negative value.
void TUciClient::SetMoveTime(int ms) { FMoveTime = std::max(ms, 1); }

void TUciClient::SetElo(int elo) {
    if (elo == FElo) return;
    // A negative value is stored as 0, which turns the strength limit off; the change is sent
    // before the next search.
    FElo = std::max(elo, 0);
    FSyncDue = true;
}

void TUciClient::Quit() {
    if (FState == TState::Failed || FState == TState::Ended) return;
    // Before the process has started there is no one to tell; the Ended state makes later output,
    // exit and timer reports do nothing.
    const bool talking = FState != TState::Starting;
    FState = TState::Ended;
    FWaiting.clear();
    FIo.CancelTimer();
    if (talking) FIo.Send("quit");
}

void TUciClient::Next() {
    // Sends nothing unless Idle with a position waiting, so it can be called whenever the client
    // may have become Idle.
    if (FState != TState::Idle || FWaiting.empty()) return;
    if (FSyncDue) {
        FSyncDue = false;
        // Strength options go only to an engine that declared a usable UCI_Elo spin, clamped into
        // its range: 800 with min 1320 and max 3190 gives 1320. "isready" is sent either way.
        if (OffersElo()) {
            const TUciOption* limit = Option("UCI_LimitStrength");
            if (limit) FIo.Send(std::string("setoption name UCI_LimitStrength value ") + (FElo ? "true" : "false"));
            if (FElo) {
                const int elo = std::clamp(FElo, EloMin(), std::max(EloMin(), EloMax()));
                FIo.Send("setoption name UCI_Elo value " + std::to_string(elo));
            }
        }
        FIo.Send("isready");
        FState = TState::Syncing;
        FIo.SetTimer(FLimits.ReadyMs);
        return;
    }
    FSearched = FWaiting;
    FWaiting.clear();
    FIo.Send(PositionCommand(FSearched, FWaitingLine));
    FIo.Send("go movetime " + std::to_string(FMoveTime));
    FState = TState::Thinking;
    // The search counts as overrun only after the move time plus a grace period.
    FIo.SetTimer(FMoveTime + FLimits.GraceMs);
}

void TUciClient::Fail(const std::string& what) {
    // The state is set and the process killed before OnFailure runs, so a handler calling Think or
    // Stop finds the client unusable.
    FState = TState::Failed;
    FWaiting.clear();
    FIo.CancelTimer();
    FIo.Kill();
    if (OnFailure) OnFailure("Die Engine " + Quoted() + " " + what);
}

// ---- Helpers -----------------------------------------------------------------------------

const TUciOption* TUciClient::Option(std::string_view name) const {
    for (const TUciOption& option : FOptions) {
        if (option.Name.size() != name.size()) continue;
        // Names compare without regard to case, so "uci_elo" finds UCI_Elo; the first match wins
        // when an option is declared twice.
        if (std::equal(name.begin(), name.end(), option.Name.begin(),
                       [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) ==
                                                   std::tolower(static_cast<unsigned char>(b)); }))
            return &option;
    }
    return nullptr;
}

bool TUciClient::OffersElo() const {
    const TUciOption* elo = Option("UCI_Elo");
    // Max above 0 rejects a range holding no positive value, such as min 0 max 0.
    return elo && elo->Type == "spin" && elo->Max >= elo->Min && elo->Max > 0;
}

int TUciClient::EloMin() const {
    const TUciOption* elo = Option("UCI_Elo");
    return elo ? elo->Min : 0;
}

int TUciClient::EloMax() const {
    const TUciOption* elo = Option("UCI_Elo");
    return elo ? elo->Max : 0;
}

std::string TUciClient::Quoted() const { return "„" + FName + "“"; }

bool TUciClient::ParseMove(std::string_view text, Square& from, Square& to, char& promotion) {
    // Only long algebraic text such as "e2e4" or "a7a8q" with a lowercase promotion letter is
    // accepted; a move onto its own square is refused.
    if (text.size() != 4 && text.size() != 5) return false;
    auto file = [](char c) { return c >= 'a' && c <= 'h'; };
    auto rank = [](char c) { return c >= '1' && c <= '8'; };
    if (!file(text[0]) || !rank(text[1]) || !file(text[2]) || !rank(text[3])) return false;
    promotion = 0;
    if (text.size() == 5) {
        if (std::string_view("qrbn").find(text[4]) == std::string_view::npos) return false;
        promotion = text[4];
    }
    from = SquareAt(text[0] - 'a' + 1, text[1] - '0');
    to = SquareAt(text[2] - 'a' + 1, text[3] - '0');
    return from != to;
}

std::string TUciClient::PositionCommand(const std::string& fen, const TGameLine& line) {
    // Without a recorded line the FEN itself is sent and no moves follow; the start position plus
    // e2e4 gives "position startpos moves e2e4".
    const std::string& start = line.StartFen.empty() ? fen : line.StartFen;
    std::string command = start == ::StartFen ? std::string("position startpos") : "position fen " + start;
    if (!line.StartFen.empty() && !line.Moves.empty()) {
        command += " moves";
        for (const std::string& move : line.Moves) command += " " + move;
    }
    return command;
}
