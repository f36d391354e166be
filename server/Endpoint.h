#pragma once
// One service of the maker's server (the clock, the promotion feed, the
// newsletter form): it registers its routes on the HTTP server. Faults are
// applied around every endpoint by MakerServer, and the limits, logging and
// TLS by its front (ConnectionFront), so an endpoint only answers correctly.

#include <string>

#include <httplib.h>

namespace zbserver {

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
};

}  // namespace zbserver
