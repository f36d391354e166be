/*
 * Runs web transfers through the page's fetch when the engine is built with Emscripten. Submit
 * starts a fetch under a new id and keeps the transfer in a map until an answer arrives through
 * zb_web_fetch_done or until Wake or Stop cancels it. Whichever comes first writes the result,
 * then sets the finished flag, then drops the entry, so a later answer finds nothing to overwrite.
 * A set of live workers guards against answers that outlast their worker.
 */
#include "engine/web/WebWorker.h"

#ifdef __EMSCRIPTEN__

#include <emscripten.h>

#include <cstdlib>
#include <set>
#include <string>
#include <utility>

#include "engine/web/WebTransfer.h"

namespace engine::web {

namespace {

// Every live worker, so that a late answer for a worker already gone is dropped.
std::set<WebWorker*>& LiveWorkers() {
    static std::set<WebWorker*> workers;
    return workers;
}

// Ids are counted across all workers and not reused, so an answer for a destroyed worker cannot
// match a transfer of a new worker that got the same address.
int NextFetchId() {
    static int next = 0;
    return ++next;
}

// Starts fetch `id`; its end calls zb_web_fetch_done with the outcome:
// 0 success or HTTP error (with the status), 1 connection error, 2 too large.
EM_JS(void, StartFetch,
      (void* worker, int id, int post, const char* url, const char* body, double totalMs, double maxBytes), {
          var done = function(kind, status, bytes, error) {
              // Dropped before the answer goes out, so an abort from here on finds no controller
              // and does nothing.
              delete Module.zbFetches[id];
              var length = bytes ? bytes.length : 0;
              // The extra byte keeps the request above zero for an empty body. Both buffers are
              // freed as soon as the call below returns, so the C++ side has to copy what it
              // keeps.
              var data = _malloc(length + 1);
              if (length) HEAPU8.set(bytes, data);
              var text = error || "";
              var message = _malloc(lengthBytesUTF8(text) + 1);
              stringToUTF8(text, message, lengthBytesUTF8(text) + 1);
              _zb_web_fetch_done(worker, id, kind, status, data, length, message);
              _free(data);
              _free(message);
          };
          var controller = new AbortController();
          var timedOut = false;
          var timer = setTimeout(function() { timedOut = true; controller.abort(); }, totalMs);
          Module.zbFetches = Module.zbFetches || {};
          Module.zbFetches[id] = controller;
          var init = {method : post ? "POST" : "GET", signal : controller.signal, redirect : "manual", credentials : "omit", cache : "no-store"};
          if (post) {
              init.body = UTF8ToString(body);
              init.headers = {"Content-Type" : "application/x-www-form-urlencoded"};
          }
          fetch(UTF8ToString(url), init)
              .then(async function(response) {
                  // With redirect set to "manual", fetch hands back an opaque response without a
                  // usable status, so it is reported as a connection error with status 0.
                  if (response.type === "opaqueredirect") {
                      clearTimeout(timer);
                      done(1, 0, null, "a redirect (not followed)");
                      return;
                  }
                  var reader = response.body.getReader();
                  var parts = [];
                  var total = 0;
                  for (;;) {
                      var part = await reader.read();
                      if (part.done) break;
                      total += part.value.length;
                      // Checked before the part is stored. With a limit of 10 bytes, parts of 6
                      // and 4 pass, while 6 and 5 make 11 and end the fetch.
                      if (total > maxBytes) {
                          clearTimeout(timer);
                          controller.abort();
                          done(2, response.status, null, "");
                          return;
                      }
                      parts.push(part.value);
                  }
                  clearTimeout(timer);
                  var bytes = new Uint8Array(total);
                  var at = 0;
                  parts.forEach(function(p) { bytes.set(p, at); at += p.length; });
                  done(0, response.status, bytes, "");
              })
              .catch(function(error) {
                  clearTimeout(timer);
                  // A timeout also arrives here as an aborted fetch; the flag tells it apart from
                  // an owner's abort, so it still gets its answer.
                  if (!Module.zbFetches[id] && !timedOut) return;  // aborted by its owner: already answered
                  done(1, 0, null, timedOut ? "timed out" : String(error));
              });
      });

// Removes the controller before aborting, which is how the catch handler above knows to stay
// silent. The caller must therefore finish the transfer itself. An id that has already been
// answered is ignored.
EM_JS(void, AbortFetch, (int id), {
    var controller = Module.zbFetches && Module.zbFetches[id];
    if (!controller) return;
    delete Module.zbFetches[id];
    controller.abort();
});

}  // namespace

WebWorker::~WebWorker() { Stop(); }

// A transfer that is already cancelled or has a non-https address is finished on the spot and
// never enters the map. The result is written before the flag in each case, because a set flag
// tells the request that the result can be read.
void WebWorker::Submit(std::shared_ptr<WebTransfer> transfer) {
    LiveWorkers().insert(this);
    if (transfer->cancelled.load()) {
        transfer->result = {WebOutcome::Cancelled, 0, {}, "cancelled"};
        transfer->finished.store(true);
        return;
    }
    if (!transfer->url.starts_with("https://")) {
        transfer->result = {WebOutcome::ConnectionError, 0, {}, "only https addresses are fetched"};
        transfer->finished.store(true);
        return;
    }
    const int id = NextFetchId();
    const WebTransfer& t = *transfer;
    active_[id] = transfer;
    // The url and body are turned into JavaScript strings before this call returns, so the
    // pointers need not outlive it.
    StartFetch(this, id, t.method == WebMethod::PostForm ? 1 : 0, t.url.c_str(), t.body.c_str(),
               static_cast<double>(t.options.totalTimeout.count()), static_cast<double>(t.options.maxBodyBytes));
}

void WebWorker::Wake() {
    for (auto it = active_.begin(); it != active_.end();) {
        if (!it->second->cancelled.load()) {
            ++it;
            continue;
        }
        AbortFetch(it->first);
        it->second->result = {WebOutcome::Cancelled, 0, {}, "cancelled"};
        it->second->finished.store(true);
        // Erasing yields the next entry, so the loop must not advance again.
        it = active_.erase(it);
    }
}

// May run more than once: the destructor calls it again after an explicit stop and then finds an
// empty map. Once the worker has left the live set, late answers for it are dropped.
void WebWorker::Stop() {
    for (auto& [id, transfer] : active_) {
        AbortFetch(id);
        transfer->result = {WebOutcome::Cancelled, 0, {}, "web client shut down"};
        transfer->finished.store(true);
    }
    active_.clear();
    LiveWorkers().erase(this);
}

bool WebWorker::WaitForTransfers(std::chrono::milliseconds) { return active_.empty(); }

// An unknown id means that the transfer was cancelled in the meantime; its result stays as it is.
void WebWorker::Finish(int id, WebResult result) {
    const auto found = active_.find(id);
    if (found == active_.end()) return;
    found->second->result = std::move(result);
    found->second->finished.store(true);
    active_.erase(found);
}

}  // namespace engine::web

// Called only from JavaScript, so it has to be kept and exported explicitly.
extern "C" EMSCRIPTEN_KEEPALIVE void zb_web_fetch_done(void* worker, int id, int kind, int status, const char* data,
                                                       int length, const char* error) {
    using namespace engine::web;
    auto* target = static_cast<WebWorker*>(worker);
    // The pointer is only compared here, not followed, since the worker may already be destroyed.
    if (!LiveWorkers().contains(target)) return;
    WebResult result;
    result.status = status;
    if (kind == 2) {
        result.outcome = WebOutcome::BodyTooLarge;
        result.error = "the answer is larger than the request's limit";
    } else if (kind == 1) {
        result.outcome = WebOutcome::ConnectionError;
        result.error = error;
    } else {
        // An HTTP error keeps its body: a 404 gives HttpError, the error "HTTP 404" and whatever
        // text the server sent.
        result.outcome = status >= 400 ? WebOutcome::HttpError : WebOutcome::Success;
        if (status >= 400) result.error = "HTTP " + std::to_string(status);
        result.text.assign(data, static_cast<size_t>(length));
    }
    target->Finish(id, std::move(result));
}

#endif
