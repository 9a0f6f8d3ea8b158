#pragma once
// The settings file "Brettwerk.ini": section "Settings", seven keys, each holding the
// position (from 1) of the checked item of one menu group. Only the listed positions
// count; anything else in the file gives that key's default.

#include <QByteArray>
#include <QList>
#include <QString>

#include <array>

struct TSettingKey {
    const char* Name;
    int Default;
    int Count; // the listed values are 1 .. Count
};

enum SettingIndex {
    PowerSetting,
    DepthSetting,
    PosSetting,
    SetSetting,
    AnimsSetting,
    SoundsSetting,
    PauseSetting
};

// In the order they are read and written.
inline constexpr std::array<TSettingKey, 7> SettingKeys{{
    {"Power", 3, 6},
    {"Depth", 1, 6},
    {"Pos", 2, 2},
    {"Set", 1, 3},
    {"anims", 1, 2},
    {"sounds", 1, 2},
    {"pause", 3, 4},
}};

inline constexpr char SettingsSection[] = "Settings";
inline constexpr char SettingsFileName[] = "Brettwerk.ini";

// A larger file is not ours to read: it counts as unreadable and is left alone.
inline constexpr qint64 MaxSettingsFileSize = 1024 * 1024;

using TSettingCodes = std::array<int, 7>;

TSettingCodes DefaultSettingCodes();

// The codes an INI text holds, each a listed value or its key's default.
TSettingCodes ParseSettings(const QByteArray& ini);

// The INI text with the seven keys written and everything else kept.
QByteArray StoreSettings(const QByteArray& ini, const TSettingCodes& codes);

// "Brettwerk.ini" in the user's configuration folder ($XDG_CONFIG_HOME, else ~/.config).
QString SettingsFilePath();

// The codes of the file; a missing, unreadable, odd or too large file gives the defaults.
TSettingCodes LoadSettingsFile(const QString& path);

// Writes the seven keys into the file, keeping its other lines, by writing a new file
// beside it and renaming that over it. On failure the file stays as it was, and error
// says in German what failed and where.
bool SaveSettingsFile(const QString& path, const TSettingCodes& codes, QString* error);

// ---- The board's display switches ("Anzeige"), kept beside the seven keys --------------
// Each key holds 1 for on and 0 for off; a missing key or any other value means off.

enum DisplaySwitch { LastMoveSwitch, CheckSwitch, TargetsSwitch };

inline constexpr std::array<const char*, 3> DisplaySwitchKeys{"MarkLastMove", "MarkCheck", "ShowTargets"};

using TDisplaySwitches = std::array<bool, 3>;

TDisplaySwitches ParseDisplaySwitches(const QByteArray& ini);

// The INI text with the switches written into section "Settings" and everything else kept;
// a switch that is off is written only where its key is already present.
QByteArray StoreDisplaySwitches(const QByteArray& ini, const TDisplaySwitches& switches);

// The switches of the file; a missing, unreadable or odd file leaves them all off.
TDisplaySwitches LoadDisplaySwitches(const QString& path);

// ---- Further keys of the window's own menus (the opponent), kept beside the seven -------
struct TExtraSetting {
    QByteArray Key;
    QByteArray Value;
    // A key at its default is written only where the file already holds it, so that a
    // user who never touches the item keeps the file the program always wrote.
    bool AtDefault;
};
using TExtraSettings = QList<TExtraSetting>;

QByteArray StoreExtraSettings(const QByteArray& ini, const TExtraSettings& extra);

// The text of the settings file under the reader's rules; empty when it is missing,
// unreadable, not a regular file or too large.
QByteArray LoadSettingsText(const QString& path);

// Writes the seven keys, the switches and the further keys in one go, like SaveSettingsFile.
bool SaveSettingsFile(const QString& path, const TSettingCodes& codes, const TDisplaySwitches& switches,
                      const TExtraSettings& extra, QString* error);
