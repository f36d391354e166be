#pragma once
// The maker's web server: HTTPS, on OpenSSL and cpp-httplib. Its endpoints
// are the clock "/TimerForGames.php" (ClockEndpoint) and the newsletter form
// "/post_newsletter_QVX.php" (NewsletterEndpoint) and the promotion feed with
// its media (PromotionEndpoint); further services are Endpoint classes added
// in MakerServer's constructor.
//
// Clients meet its front (ConnectionFront): its own accept loop, TLS 1.2 or
// newer, deadlines for the handshake, the head and the whole request, caps
// on the head and the body, a limit on connections from one address, one
// access line per request. Requests that pass are forwarded to the
// endpoints, served by cpp-httplib on a Unix socket in a private folder.
// Behind a front on the same host (nginx, see deploy/) it can speak plain
// HTTP on a loopback address instead (`tls` false).
//
// For tests and local play it listens on loopback (port 0 picks a free port)
// with a self-signed certificate made at start, which clients are given as
// their trusted certificate (TrustedCertificatePem, WriteTrustedCertificate).
// A real deployment passes its certificate chain and key files instead. A
// fault mode (ServerFault) makes it misbehave on purpose.
//
//   zbserver::MakerServer server({.fault = zbserver::ServerFault::HoldAnswers});
//   server.Start();
//   ... client asks server.url() + "/TimerForGames.php" ...
//   server.ReleaseHeldAnswers();

#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "BackendPool.h"
#include "ConnectionFront.h"
#include "DailyLevelEndpoint.h"
#include "Endpoint.h"
#include "NewsletterEndpoint.h"
#include "ServerClock.h"
#include "ServerFault.h"
#include "leaderboard/LeaderboardEndpoint.h"

namespace zbserver {

struct ServerOptions {
    std::string host = "127.0.0.1";
    int port = 0;  // 0: a free port, see MakerServer::port()
    // PEM files of a real certificate chain and its key; both empty: a
    // self-signed certificate is made at start.
    std::string certificateChainFile;
    std::string privateKeyFile;
    ServerFault fault = ServerFault::None;
    ServerClock clock = SystemClock();
    size_t maxRequestBodyBytes = 64 * 1024;
    FrontLimits limits;
    // false: plain HTTP, for a front on the same host; only on a loopback address.
    bool tls = true;
    // The client's address is the X-Real-IP field a loopback front sets (for the log and the endpoints).
    bool trustForwardedAddress = false;
    // The promotion feed and its media (PromotionEndpoint); `promotionFeed`
    // set: served instead of the folder's feed file.
    std::filesystem::path promotionFolder;
    std::optional<std::string> promotionFeed;
    // The newsletter's subscriptions (":memory:" keeps them only while the
    // server runs) and the access key the game must send; an empty key
    // refuses every subscription. The key is a secret: never logged.
    std::string newsletterDatabase = ":memory:";
    std::string newsletterApiKey;
    bool logRequests = false;  // one access line per request on stderr
    // The day's level (DailyLevelEndpoint): the maker program and its folder.
    DailyLevelOptions daily;
    // The online leaderboard: its store and its tape verifiers.
    LeaderboardOptions leaderboard;
};

class MakerServer {
public:
    static constexpr size_t kHugeBodyBytes = 10 * 1024 * 1024;

    explicit MakerServer(ServerOptions options);
    ~MakerServer();
    MakerServer(const MakerServer&) = delete;
    MakerServer& operator=(const MakerServer&) = delete;

    // Adds a service; before Start.
    void Add(std::unique_ptr<Endpoint> endpoint) { endpoints_.push_back(std::move(endpoint)); }

    // Binds and starts serving on a thread of its own; false (with a line on
    // stderr) when the port or the certificate cannot be had.
    bool Start();
    // Releases held answers, stops serving and joins the server's threads.
    void Stop();

    int port() const { return port_; }
    const NewsletterEndpoint& newsletter() const { return *newsletter_; }
    DailyLevelEndpoint& daily() { return *daily_; }
    // The client-facing side, for its counts.
    const ConnectionFront* front() const { return front_.get(); }
    // "https://<host>:<port>" ("http://" without TLS), no trailing slash.
    std::string url() const;
    // The certificate clients are to trust (the self-signed one); empty when
    // serving a real certificate.
    const std::string& TrustedCertificatePem() const { return trustedPem_; }
    bool WriteTrustedCertificate(const std::filesystem::path& file) const;

    // Lets every held answer (fault HoldAnswers) go, now and from now on.
    void ReleaseHeldAnswers();
    // How many requests are being held right now.
    size_t heldAnswers() const;

private:
    void RegisterFaults(httplib::Server& server);
    bool StartRefusing();
    bool StartEndpoints();
    std::string AllowedMethods(const std::string& path) const;

    ServerOptions options_;
    std::vector<std::unique_ptr<Endpoint>> endpoints_;
    NewsletterEndpoint* newsletter_ = nullptr;  // owned by endpoints_
    TlsContextPtr tls_{nullptr, &SSL_CTX_free};
    std::filesystem::path endpointsFolder_;  // private: holds the endpoints' Unix socket
    DailyLevelEndpoint* daily_ = nullptr;       // owned by endpoints_
    std::unique_ptr<httplib::Server> http_;
    std::thread thread_;
    std::unique_ptr<BackendPool> backend_;
    std::unique_ptr<ConnectionFront> front_;
    int port_ = 0;
    int refusingSocket_ = -1;  // bound, never listened on
    std::string trustedPem_;

    mutable std::mutex holdMutex_;
    std::condition_variable holdChanged_;
    size_t held_ = 0;
    bool released_ = false;
};

}  // namespace zbserver
