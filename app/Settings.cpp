/*
 * Reads and writes the settings INI text. Parsing starts from the defaults and takes only values
 * inside each key's listed range. Storing goes through the Ini helpers, which write the given keys
 * and keep the rest of the text. Every save funnels through SaveSettingsText. It reads the present
 * file under the size cap and refuses to replace anything it cannot read. It then passes that text
 * to a store function and writes the result atomically; the two SaveSettingsFile overloads differ
 * only in that function.
 */
#include "Settings.h"

#include "AtomicFile.h"
#include "IniFile.h"
#include "RegularFile.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <functional>

TSettingCodes DefaultSettingCodes() {
    TSettingCodes codes{};
    // The codes array is indexed in SettingKeys order, so index i always belongs to
    // SettingKeys[i].
    for (size_t i = 0; i < SettingKeys.size(); ++i) codes[i] = SettingKeys[i].Default;
    return codes;
}

TSettingCodes ParseSettings(const QByteArray& ini) {
    TSettingCodes codes = DefaultSettingCodes();
    for (size_t i = 0; i < SettingKeys.size(); ++i) {
        const auto text = IniReadString(ini, SettingsSection, SettingKeys[i].Name);
        const auto value = text ? ParseIniInteger(*text) : std::nullopt;
        // Out-of-range or non-numeric text keeps the default: "Power=7" exceeds Count 6 and stays
        // 3, and "0" is refused by the lower bound.
        if (value && *value >= 1 && *value <= SettingKeys[i].Count) codes[i] = *value;
    }
    return codes;
}

QByteArray StoreSettings(const QByteArray& ini, const TSettingCodes& codes) {
    QList<QPair<QByteArray, QByteArray>> values;
    for (size_t i = 0; i < SettingKeys.size(); ++i)
        values.append({QByteArray(SettingKeys[i].Name), QByteArray::number(codes[i])});
    return IniWriteStrings(ini, SettingsSection, values);
}

QString SettingsFilePath() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // Fallback for an empty configuration location, giving ~/.config.
    if (folder.isEmpty()) folder = QDir::homePath() + QStringLiteral("/.config");
    return QDir(folder).filePath(QString::fromLatin1(SettingsFileName));
}

TSettingCodes LoadSettingsFile(const QString& path) {
    // A folder, pipe or device in its place, or a file far larger than seven keys need,
    // counts as unreadable.
    const TFileContent file = ReadRegularFile(path, MaxSettingsFileSize);
    return file.Ok() ? ParseSettings(file.Bytes) : DefaultSettingCodes();
}

namespace {
// Declared here so both SaveSettingsFile overloads can hand it their store function; the
// definition follows further down.
bool SaveSettingsText(const QString& path, const std::function<QByteArray(const QByteArray&)>& store,
                      QString* error);
} // namespace

bool SaveSettingsFile(const QString& path, const TSettingCodes& codes, QString* error) {
    // The lambda holds codes by reference, which is sound because SaveSettingsText calls it before
    // returning.
    return SaveSettingsText(path, [&](const QByteArray& old) { return StoreSettings(old, codes); }, error);
}

bool SaveSettingsFile(const QString& path, const TSettingCodes& codes, const TDisplaySwitches& switches,
                      const TExtraSettings& extra, QString* error) {
    return SaveSettingsText(
        path,
        [&](const QByteArray& old) {
            // Each step works on the text the previous one produced, so the presence checks for
            // switches and extra keys see the old file with the seven keys already written.
            return StoreExtraSettings(StoreDisplaySwitches(StoreSettings(old, codes), switches), extra);
        },
        error);
}

QByteArray StoreExtraSettings(const QByteArray& ini, const TExtraSettings& extra) {
    QList<QPair<QByteArray, QByteArray>> values;
    for (const TExtraSetting& e : extra)
        if (!e.AtDefault || IniReadString(ini, SettingsSection, e.Key)) values.append({e.Key, e.Value});
    // With nothing to write the text is returned untouched.
    if (values.isEmpty()) return ini;
    return IniWriteStrings(ini, SettingsSection, values);
}

