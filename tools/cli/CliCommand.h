#pragma once
// Sub-commands of brettwerk-cli register themselves: each lives in a file of its own
// and defines one static CliCommand object.

#include <functional>
#include <string>
#include <vector>

struct CliCommand {
    using Handler = std::function<int(const std::vector<std::string>& args)>;
    CliCommand(std::string name, std::string usage, Handler run);

    std::string Name;
    std::string Usage;  // one line: arguments and what the command does
    Handler Run;
};

const std::vector<CliCommand*>& CliCommands();
