#pragma once
// POST "/post_newsletter_QVX.php": a newsletter subscription sent by the
// game as a url-encoded form ("email", "username", "origin",
// "subscription_date", "apikey"). Answers 201 for a new address, 200 for one
// already subscribed, 403 for a wrong or missing access key (and for every
// request while the server has no key set), 400 without an "email" field and
// 500 when the store fails. Oversized bodies are refused by the server
// before they get here (413).
//
// The access key is compared in constant time and never logged.

#include <memory>
#include <mutex>
#include <string>

#include "Endpoint.h"
#include "NewsletterStore.h"

namespace zbserver {

class NewsletterEndpoint : public Endpoint {
public:
    static constexpr const char* kPath = "/post_newsletter_QVX.php";

    // `database`: a SQLite file, ":memory:" or a "postgresql://" connection string.
    NewsletterEndpoint(const std::string& database, std::string apiKey);
    void Register(httplib::Server& server) override;
    std::string AllowedMethods(const std::string& path) const override {
        return path == kPath ? "POST" : std::string();
    }

    const NewsletterStore& store() const { return *store_; }
    // The body of the last accepted form, as it arrived (for tests).
    std::string lastFormBody() const;

private:
    std::unique_ptr<NewsletterStore> store_;
    std::string apiKey_;
    mutable std::mutex lastMutex_;
    std::string lastFormBody_;
};

// Equal strings, compared without an early exit (the key's length aside).
bool SameSecret(const std::string& given, const std::string& expected);

}  // namespace zbserver
