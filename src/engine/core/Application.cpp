#include "engine/core/Application.h"

#include <SDL2/SDL.h>

#include <cctype>
#include <cstdlib>

#include "engine/core/Log.h"

namespace engine {

namespace fs = std::filesystem;

Application::Application(Settings settings)
    : dataFolder_(settings.dataFolder.empty() ? DefaultDataFolder(settings.programName) : settings.dataFolder),
      language_(settings.language.empty() ? LanguageFromEnvironment() : settings.language),
      headless_(settings.headless) {
    std::error_code ec;
    fs::create_directories(dataFolder_, ec);
    dataFolderUsable_ = !ec && fs::is_directory(dataFolder_, ec);
}

fs::path Application::DefaultDataFolder(const std::string& programName) {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / programName;
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local/share" / programName;
    return fs::temp_directory_path() / programName;
}

std::string Application::LanguageFromEnvironment() {
    // The first of the usual locale variables that is set and not "C"/"POSIX".
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANGUAGE", "LANG"}) {
        const char* v = std::getenv(name);
        if (!v || !*v) continue;
        std::string s(v);
        if (s == "C" || s == "POSIX" || s.rfind("C.", 0) == 0) continue;
        std::string code;
        for (char c : s) {
            if (!std::isalpha(static_cast<unsigned char>(c))) break;
            code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        if (!code.empty()) return code;
    }
    return "en";
}

void Application::SetScreenNeverSleeps(bool neverSleep) {
    neverSleep_ = neverSleep;
    if (headless_) return;
    if (neverSleep) {
        SDL_DisableScreenSaver();
    } else {
        SDL_EnableScreenSaver();
    }
}

void Application::OpenURL(const std::string& url) {
    openedUrls_.push_back(url);
    if (headless_) {
        Log::Info("open URL (headless, not opened): " + url);
        return;
    }
    if (SDL_OpenURL(url.c_str()) != 0) Log::Warning("could not open URL " + url + ": " + SDL_GetError());
}

}  // namespace engine
