/*
 * Helpers shared by the sub-commands: reading a whole-string integer within a range, putting a FEN
 * back together when the shell split it into fields, and reporting wrong arguments. UsageError
 * looks the command up in the registry that CliCommands returns and prints the argument part of
 * its usage text, so a message always comes with the matching call form.
 */
#include "CliArguments.h"

#include "CliCommand.h"

#include "Fen.h"
#include "MessageText.h"

#include <charconv>
#include <iostream>

std::optional<int> ParseIntArgument(const std::string& text, int min, int max) {
    int value = 0;
    // from_chars accepts no leading blanks or plus sign and reports a value too large for int as
    // an error, so "+5", " 5" and "99999999999" all give nothing.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check rejects trailing text: "5x" parses 5 but stops before the x. With min 1 and
    // max 12, "12" passes and "13" does not.
    if (ec != std::errc() || end != text.data() + text.size() || value < min || value > max) return std::nullopt;
    return value;
}

std::string JoinArguments(const std::vector<std::string>& args, std::size_t first, std::size_t last) {
    std::string joined;
    // Indices at or past args.size() are skipped, so a last beyond the end joins only what exists.
    for (std::size_t i = first; i < last && i < args.size(); ++i) joined += (joined.empty() ? "" : " ") + args[i];
    return joined;
}

std::optional<std::string> FenArgument(const std::vector<std::string>& args, std::size_t trailing,
                                       std::string& error) {
    // At least one argument for the FEN itself plus the trailing ones is needed.
    if (args.size() < trailing + 1) {
        error = args.empty() ? "keine Stellung angegeben (FEN oder startpos)" : "zu wenige Argumente";
        return std::nullopt;
    }
    const std::size_t fields = args.size() - trailing;
    if (fields == 1) return args[0] == "startpos" ? std::string(StartFen) : args[0];
    // For example perft with six FEN fields and a depth gives 7 arguments, trailing 1, fields 6,
    // and the first six are joined. Five fields are refused when something follows, because the
    // fifth could be the move number or the depth.
    if (fields == 4 || fields == 6 || (fields == 5 && trailing == 0)) return JoinArguments(args, 0, fields);
    error = fields == 5 ? "die FEN in Anführungszeichen oder mit allen sechs Feldern angeben"
                        : "zu viele oder zu wenige Argumente";
    return std::nullopt;
}

int UsageError(const std::string& command, const std::string& message) {
    std::cerr << "brettwerk-cli " << ShownToken(command) << ": " << message << "\n";
    for (const CliCommand* c : CliCommands()) {
        if (c->Name != command) continue;
        // The argument part of a usage ends at its first double blank; a usage without one counts
        // wholly as arguments.
        const std::string arguments = c->Usage.substr(0, c->Usage.find("  "));
        std::cerr << "Aufruf: brettwerk-cli " << c->Name << (arguments.empty() ? "" : " " + arguments)
                  << "\n";
    }
    return 2;
}
