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

// The FEN at the start of args, followed by exactly `trailing` further arguments: "startpos",
// one quoted argument, or its four or six separate fields (five only when nothing follows,
// since a move number and a depth cannot be told apart). Nothing, with a message in *error,
// when the count of arguments fits none of these.
std::optional<std::string> FenArgument(const std::vector<std::string>& args, std::size_t trailing,
                                       std::string& error);

// Writes "brettwerk-cli COMMAND: message" and the command's usage line to standard error;
// returns the exit code for wrong arguments, 2.
int UsageError(const std::string& command, const std::string& message);
