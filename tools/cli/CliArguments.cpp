#include "CliArguments.h"

#include <charconv>

std::optional<int> ParseIntArgument(const std::string& text, int min, int max) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < min || value > max) return std::nullopt;
    return value;
}

std::string JoinArguments(const std::vector<std::string>& args, std::size_t first, std::size_t last) {
    std::string joined;
    for (std::size_t i = first; i < last && i < args.size(); ++i) joined += (joined.empty() ? "" : " ") + args[i];
    return joined;
}
