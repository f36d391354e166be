#include "engine/core/Application.h"

#include <SDL2/SDL.h>

#include <spawn.h>
#include <sys/wait.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "engine/core/Log.h"

extern "C" char** environ;

namespace engine {

namespace fs = std::filesystem;

Application::Application(Settings settings)
    : dataFolder_(settings.dataFolder.empty() ? DefaultDataFolder(settings.programName) : settings.dataFolder),
      language_(settings.language.empty() ? LanguageFromEnvironment() : settings.language),
      headless_(settings.headless),
      pointerDevice_(settings.pointerDevice) {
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

void Application::RequestClose() {
    // Listeners may add listeners; run the ones there are now.
    const std::vector<std::function<void()>> listeners = closeListeners_;
    for (const auto& listener : listeners) listener();
    Quit();
}

bool Application::OpenURL(const std::string& url) {
    // Web pages, and e-mails to compose (whose text the caller percent-encodes).
    const bool web = url.starts_with("https://") || url.starts_with("http://") || url.starts_with("mailto:");
    const bool printable = std::all_of(url.begin(), url.end(), [](char c) { return c > ' ' && c != 0x7f; });
    lastOpener_ = 0;
    lastOpening_ = Opening::Failed;
    if (!web || !printable) {
        Log::Warning("not opening an address that is not a plain http(s) or mailto address");
        return false;
    }
    openedUrls_.push_back(url);
    if (headless_) {
        Log::Info("open URL (headless, not opened): " + url);
        return false;
    }
#ifdef __EMSCRIPTEN__
    // The page opens it in a new tab (an e-mail address in the mail program);
    // the game's own tab stays.
    // (With noopener the browser hands back no window, so whether a
    // pop-up blocker stopped it cannot be told.)
    EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener'); }, url.c_str());
    Log::Info("open URL in a new tab: " + url);
    lastOpening_ = Opening::Opened;
    return true;
#else
    ReapOpeners();
    // An argument list, never a shell command line: the address cannot
    // become a command or an option of the opener.
    std::string program = "xdg-open";
    std::string address = url;
    char* const argv[] = {program.data(), address.data(), nullptr};
    pid_t pid = 0;
    const int error = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
    if (error != 0) {
        Log::Warning("could not start xdg-open for " + url + ": " + std::strerror(error));
        return false;
    }
    // The opener hands the address to the browser and ends; LastOpening
    // collects it, or else the next opening does, without waiting for it.
    reapable_.push_back(pid);
    lastOpener_ = pid;
    lastOpening_ = Opening::Pending;
    return true;
#endif
}

Application::Opening Application::LastOpening() {
#ifndef __EMSCRIPTEN__
    if (lastOpening_ == Opening::Pending && lastOpener_ > 0) {
        int status = 0;
        const pid_t ended = waitpid(lastOpener_, &status, WNOHANG);
        if (ended == lastOpener_ || ended < 0) {
            std::erase(reapable_, lastOpener_);
            const bool fine = ended == lastOpener_ && WIFEXITED(status) && WEXITSTATUS(status) == 0;
            if (!fine) Log::Warning("the page opener ended without opening the page (no browser?)");
            lastOpening_ = fine ? Opening::Opened : Opening::Failed;
            lastOpener_ = 0;
        }
    }
#endif
    return lastOpening_;
}

void Application::ReapOpeners() {
    std::erase_if(reapable_, [](pid_t pid) {
        int status = 0;
        return waitpid(pid, &status, WNOHANG) != 0;
    });
}

}  // namespace engine
