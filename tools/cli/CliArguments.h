#pragma once
// Reading the arguments of brettwerk-cli's commands.

#include <optional>
#include <string>
#include <vector>

// The whole text as a whole number within [min, max]; nothing otherwise.
std::optional<int> ParseIntArgument(const std::string& text, int min, int max);

// The arguments [first, last) joined by single blanks: a FEN may come as one quoted
// argument or as its separate fields.
std::string JoinArguments(const std::vector<std::string>& args, std::size_t first, std::size_t last);
