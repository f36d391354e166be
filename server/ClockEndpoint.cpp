/*
 * Gives the clock's text for one path, either straight to the front or through a registered
 * handler; both read clock_ at each request and forbid caching, since a stored copy would show an
 * old time.
 */
#include "ClockEndpoint.h"

namespace zbserver {

std::optional<FrontAnswer> ClockEndpoint::AnswerInFront(const std::string& method, const std::string& path) const {
    // HEAD gets the full body too, because the front takes the Content-Length from it before
    // dropping it.
    if (path != kPath || (method != "GET" && method != "HEAD")) return std::nullopt;
    FrontAnswer answer;
    answer.headers = {{"Cache-Control", "no-store"}, {"Content-Type", "text/plain; charset=utf-8"}};
    answer.body = FormatServerTime(clock_());
    return answer;
}

void ClockEndpoint::Register(httplib::Server& server) {
    server.Get(kPath, [this](const httplib::Request&, httplib::Response& response) {
        response.set_header("Cache-Control", "no-store");
        response.set_content(FormatServerTime(clock_()), "text/plain; charset=utf-8");
    });
}

}  // namespace zbserver
