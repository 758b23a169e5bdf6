#pragma once

#include <string>
#include <string_view>

namespace engine {

/// The key-value preference store: integers, floats and strings under dotted keys, kept in memory and written to
/// "preferences.json" in the config folder only by an explicit `Save`. The file is loaded on first use; a file that
/// cannot be read is moved aside as "preferences.json.unreadable-<time>" (never overwritten unseen) and the stored
/// ".bak" copy or the defaults take its place. Main thread only.
class PlayerPrefs {
public:
    /// The integer under `key`, or `defaultValue` when there is none or the stored value is not an integer.
    static int GetInt(std::string_view key, int defaultValue = 0);
    /// Stores `value` under `key` in memory, replacing any value of any kind; `Save` writes it.
    static void SetInt(std::string_view key, int value);

    /// The float under `key` (a stored integer reads as a float), or `defaultValue` when there is none.
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    /// Stores `value` under `key` in memory; written by its shortest decimal text, so it reads back exactly.
    static void SetFloat(std::string_view key, float value);

    /// The string under `key`, or `defaultValue` when there is none or the stored value is not a string.
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    /// Stores the UTF-8 text `value` under `key` in memory.
    static void SetString(std::string_view key, std::string_view value);

    /// True when any value is stored under `key`.
    static bool HasKey(std::string_view key);
    /// Removes `key` from memory; `Save` makes it permanent.
    static void DeleteKey(std::string_view key);
    /// Removes every key from memory; `Save` makes it permanent.
    static void DeleteAll();

    /// Writes the store through an atomic replace that keeps "preferences.json.bak". True when the file holds the
    /// store afterwards (also when nothing changed); false, with a warning, when it could not be written or when an
    /// unreadable file could not be moved aside (then saving stays off so that file is never overwritten).
    static bool Save();

    /// Drops the in-memory store without saving; the next use loads the file again (start-up hooks and tests).
    static void Reset();
};

} // namespace engine
