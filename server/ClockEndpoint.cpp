/*
 * Answers GET requests on kPath with the current clock time, read afresh for each request and
 * marked as not to be cached.
 */
#include "ClockEndpoint.h"

namespace zbserver {

void ClockEndpoint::Register(httplib::Server& server) {
    server.Get(kPath, [this](const httplib::Request&, httplib::Response& response) {
        response.set_header("Cache-Control", "no-store");
        response.set_content(FormatServerTime(clock_()), "text/plain; charset=utf-8");
    });
}

}  // namespace zbserver
