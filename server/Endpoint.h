#pragma once
// One service of the maker's server (the clock, the promotion feed, the
// newsletter form): it registers its routes on the HTTP server. Faults are
// applied around every endpoint by MakerServer, and the limits, logging and
// TLS by its front (ConnectionFront), so an endpoint only answers correctly.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <httplib.h>

namespace zbserver {

// An answer made from nothing but the request's method and path, cheap
// enough for the front to give it itself instead of passing the request on.
struct FrontAnswer {
    int status = 200;
    std::vector<std::pair<std::string, std::string>> headers;  // Content-Type among them
    std::string body;
};

class Endpoint {
public:
    virtual ~Endpoint() = default;
    virtual void Register(httplib::Server& server) = 0;
    // The methods `path` (as sent, without the query) allows, as an Allow
    // field lists them ("GET, HEAD"); empty when the path is not this
    // endpoint's. Other methods on its paths are answered 405.
    virtual std::string AllowedMethods(const std::string& path) const {
        (void)path;
        return {};
    }
    // The answer to `method` on `path` when the front may give it itself
    // (the same answer the registered route gives); none: the request goes
    // to the route.
    virtual std::optional<FrontAnswer> AnswerInFront(const std::string& method, const std::string& path) const {
        (void)method;
        (void)path;
        return std::nullopt;
    }
};

}  // namespace zbserver
