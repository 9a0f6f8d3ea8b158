// Any bytes as the settings file: every key reads as one of its listed values, and the
// codes written back into the same text read back unchanged.

#include "Settings.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray ini(reinterpret_cast<const char*>(data), qsizetype(size));
    const TSettingCodes codes = ParseSettings(ini);
    for (std::size_t i = 0; i < SettingKeys.size(); ++i)
        if (codes[i] < 1 || codes[i] > SettingKeys[i].Count) std::abort();

    // Other values than the read ones, so that writing has to change every line.
    TSettingCodes other = codes;
    for (std::size_t i = 0; i < SettingKeys.size(); ++i) other[i] = codes[i] % SettingKeys[i].Count + 1;
    if (ParseSettings(StoreSettings(ini, other)) != other) std::abort();
    return 0;
}
