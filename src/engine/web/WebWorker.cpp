/*
 * Drives libcurl's multi interface on one thread on behalf of callers on others. Submit queues a
 * transfer in incoming_ under mutex_ and wakes the loop in Run, which starts arrivals, drops
 * cancelled transfers, lets libcurl move data and ends what has finished. Transfers end in
 * Publish, which stores the result, raises the finished flag and lowers the count that
 * WaitForTransfers watches. Without a multi handle, Run answers arrivals with failures instead.
 * After Stop the libcurl loop publishes what is left as cancelled.
 */
#include "engine/web/WebWorker.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/web/WebTransfer.h"

namespace engine::web {

// The worker's side of one running transfer. libcurl keeps raw pointers into it (callback data,
// error buffer, header list), so it lives on the heap, where its address holds while active_
// grows, and it must outlive the easy handle. Its destructor frees only the header list; the code
// that drops a transfer cleans up the handle.
struct WebWorker::Active {
    std::shared_ptr<WebTransfer> transfer;
    CURL* easy = nullptr;
    std::string received;
    bool tooLarge = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    // The request's own header lines (a PostBody's content type), freed with it.
    const CurlFunctions* curl = nullptr;
    curl_slist* headers = nullptr;
    ~Active() {
        if (headers) curl->curl_slist_free_all(headers);
    }

    // libcurl's body callback: keeps the bytes up to the request's limit and
    // ends the transfer (a short count) at the first byte beyond it.
    static size_t Write(char* data, size_t size, size_t count, void* user) {
        auto& self = *static_cast<Active*>(user);
        const size_t bytes = size * count;
        // The check comes before the append, so `received` never exceeds the limit. With a limit
        // of 1048576 and 1048000 bytes held, a block of 1000 would make 1049000: it is refused
        // whole, and the 0 returned makes libcurl fail the transfer.
        if (self.received.size() + bytes > self.transfer->options.maxBodyBytes) {
            self.tooLarge = true;
            return 0;
        }
        self.received.append(data, bytes);
        return bytes;
    }
    // Called often during a transfer: a non-zero answer aborts it.
    static int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
        const auto& self = *static_cast<Active*>(user);
        return self.transfer->cancelled.load(std::memory_order_relaxed) ? 1 : 0;
    }
};

// Relies on the declaration order in the class: missing_ is constructed before Curl may write the
// reason into it, and curl_ is set before multi_ is made from it.
WebWorker::WebWorker() : curl_(Curl(&missing_)), multi_(curl_ ? curl_->curl_multi_init() : nullptr) {}

WebWorker::~WebWorker() {
    if (!curl_) return;
    for (auto& active : active_) {
        curl_->curl_multi_remove_handle(multi_, active->easy);
        curl_->curl_easy_cleanup(active->easy);
    }
    if (multi_) curl_->curl_multi_cleanup(multi_);
}

void WebWorker::Submit(std::shared_ptr<WebTransfer> transfer) {
    {
        // The lock ends before Wake, which may take the same non-recursive mutex itself.
        std::lock_guard lock(mutex_);
        ++unfinished_;
        incoming_.push_back(std::move(transfer));
    }
    Wake();
}

void WebWorker::Wake() {
    if (multi_) {
        // A wakeup sent while the worker is not polling makes its next poll return at once, so
        // work queued between two steps of the loop is not left waiting.
        curl_->curl_multi_wakeup(multi_);
    } else {
        std::lock_guard lock(mutex_);
        arrived_.notify_all();
    }
}

void WebWorker::Stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    Wake();
}

bool WebWorker::WaitForTransfers(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    // False when the limit passes first. The count covers transfers still queued as well as
    // running ones.
    return settled_.wait_for(lock, limit, [this] { return unfinished_ == 0; });
}

void WebWorker::Publish(WebTransfer& transfer, WebResult result) {
    // The result must be complete before the release store: an owner that sees `finished` may read
    // it at once without a lock. The count drops last, so a waiter that sees 0 finds the results
    // already published.
    transfer.result = std::move(result);
    transfer.finished.store(true, std::memory_order_release);
    std::lock_guard lock(mutex_);
    if (unfinished_ > 0) --unfinished_;
    settled_.notify_all();
}

