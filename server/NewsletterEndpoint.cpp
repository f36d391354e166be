/*
 * Takes newsletter sign-ups from a form post and turns the store's result into an HTTP status. A
 * request must pass the access key check and then carry an email field before its body is
 * remembered and its fields go to the store. Handlers run on the server's threads, so the
 * remembered body is shared with lastFormBody under lastMutex_.
 */
#include "NewsletterEndpoint.h"

#include <cstdio>

namespace zbserver {

bool SameSecret(const std::string& given, const std::string& expected) {
    // Past this length check the loop reads every byte and gathers the differences with OR, so the
    // time taken does not tell where the first mismatch lies.
    if (given.size() != expected.size()) return false;
    unsigned char difference = 0;
    for (std::size_t i = 0; i < given.size(); ++i) {
        difference |= static_cast<unsigned char>(given[i] ^ expected[i]);
    }
    return difference == 0;
}

NewsletterEndpoint::NewsletterEndpoint(const std::string& databasePath, std::string apiKey)
    : store_(databasePath), apiKey_(std::move(apiKey)) {
    if (!store_.open())
        std::fprintf(stderr, "maker server: newsletter store unavailable: %s\n", store_.lastError().c_str());
    if (apiKey_.empty())
        std::fprintf(stderr, "maker server: no newsletter access key set; subscriptions are refused\n");
}

std::string NewsletterEndpoint::lastFormBody() const {
    std::lock_guard lock(lastMutex_);
    return lastFormBody_;
}

void NewsletterEndpoint::Register(httplib::Server& server) {
    server.Post(kPath, [this](const httplib::Request& request, httplib::Response& response) {
        response.set_header("Cache-Control", "no-store");
        const std::string key = request.has_param("apikey") ? request.get_param_value("apikey") : std::string();
        // The empty test is needed because SameSecret finds two empty strings equal: with no key
        // configured, a request without a key would otherwise be let in.
        if (apiKey_.empty() || !SameSecret(key, apiKey_)) {
            response.status = 403;
            response.set_content("access key refused", "text/plain; charset=utf-8");
            return;
        }
        if (!request.has_param("email")) {
            response.status = 400;
            response.set_content("no email field", "text/plain; charset=utf-8");
            return;
        }
        {
            std::lock_guard lock(lastMutex_);
            lastFormBody_ = request.body;
        }
        // Only email was checked for presence; another field missing from the form is passed on as
        // an empty string.
        const Subscription subscription{request.get_param_value("email"), request.get_param_value("username"),
                                        request.get_param_value("origin"),
                                        request.get_param_value("subscription_date")};
        switch (store_.Add(subscription)) {
            case NewsletterStore::AddResult::Added:
                response.status = 201;
                response.set_content("subscribed", "text/plain; charset=utf-8");
                break;
            // A repeated sign-up counts as success with 200, while a new one gets 201.
            case NewsletterStore::AddResult::AlreadySubscribed:
                response.status = 200;
                response.set_content("already subscribed", "text/plain; charset=utf-8");
                break;
            case NewsletterStore::AddResult::Failed:
                std::fprintf(stderr, "maker server: newsletter store failed: %s\n", store_.lastError().c_str());
                response.status = 500;
                response.set_content("store failed", "text/plain; charset=utf-8");
                break;
        }
    });
}

}  // namespace zbserver
