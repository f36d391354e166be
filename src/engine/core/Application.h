#pragma once
// What the game asks of the platform: the persistent data folder, the system
// language, frame-rate cap, screen sleep, quitting and opening web pages.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Application {
public:
    struct Settings {
        std::filesystem::path dataFolder;  // empty: DefaultDataFolder(programName)
        std::string language;              // empty: from the locale environment
        bool headless = false;
        std::string programName = "game";  // names the default data folder
    };

    explicit Application(Settings settings);

    // The folder for save files and logs; created when missing.
    const std::filesystem::path& persistentDataPath() const { return dataFolder_; }
    // Whether the data folder could be created (the game then runs in memory).
    bool dataFolderUsable() const { return dataFolderUsable_; }
    // Two-letter lower-case language code of the system ("es", "en", "ca"...).
    const std::string& systemLanguage() const { return language_; }
    bool isHeadless() const { return headless_; }

    int targetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    bool screenNeverSleeps() const { return neverSleep_; }
    void SetScreenNeverSleeps(bool neverSleep);

    void Quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // Opens a web address in the browser; only logged when headless.
    void OpenURL(const std::string& url);
    const std::vector<std::string>& openedUrls() const { return openedUrls_; }

    // The XDG data folder of the program called `programName`.
    static std::filesystem::path DefaultDataFolder(const std::string& programName);
    static std::string LanguageFromEnvironment();

private:
    std::filesystem::path dataFolder_;
    bool dataFolderUsable_ = false;
    std::string language_;
    bool headless_;
    int targetFrameRate_ = 60;
    bool neverSleep_ = false;
    bool quitRequested_ = false;
    std::vector<std::string> openedUrls_;
};

}  // namespace engine
