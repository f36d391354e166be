#pragma once
// One service of the maker's server (the clock, later the promotion feed and
// the newsletter form): it registers its routes on the HTTP server. Faults
// and logging are applied around every endpoint by MakerServer, so an
// endpoint only answers correctly.

#include <httplib.h>

namespace zbserver {

class Endpoint {
public:
    virtual ~Endpoint() = default;
    virtual void Register(httplib::Server& server) = 0;
};

}  // namespace zbserver