void WebWorker::StartTransfer(std::shared_ptr<WebTransfer> transfer) {
    // Cancelled while still queued: it is answered here and no connection is opened.
    if (transfer->cancelled.load()) {
        Publish(*transfer, {WebOutcome::Cancelled, 0, {}, "cancelled"});
        return;
    }
    CURL* easy = curl_->curl_easy_init();
    if (!easy || !multi_) {
        if (easy) curl_->curl_easy_cleanup(easy);
        Publish(*transfer, {WebOutcome::ConnectionError, 0, {}, "libcurl could not be started"});
        return;
    }
    auto active = std::make_unique<Active>();
    active->transfer = std::move(transfer);
    active->easy = easy;
    const WebTransfer& t = *active->transfer;

    curl_->curl_easy_setopt(easy, CURLOPT_URL, t.url.c_str());
    curl_->curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "https");
    // Redirects are handed back rather than followed, so a 302 ends as Success in FinishTransfer,
    // being below 400.
    curl_->curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_->curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_->curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_->curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!t.options.trustedCertificates.empty()) {
        curl_->curl_easy_setopt(easy, CURLOPT_CAINFO, t.options.trustedCertificates.c_str());
        // Clears the default certificate directory, so that the given file is not merely added to
        // the system's authorities.
        curl_->curl_easy_setopt(easy, CURLOPT_CAPATH, nullptr);
    }
    curl_->curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(t.options.connectTimeout.count()));
    curl_->curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(t.options.totalTimeout.count()));
    // Refuses early when the server announces a length over the limit; Write catches a body whose
    // length was not announced.
    curl_->curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.options.maxBodyBytes));
    curl_->curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Active::Write);
    curl_->curl_easy_setopt(easy, CURLOPT_WRITEDATA, active.get());
    curl_->curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &Active::Progress);
    curl_->curl_easy_setopt(easy, CURLOPT_XFERINFODATA, active.get());
    curl_->curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_->curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, active->errorBuffer);
    curl_->curl_easy_setopt(easy, CURLOPT_PRIVATE, active.get());
    if (t.method == WebMethod::PostBody) {
        active->curl = curl_;
        // libcurl uses this list without copying it, so it stays in Active until the handle is
        // gone.
        active->headers = curl_->curl_slist_append(nullptr, ("Content-Type: " + t.contentType).c_str());
        curl_->curl_easy_setopt(easy, CURLOPT_HTTPHEADER, active->headers);
    }
    if (t.method == WebMethod::PostForm || t.method == WebMethod::PostBody) {
        curl_->curl_easy_setopt(easy, CURLOPT_POST, 1L);
        // The explicit size lets a body contain zero bytes. libcurl does not copy the body either:
        // it reads t.body in place, kept alive by the transfer pointer in Active.
        curl_->curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.body.size()));
        curl_->curl_easy_setopt(easy, CURLOPT_POSTFIELDS, t.body.c_str());
    } else {
        curl_->curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    }
    if (curl_->curl_multi_add_handle(multi_, easy) != CURLM_OK) {
        // The handle goes first, while the Active it points into still exists; that is freed on
        // return.
        curl_->curl_easy_cleanup(easy);
        Publish(*active->transfer, {WebOutcome::ConnectionError, 0, {}, "the request could not be queued"});
        return;
    }
    active_.push_back(std::move(active));
}

void WebWorker::Remove(Active& active) {
    curl_->curl_multi_remove_handle(multi_, active.easy);
    curl_->curl_easy_cleanup(active.easy);
    active.easy = nullptr;
}

