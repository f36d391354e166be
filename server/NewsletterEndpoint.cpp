/*
 * Checks a posted subscription in a fixed order, access key, then form, then store, and turns the
 * first failure or the store's result into a status. Requests may run on several threads at once;
 * the last form body is the state guarded here, by lastMutex_.
 */
#include "NewsletterEndpoint.h"

#include "NewsletterForm.h"
#include "ServerLog.h"

namespace zbserver {

// Gathers the differing bits of all bytes: "abc" against "abd" leaves 0x07. Two empty strings
// count as equal, so callers must rule out an empty key themselves.
bool SameSecret(const std::string& given, const std::string& expected) {
    if (given.size() != expected.size()) return false;
    unsigned char difference = 0;
    for (std::size_t i = 0; i < given.size(); ++i) {
        difference |= static_cast<unsigned char>(given[i] ^ expected[i]);
    }
    return difference == 0;
}

// A store that won't open or a missing key is logged and doesn't stop construction, so the other
// services can still run.
NewsletterEndpoint::NewsletterEndpoint(const std::string& database, std::string apiKey)
    : store_(OpenNewsletterStore(database)), apiKey_(std::move(apiKey)) {
    if (!store_->open())
        LogLine("maker server: newsletter store unavailable: " + store_->lastError());
    if (apiKey_.empty())
        LogLine("maker server: no newsletter access key set; subscriptions are refused");
}

std::string NewsletterEndpoint::lastFormBody() const {
    std::lock_guard lock(lastMutex_);
    return lastFormBody_;
}

void NewsletterEndpoint::Register(httplib::Server& server) {
    server.Post(kPath, [this](const httplib::Request& request, httplib::Response& response) {
        // Set before the checks, so refusals carry it too.
        response.set_header("Cache-Control", "no-store");
        // The form is read from the body alone: never a key from the query string.
        const NewsletterForm form = ParseNewsletterForm(request.body);
        if (apiKey_.empty() || !SameSecret(form.apiKey, apiKey_)) {
            response.status = 403;
            response.set_content("access key refused", "text/plain; charset=utf-8");
            return;
        }
        if (const std::string refused = WhyRefused(form); !refused.empty()) {
            response.status = 400;
            response.set_content(refused, "text/plain; charset=utf-8");
            return;
        }
        {
            std::lock_guard lock(lastMutex_);
            // Kept before the store is asked, so it also holds a form that was already subscribed
            // or failed to be stored.
            lastFormBody_ = request.body;
        }
        // The email can be dereferenced because WhyRefused has turned away forms without one.
        const Subscription subscription{*form.email, form.username, form.origin, form.subscriptionDate};
        switch (store_->Add(subscription)) {
            case NewsletterStore::AddResult::Added:
                response.status = 201;
                response.set_content("subscribed", "text/plain; charset=utf-8");
                break;
            case NewsletterStore::AddResult::AlreadySubscribed:
                response.status = 200;
                response.set_content("already subscribed", "text/plain; charset=utf-8");
                break;
            case NewsletterStore::AddResult::Failed:
                LogLine("maker server: newsletter store failed: " + store_->lastError());
                response.status = 500;
                response.set_content("store failed", "text/plain; charset=utf-8");
                break;
        }
    });
}

}  // namespace zbserver