QByteArray LoadSettingsText(const QString& path) {
    const TFileContent file = ReadRegularFile(path, MaxSettingsFileSize);
    return file.Ok() ? file.Bytes : QByteArray();
}

namespace {
// Writes what store makes of the file's present text, keeping its other lines.
bool SaveSettingsText(const QString& path, const std::function<QByteArray(const QByteArray&)>& store,
                      QString* error) {
    auto fail = [&](const QString& what) {
        if (error)
            *error = QStringLiteral("Die Einstellungen konnten nicht gespeichert werden.\n\n%1\n\nDatei: %2")
                         .arg(what, QDir::toNativeSeparators(path));
        return false;
    };

    const QFileInfo info(path);
    QByteArray old;
    // A dangling symlink reports exists() as false, so isSymLink sends it to the isFile test as
    // well, where it is refused.
    if (info.exists() || info.isSymLink()) {
        if (!info.isFile())
            return fail(
                QStringLiteral("An ihrer Stelle steht etwas anderes als eine Datei (z. B. ein Ordner)."));
        // The other sections and keys must survive, so a file that cannot be read is not replaced.
        const TFileContent file = ReadRegularFile(path, MaxSettingsFileSize);
        if (file.Fault == TFileFault::TooLarge)
            return fail(QStringLiteral("Die vorhandene Datei ist größer als %1 MiB und wird nicht ersetzt.")
                            .arg(MaxSettingsFileSize / (1024 * 1024)));
        // Missing is let through: a file gone between the existence check and the read counts as
        // no file.
        if (!file.Ok() && file.Fault != TFileFault::Missing)
            return fail(QStringLiteral("Die vorhandene Datei %1; sie wird nicht ersetzt.")
                            .arg(FileFaultText(file.Fault)));
        old = file.Bytes;
    }

    const QString folder = info.absolutePath();
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(folder))
        return fail(
            QStringLiteral("Der Ordner „%1“ ließ sich nicht anlegen.").arg(QDir::toNativeSeparators(folder)));

    QString writeError;
    // store sees the file's present text, or empty text when there was no file.
    if (!WriteFileAtomically(path, store(old), &writeError)) {
        if (error)
            *error =
                QStringLiteral("Die Einstellungen konnten nicht gespeichert werden.\n\n%1").arg(writeError);
        return false;
    }
    return true;
}
} // namespace

TDisplaySwitches ParseDisplaySwitches(const QByteArray& ini) {
    TDisplaySwitches switches{};
    for (size_t i = 0; i < DisplaySwitchKeys.size(); ++i) {
        const auto text = IniReadString(ini, SettingsSection, DisplaySwitchKeys[i]);
        const auto value = text ? ParseIniInteger(*text) : std::nullopt;
        // Only a parsed 1 turns a switch on; a missing key, "2" or text all compare unequal and
        // give off.
        switches[i] = value == 1;
    }
    return switches;
}

QByteArray StoreDisplaySwitches(const QByteArray& ini, const TDisplaySwitches& switches) {
    // A switch that is off and was never saved is not written, so that a user who never
    // touches them keeps the file the program always wrote.
    QList<QPair<QByteArray, QByteArray>> values;
    for (size_t i = 0; i < DisplaySwitchKeys.size(); ++i)
        if (switches[i] || IniReadString(ini, SettingsSection, DisplaySwitchKeys[i]))
            values.append({QByteArray(DisplaySwitchKeys[i]), QByteArray(switches[i] ? "1" : "0")});
    if (values.isEmpty()) return ini;
    return IniWriteStrings(ini, SettingsSection, values);
}

TDisplaySwitches LoadDisplaySwitches(const QString& path) {
    // The same file as the seven keys, read under the same rules.
    return ParseDisplaySwitches(LoadSettingsText(path));
}
