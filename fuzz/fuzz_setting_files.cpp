// Feeds arbitrary bytes to the readers of the two small setting files of the
// data folder (the display's "display.json" and the last shot's
// "last_shot.json"). They must never crash, and a text they accept must hold
// the flag they return.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/app/DisplaySettings.h"
#include "engine/core/Log.h"
#include "state/ShotTrailSetting.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Every refused text is a log line; only a crash report is wanted here.
    static const bool quiet = [] {
        engine::CurrentLogger().SetTerminalLevel(engine::LogLevel::Error);
        return true;
    }();
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const engine::DisplaySettings display = engine::DisplaySettings::Parse(text, "display.json");
    if (display.fullscreen && text.find("true") == std::string_view::npos) std::abort();
    const zb::ShotTrailSetting shot = zb::ShotTrailSetting::Parse(text, "last_shot.json");
    if (!shot.shown && text.find("false") == std::string_view::npos) std::abort();
    return 0;
}
