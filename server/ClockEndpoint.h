#pragma once
// GET "/TimerForGames.php": the server's date and time in UTC as
// "MM-dd-yyyy HH:mm:ss", as plain text without a line break. The front
// answers it itself (AnswerInFront): the most asked path needs nothing of
// the endpoints' threads.

#include "Endpoint.h"
#include "ServerClock.h"

namespace zbserver {

class ClockEndpoint : public Endpoint {
public:
    static constexpr const char* kPath = "/TimerForGames.php";

    explicit ClockEndpoint(ServerClock clock) : clock_(std::move(clock)) {}
    void Register(httplib::Server& server) override;
    std::string AllowedMethods(const std::string& path) const override {
        return path == kPath ? "GET, HEAD" : std::string();
    }
    std::optional<FrontAnswer> AnswerInFront(const std::string& method, const std::string& path) const override;

private:
    ServerClock clock_;
};

}  // namespace zbserver
