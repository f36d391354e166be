#pragma once
// What the game asks of the platform: the persistent data folder, the system
// language, frame-rate cap, screen sleep, quitting and opening web pages.

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/FileLayer.h"
#include "engine/core/PointerDevice.h"

namespace engine {

class Application {
public:
    struct Settings {
        std::filesystem::path dataFolder;  // empty: DefaultDataFolder(programName)
        std::string language;              // empty: from the locale environment
        bool headless = false;
        std::string programName = "game";  // names the default data folder
        // The pointer the person starts with.
        PointerDevice pointerDevice = PointerDevice::Mouse;
    };

    explicit Application(Settings settings);

    // The folder for save files and logs; created when missing.
    const std::filesystem::path& persistentDataPath() const { return dataFolder_; }
    // Whether the data folder could be created (the game then runs in memory).
    bool dataFolderUsable() const { return dataFolderUsable_; }
    // Two-letter lower-case language code of the system ("es", "en", "ca"...).
    const std::string& systemLanguage() const { return language_; }
    bool isHeadless() const { return headless_; }
    // The pointer the person plays with: the one of the settings until the
    // display sees a press from the other kind (a web page may get both).
    PointerDevice pointerDevice() const { return pointerDevice_; }
    void SetPointerDevice(PointerDevice device) { pointerDevice_ = device; }

    // The file operations the game's own files go through: the real disk
    // unless a test puts in another layer (one that fails or loses writes).
    FileLayer& files() const { return files_ ? *files_ : DiskFiles(); }
    void SetFiles(std::shared_ptr<FileLayer> files) { files_ = std::move(files); }

    int targetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    bool screenNeverSleeps() const { return neverSleep_; }
    void SetScreenNeverSleeps(bool neverSleep);

    void Quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    // The player closes the window: the close listeners run (in the order
    // they were added), then the app quits.
    void RequestClose();
    void AddCloseListener(std::function<void()> listener) { closeListeners_.push_back(std::move(listener)); }

    // Opens a web address (http or https only) in the browser through the
    // desktop's opener, `xdg-open`, started with the address as its one
    // argument (no shell reads it); only logged when headless. Returns
    // whether the opener was started.
    bool OpenURL(const std::string& url);
    // How the last OpenURL fared: refused, not started or headless (Failed);
    // the opener still at work (Pending; one that goes on running has handed
    // the page to a browser that stays in front); the opener done (Opened) or
    // ended with an error, such as no browser to hand the page to (Failed).
    enum class Opening { None, Pending, Opened, Failed };
    Opening LastOpening();
    const std::vector<std::string>& openedUrls() const { return openedUrls_; }

    // The XDG data folder of the program called `programName`.
    static std::filesystem::path DefaultDataFolder(const std::string& programName);
    static std::string LanguageFromEnvironment();

private:
    // Collects openers that have ended.
    void ReapOpeners();

    std::filesystem::path dataFolder_;
    bool dataFolderUsable_ = false;
    std::string language_;
    bool headless_;
    PointerDevice pointerDevice_;
    int targetFrameRate_ = 60;
    bool neverSleep_ = false;
    bool quitRequested_ = false;
    std::vector<std::string> openedUrls_;
    std::shared_ptr<FileLayer> files_;
    std::vector<std::function<void()>> closeListeners_;
    std::vector<pid_t> reapable_;  // openers started and not yet collected
    pid_t lastOpener_ = 0;         // the opener of the last OpenURL, until its end is known
    Opening lastOpening_ = Opening::None;
};

}  // namespace engine
