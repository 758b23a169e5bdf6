/*
 * Hands web addresses to SDL, or to a replaceable opener kept in a function-local static.
 */
#include "engine/core/Application.h"

#include "engine/core/Log.h"

#include <SDL.h>

#include <utility>

namespace engine {
namespace {

std::function<bool(const std::string&)>& Opener() {
    static std::function<bool(const std::string&)> opener;
    return opener;
}

} // namespace

bool Application::OpenURL(const std::string& url) {
    // Checked before the empty test, so a hook also receives empty addresses and its result is
    // returned unchanged.
    if (Opener()) {
        return Opener()(url);
    }
    if (url.empty()) {
        Log::Warning("No web address to open.");
        return false;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::Warning("Could not open " + url + ": " + SDL_GetError());
        return false;
    }
    return true;
}

void Application::SetURLOpenerForTests(std::function<bool(const std::string&)> opener) {
    Opener() = std::move(opener);
}

} // namespace engine
