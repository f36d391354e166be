#include "engine/web/CurlLibrary.h"

#include <dlfcn.h>

#include <mutex>

namespace engine::web {

namespace {

// libcurl's soname has been 4 since its 7.16 release.
constexpr const char* kLibrary = "libcurl.so.4";

struct Loaded {
    CurlFunctions functions;
    bool ok = false;
    std::string error;
};

Loaded Load() {
    Loaded loaded;
    // Kept open for the rest of the process: the table points into it.
    void* handle = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        loaded.error = std::string("cannot open ") + kLibrary + (why ? std::string(": ") + why : "");
        return loaded;
    }
#define ZB_CURL_FIND(name)                                                             \
    loaded.functions.name = reinterpret_cast<decltype(&::name)>(dlsym(handle, #name)); \
    if (!loaded.functions.name) {                                                      \
        loaded.error = std::string(kLibrary) + " has no function " #name;              \
        return loaded;                                                                 \
    }
    ZB_CURL_FUNCTIONS(ZB_CURL_FIND)
#undef ZB_CURL_FIND
    // libcurl's global set-up is not thread-safe; it runs once per process
    // and is never undone (other clients may still be alive).
    if (const CURLcode code = loaded.functions.curl_global_init(CURL_GLOBAL_DEFAULT); code != CURLE_OK) {
        loaded.error = "libcurl could not be set up (code " + std::to_string(static_cast<int>(code)) + ")";
        return loaded;
    }
    loaded.ok = true;
    return loaded;
}

}  // namespace

const CurlFunctions* Curl(std::string* error) {
    static std::once_flag once;
    static Loaded loaded;
    std::call_once(once, [] { loaded = Load(); });
    if (!loaded.ok) {
        if (error) *error = loaded.error;
        return nullptr;
    }
    return &loaded.functions;
}

}  // namespace engine::web
