#pragma once
// libcurl, opened the first time a web client starts.
//
// It and the libraries it pulls in (TLS, name lookup, compression: a few
// dozen) would otherwise be loaded at every start of the program and mapped
// into every copy the autoplay search forks, although most runs make no
// request. The functions the web module calls are looked up once and kept
// in one table. Internal to the web module.

#include <string>

// Calls go through the table, not through curl.h's type-checking macros.
#ifndef CURL_DISABLE_TYPECHECK
#define CURL_DISABLE_TYPECHECK
#endif
#include <curl/curl.h>

namespace engine::web {

#define ZB_CURL_FUNCTIONS(X)    \
    X(curl_easy_cleanup)        \
    X(curl_easy_getinfo)        \
    X(curl_easy_init)           \
    X(curl_easy_setopt)         \
    X(curl_easy_strerror)       \
    X(curl_global_init)         \
    X(curl_multi_add_handle)    \
    X(curl_multi_cleanup)       \
    X(curl_multi_info_read)     \
    X(curl_multi_init)          \
    X(curl_multi_perform)       \
    X(curl_multi_poll)          \
    X(curl_multi_remove_handle) \
    X(curl_multi_wakeup)        \
    X(curl_slist_append)        \
    X(curl_slist_free_all)

struct CurlFunctions {
#define ZB_CURL_POINTER(name) decltype(&::name) name = nullptr;
    ZB_CURL_FUNCTIONS(ZB_CURL_POINTER)
#undef ZB_CURL_POINTER
};

// The table, libcurl opened and set up (curl_global_init) on the first call;
// the same answer every call. nullptr when the library or a function is
// missing, with the reason in `error` when given.
const CurlFunctions* Curl(std::string* error = nullptr);

}  // namespace engine::web
