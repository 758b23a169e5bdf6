#include "engine/io/PlayerPrefs.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/io/File.h"
#include "engine/io/Json.h"

#include <optional>
#include <utility>

namespace engine {
namespace {

struct PrefsState {
    bool loaded = false;
    Json store = Json::object();
    bool dirty = false;
    bool savingBlocked = false; // an unreadable file could not be moved aside
};

PrefsState& State() {
    static PrefsState state;
    return state;
}

std::filesystem::path PreferencesFile() {
    return Application::ConfigPath() / "preferences.json";
}

std::filesystem::path WithSuffix(const std::filesystem::path& path, std::string_view suffix) {
    std::filesystem::path result = path;
    result += std::string(suffix);
    return result;
}

std::optional<Json> ReadStore(const std::filesystem::path& file) {
    const std::optional<std::string> text = File::ReadAllText(file);
    if (!text) {
        return std::nullopt;
    }
    return JsonFields::ParseObject(*text);
}

// Moves an unreadable preference file out of the way under a name that no later save will touch.
bool KeepAside(const std::filesystem::path& file) {
    const std::optional<std::filesystem::path> aside = File::KeepAside(file);
    if (!aside) {
        return false;
    }
    Log::Warning("The preferences file could not be read and was kept as '" + aside->string() + "'.");
    return true;
}

void Load(PrefsState& state) {
    state.loaded = true;
    state.store = Json::object();
    const std::filesystem::path file = PreferencesFile();
    // Left by a save that was cut short; the file it was meant to replace is still whole.
    File::Delete(WithSuffix(file, ".tmp"));
    if (File::Exists(file)) {
        if (std::optional<Json> store = ReadStore(file)) {
            state.store = std::move(*store);
            return;
        }
        if (!KeepAside(file)) {
            state.savingBlocked = true;
            Log::Warning("Saving preferences is off so that the unreadable file is not overwritten.");
        }
    }
    const std::filesystem::path backup = WithSuffix(file, ".bak");
    if (File::Exists(backup)) {
        if (std::optional<Json> store = ReadStore(backup)) {
            state.store = std::move(*store);
            state.dirty = true;
            Log::Warning("Preferences were restored from their backup copy.");
        }
    }
}

PrefsState& Loaded() {
    PrefsState& state = State();
    if (!state.loaded) {
        Load(state);
    }
    return state;
}

const Json* Find(std::string_view key) {
    const Json& store = Loaded().store;
    const auto found = store.find(std::string(key));
    return found == store.end() ? nullptr : &*found;
}

void Store(std::string_view key, Json value) {
    PrefsState& state = Loaded();
    state.store[std::string(key)] = std::move(value);
    state.dirty = true;
}

} // namespace

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    const Json* value = Find(key);
    if (value != nullptr && value->is_number_unsigned()) {
        const auto number = value->get<std::uint64_t>();
        return std::in_range<int>(number) ? static_cast<int>(number) : defaultValue;
    }
    if (value != nullptr && value->is_number_integer()) {
        const auto number = value->get<std::int64_t>();
        return std::in_range<int>(number) ? static_cast<int>(number) : defaultValue;
    }
    return defaultValue;
}

void PlayerPrefs::SetInt(std::string_view key, int value) {
    Store(key, Json(value));
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    const Json* value = Find(key);
    if (value == nullptr || !value->is_number()) {
        return defaultValue;
    }
    const auto number = value->get<double>();
    return JsonFields::FitsFloat(number) ? static_cast<float>(number) : defaultValue;
}

void PlayerPrefs::SetFloat(std::string_view key, float value) {
    Store(key, JsonFields::FloatValue(value));
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    const Json* value = Find(key);
    return value != nullptr && value->is_string() ? value->get<std::string>() : std::string(defaultValue);
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    Store(key, Json(std::string(value)));
}

bool PlayerPrefs::HasKey(std::string_view key) {
    return Find(key) != nullptr;
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    PrefsState& state = Loaded();
    if (state.store.erase(std::string(key)) > 0) {
        state.dirty = true;
    }
}

void PlayerPrefs::DeleteAll() {
    PrefsState& state = Loaded();
    state.store = Json::object();
    state.dirty = true;
}

bool PlayerPrefs::Save() {
    PrefsState& state = Loaded();
    const std::filesystem::path file = PreferencesFile();
    if (state.savingBlocked) {
        Log::Warning("Preferences were not saved: an unreadable preferences file is still in the way.");
        return false;
    }
    if (!state.dirty && File::Exists(file)) {
        return true;
    }
    if (!File::ReplaceWithText(WithSuffix(file, ".tmp"), file, WithSuffix(file, ".bak"),
                               JsonFields::Dump(state.store))) {
        Log::Warning("Preferences could not be saved.");
        return false;
    }
    state.dirty = false;
    return true;
}

void PlayerPrefs::Reset() {
    State() = PrefsState();
}

} // namespace engine