void WebWorker::FinishTransfer(CURL* easy, CURLcode code) {
    // The easy handle is the key that leads from libcurl's message back to the transfer.
    const auto found = std::find_if(active_.begin(), active_.end(), [easy](const auto& a) { return a->easy == easy; });
    if (found == active_.end()) return;
    Active& active = **found;
    WebResult result;
    long status = 0;
    curl_->curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    result.status = status;
    // The order of these tests matters. A cancelled transfer and an oversized one both reach here
    // with a libcurl error code, because a callback stopped them, and would read as
    // ConnectionError if `code` were tested first.
    if (active.transfer->cancelled.load()) {
        result.outcome = WebOutcome::Cancelled;
        result.error = "cancelled";
    } else if (active.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        result.outcome = WebOutcome::BodyTooLarge;
        result.error = "the answer is larger than " + std::to_string(active.transfer->options.maxBodyBytes) + " bytes";
    } else if (code != CURLE_OK) {
        result.outcome = WebOutcome::ConnectionError;
        result.error =
            active.errorBuffer[0] ? std::string(active.errorBuffer) : std::string(curl_->curl_easy_strerror(code));
    } else {
        result.outcome = status >= 400 ? WebOutcome::HttpError : WebOutcome::Success;
        if (status >= 400) result.error = "HTTP/1.1 " + std::to_string(status);
        result.text = std::move(active.received);
    }
    // The status and the error text have been read by now; the handle is invalid from here on.
    // Erasing comes last because `active` refers into the element.
    Remove(active);
    Publish(*active.transfer, std::move(result));
    active_.erase(found);
}

// Ends cancelled transfers on each pass of the loop, without waiting for libcurl to call Progress.
// Since they leave the multi handle here, no completion message follows and each is published
// once.
void WebWorker::DropCancelled() {
    for (auto it = active_.begin(); it != active_.end();) {
        Active& active = **it;
        if (!active.transfer->cancelled.load()) {
            ++it;
            continue;
        }
        Remove(active);
        Publish(*active.transfer, {WebOutcome::Cancelled, 0, {}, "cancelled"});
        it = active_.erase(it);
    }
}

void WebWorker::RunWithoutLibrary() {
    const std::string reason = "libcurl could not be started: " + (curl_ ? "no multi handle" : missing_);
    for (;;) {
        std::vector<std::shared_ptr<WebTransfer>> arrived;
        {
            std::unique_lock lock(mutex_);
            arrived_.wait(lock, [this] { return stopping_ || !incoming_.empty(); });
            arrived.swap(incoming_);
        }
        for (auto& transfer : arrived) Publish(*transfer, {WebOutcome::ConnectionError, 0, {}, reason});
        std::lock_guard lock(mutex_);
        // A stop does not discard work: if something arrived since the swap, another pass answers
        // it before the thread returns.
        if (stopping_ && incoming_.empty()) return;
    }
}

void WebWorker::Run() {
    if (!multi_) {
        RunWithoutLibrary();
        return;
    }
    for (;;) {
        std::vector<std::shared_ptr<WebTransfer>> arrived;
        {
            std::lock_guard lock(mutex_);
            // Leaves incoming_ untouched, so that the shutdown code below can cancel transfers
            // that were never started.
            if (stopping_) break;
            arrived.swap(incoming_);
        }
        for (auto& transfer : arrived) StartTransfer(std::move(transfer));
        DropCancelled();

        int running = 0;
        curl_->curl_multi_perform(multi_, &running);
        int queued = 0;
        while (CURLMsg* message = curl_->curl_multi_info_read(multi_, &queued)) {
            // FinishTransfer gets copies of the handle and the code, because the message itself
            // does not survive the handle's removal.
            if (message->msg == CURLMSG_DONE) FinishTransfer(message->easy_handle, message->data.result);
        }
        // Sleeps until a socket is ready, one of libcurl's time-outs is due, or Wake.
        curl_->curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
    }
    // Shutting down: whatever is left ends as cancelled.
    std::vector<std::shared_ptr<WebTransfer>> never;
    {
        std::lock_guard lock(mutex_);
        never.swap(incoming_);
    }
    for (auto& transfer : never) Publish(*transfer, {WebOutcome::Cancelled, 0, {}, "web client shut down"});
    for (auto& active : active_) {
        Remove(*active);
        Publish(*active->transfer, {WebOutcome::Cancelled, 0, {}, "web client shut down"});
    }
    // Emptied here so that the destructor does not clean up the same handles again.
    active_.clear();
}

}  // namespace engine::web
