#pragma once
// One request in flight, shared between its owner (a WebRequest, on the main
// thread) and the web client's worker thread. The owner writes the request
// before handing it over and reads `result` only once `finished` is set; the
// worker writes `result` before setting `finished`. `cancelled` may be set
// by the owner at any time.

#include <atomic>
#include <string>

#include "engine/web/WebRequestOptions.h"
#include "engine/web/WebResult.h"

namespace engine::web {

enum class WebMethod { Get, PostForm, PostBody };

struct WebTransfer {
    WebMethod method = WebMethod::Get;
    std::string url;
    std::string body;         // the encoded form of a POST, or its body as given
    std::string contentType;  // of a PostBody
    WebRequestOptions options;

    std::atomic<bool> cancelled{false};
    std::atomic<bool> finished{false};
    WebResult result;
};

}  // namespace engine::web
