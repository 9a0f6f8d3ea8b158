// brettwerk-cli: the board's rules and the computer player on the command line.

#include "CliCommand.h"

#include "MessageText.h"

#include <algorithm>
#include <iostream>

namespace {
// A function-local static is built on first use, so it exists before any static CliCommand in
// another file pushes itself into it, whatever order those files are initialised in.
std::vector<CliCommand*>& Registry() {
    static std::vector<CliCommand*> commands;
    return commands;
}

void PrintHelp(std::ostream& out) {
    out << "brettwerk-cli COMMAND [ARGS...]\n\nCommands:\n";
    // Sorting a copy leaves the registry, which CliCommands hands out, in registration order.
    std::vector<CliCommand*> sorted = Registry();
    std::sort(sorted.begin(), sorted.end(), [](auto* a, auto* b) { return a->Name < b->Name; });
    // A usage reads "ARGUMENTS   what it does": the arguments, then the text below them.
    std::vector<std::pair<std::string, std::string>> rows;
    for (auto* c : sorted) {
        const std::size_t gap = c->Usage.find("  ");
        std::string args = c->Usage.substr(0, gap), text;
        // For "[DEPTH]     searches ..." args is "[DEPTH]" and text starts at "searches"; without
        // a double blank the text stays empty.
        if (gap != std::string::npos) text = c->Usage.substr(c->Usage.find_first_not_of(' ', gap));
        rows.emplace_back(c->Name + (args.empty() ? "" : " " + args), text);
    }
    // help is no registered command, so it is added by hand, after the sorted ones.
    rows.emplace_back("help", "this text");
    for (const auto& r : rows) out << "  " << r.first << "\n      " << r.second << "\n";
}
} // namespace

CliCommand::CliCommand(std::string name, std::string usage, Handler run)
    : Name(std::move(name)), Usage(std::move(usage)), Run(std::move(run)) {
    // Only the address is kept, so each command must live as long as the program, as the static
    // objects do.
    Registry().push_back(this);
}

const std::vector<CliCommand*>& CliCommands() { return Registry(); }

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    if (argc < 2 || std::string(argv[1]) == "help" || std::string(argv[1]) == "--help") {
        PrintHelp(std::cout);
        // No command at all is a wrong call and exits 2; asking for help exits 0.
        return argc < 2 ? 2 : 0;
    }
    const std::string name = argv[1];
    // The handler sees only what follows the command name.
    std::vector<std::string> args(argv + 2, argv + argc);
    for (auto* c : Registry())
        if (c->Name == name) return c->Run(args);
    std::cerr << "brettwerk-cli: unbekannter Befehl " << QuotedToken(name) << "\n";
    PrintHelp(std::cerr);
    // An unknown command prints its message and the help on standard error and exits 2.
    return 2;
}
