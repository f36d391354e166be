#pragma once
// A web request owned by the code that makes it, usually a local of a
// sequence:
//
//   engine::web::WebRequest request = engine::web::WebRequest::Get(url, options);
//   request.Send(runtime());
//   const engine::web::WebRequest* pending = &request;
//   auto answered = [pending] { return pending->isDone(); };
//   co_await engine::Wait::Until(answered);
//   if (request.result().succeeded()) Use(request.result().text);
//
// Destroying the request (its sequence stopped, its owner destroyed) cancels
// it; the worker drops it at once and its answer is never looked at.

#include <memory>
#include <string>
#include <vector>

#include "engine/web/FormEncoding.h"
#include "engine/web/WebRequestOptions.h"
#include "engine/web/WebResult.h"

namespace engine {
class Runtime;
}

namespace engine::web {

struct WebTransfer;
struct WebWorker;
class WebClient;

class WebRequest {
public:
    static WebRequest Get(std::string url, WebRequestOptions options = {});
    // A POST whose body is `fields` url-encoded, in their order.
    static WebRequest PostForm(std::string url, const std::vector<FormField>& fields, WebRequestOptions options = {});
    // A POST of `body` as it is, with the given content type (for example
    // "application/json").
    static WebRequest PostBody(std::string url, std::string contentType, std::string body,
                               WebRequestOptions options = {});

    WebRequest(WebRequest&& other) noexcept;
    WebRequest& operator=(WebRequest&& other) noexcept;
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;
    ~WebRequest();

    // Starts the request on the runtime's web client. A request is sent once;
    // a second call does nothing.
    void Send(Runtime& runtime);
    void Send(WebClient& client);
    // Cancels a request in flight; it then reads as done with WebOutcome::Cancelled.
    void Abort();

    bool sent() const { return sent_; }
    // Whether the result is final (also true for an aborted request).
    bool isDone() const;
    // The outcome so far: WebOutcome::InProgress until done.
    const WebResult& result() const;
    const std::string& url() const;

private:
    explicit WebRequest(std::shared_ptr<WebTransfer> transfer);

    std::shared_ptr<WebTransfer> transfer_;
    std::weak_ptr<WebWorker> worker_;  // reads as gone once the client is destroyed
    bool sent_ = false;
    bool aborted_ = false;
    WebResult abortedResult_;
};

}  // namespace engine::web
