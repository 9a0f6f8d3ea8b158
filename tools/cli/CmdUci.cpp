// brettwerk-cli uci: the computer player as a UCI engine on standard input and output.

#include "CliArguments.h"
#include "CliCommand.h"

#include "UciSession.h"

#include <iostream>
#include <string>

static CliCommand uciCommand{
    "uci", "         UCI engine on standard input and output", [](const std::vector<std::string>& args) {
        if (!args.empty()) return UsageError("uci", "zu viele Argumente");
        // Reading std::cin would flush the tied std::cout from this thread while the search
        // thread writes to it; every line is flushed by the sink instead.
        std::cin.tie(nullptr);
        TUciSession session([](const std::string& line) { std::cout << line << std::endl; });
        std::string line;
        while (std::getline(std::cin, line))
            if (!session.HandleLine(line)) return 0;
        // The end of the input ends the engine as "quit" does: a running search stops at once
        // and still sends its best move.
        session.HandleLine("quit");
        return 0;
    }};
