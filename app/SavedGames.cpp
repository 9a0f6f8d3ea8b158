// Saved games ("*.bwk"): the position and the side to move in one 257-byte record.

#include "Form1.h"

#include "AtomicFile.h"
#include "RegularFile.h"
#include "SavedGameFile.h"

#include <QDir>

namespace {
const QString SavedGameFilter = QStringLiteral("Spielstände|*.bwk");
const QString SavedGameSuffix = QStringLiteral("bwk");

// The first record of the file, checked whole; nothing and a German message naming the
// file and the reason otherwise.
std::optional<TSavedGame> ReadSavedGame(const QString& path, QString* message) {
    const QString prefix =
        QStringLiteral("Der Spielstand „%1“ kann nicht geladen werden: ").arg(QDir::toNativeSeparators(path));
    // Only the first record counts; a longer file is not read further. A named pipe or a
    // device chosen in the dialog is refused before it could block or flood.
    const TFileContent file = ReadRegularFileHead(path, qint64(SavedGameRecordSize));
    if (!file.Ok()) {
        *message = prefix + QStringLiteral("Die Datei ") + FileFaultText(file.Fault) + QLatin1Char('.');
        return std::nullopt;
    }
    const QByteArray& bytes = file.Bytes;
    std::string reason;
    auto game = DecodeSavedGame(std::string_view(bytes.constData(), std::size_t(bytes.size())), &reason);
    if (!game) *message = prefix + QString::fromStdString(reason);
    return game;
}
} // namespace

void TForm1::Speichern1Click() {
    const QString path = Dialogs().SaveFileName(this, SavedGameFilter, SavedGameSuffix);
    if (path.isEmpty()) return;
    const std::string record = EncodeSavedGame(ChessBrd1->Position(), ChessBrd1->WhiteToMove());
    QString error;
    if (!WriteFileAtomically(path, QByteArray::fromStdString(record), &error)) Dialogs().Error(this, error);
}

void TForm1::Laden1Click() {
    const QString path = Dialogs().OpenFileName(this, SavedGameFilter, SavedGameSuffix);
    if (path.isEmpty()) return;
    // The whole file is read and checked before anything changes, so a damaged file never
    // costs the game on the board.
    QString error;
    const auto game = ReadSavedGame(path, &error);
    if (!game) {
        Dialogs().Error(this, error);
        return;
    }
    if (!ConfirmAbandon(QStringLiteral("Soll das aktuelle Spiel wirklich beendet werden?"))) return;
    StopReplay();
    ChessBrd1->NewGame();
    ClearLog();
    // Move 1, all castling rights, no en-passant square and no history, as the new game
    // left them. The computer moves at once when it is to move.
    ChessBrd1->SetPosition(game->PositionText);
    ChessBrd1->SetWhiteToMove(game->WhiteToMove);
    PositionChanged();
    LetComputerMove();
}
