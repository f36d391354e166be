#include "engine/video/FfmpegLibraries.h"

#include <dlfcn.h>

#include <mutex>

namespace engine::video {

namespace {

#define ZB_STRINGIFY_VALUE(x) #x
#define ZB_STRINGIFY(x) ZB_STRINGIFY_VALUE(x)

// The libraries of the major versions the code was built against, each
// after the ones it needs.
constexpr const char* kLibraries[] = {
    "libavutil.so." ZB_STRINGIFY(LIBAVUTIL_VERSION_MAJOR),
    "libswscale.so." ZB_STRINGIFY(LIBSWSCALE_VERSION_MAJOR),
    "libavcodec.so." ZB_STRINGIFY(LIBAVCODEC_VERSION_MAJOR),
    "libavformat.so." ZB_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR),
};

struct Loaded {
    FfmpegFunctions functions;
    bool ok = false;
    std::string error;
};

Loaded Load() {
    Loaded loaded;
    void* handles[std::size(kLibraries)] = {};
    for (size_t i = 0; i < std::size(kLibraries); ++i) {
        // Kept open for the rest of the process: the table points into them.
        handles[i] = dlopen(kLibraries[i], RTLD_NOW | RTLD_LOCAL);
        if (!handles[i]) {
            const char* why = dlerror();
            loaded.error = std::string("cannot open ") + kLibraries[i] + (why ? std::string(": ") + why : "");
            return loaded;
        }
    }
    const auto find = [&](const char* name) -> void* {
        for (void* handle : handles) {
            if (void* symbol = dlsym(handle, name)) return symbol;
        }
        return nullptr;
    };
#define ZB_FFMPEG_FIND(name)                                                  \
    loaded.functions.name = reinterpret_cast<decltype(&::name)>(find(#name)); \
    if (!loaded.functions.name) {                                             \
        loaded.error = "the video libraries have no function " #name;         \
        return loaded;                                                        \
    }
    ZB_FFMPEG_FUNCTIONS(ZB_FFMPEG_FIND)
#undef ZB_FFMPEG_FIND
    loaded.ok = true;
    return loaded;
}

}  // namespace

const FfmpegFunctions* Ffmpeg(std::string* error) {
    static std::once_flag once;
    static Loaded loaded;
    std::call_once(once, [] {
        loaded = Load();
        // The libraries' own messages would go to stderr from the decoding
        // thread; the video code reports its failures itself.
        if (loaded.ok) loaded.functions.av_log_set_level(AV_LOG_QUIET);
    });
    if (!loaded.ok) {
        if (error) *error = loaded.error;
        return nullptr;
    }
    return &loaded.functions;
}

}  // namespace engine::video
