/*
 * Runs the services behind a client-facing front. Start settles the certificate, then brings up
 * the endpoints on a Unix socket, the pool of connections to them and last the front, so nothing
 * is accepted before there is somewhere to send it; Stop goes the opposite way. A request is
 * answered by the front itself or passed through the pool to cpp-httplib, where the fault handlers
 * run around the route. The serving threads and the controlling thread share the hold state under
 * holdMutex_, while endpoints_ is read without a lock and so must not change once Start has been
 * called.
 */
#include "MakerServer.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <utility>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "ClockEndpoint.h"
#include "PromotionEndpoint.h"
#include "ServerCertificate.h"
#include "ServerLog.h"
#include "ThreadPerConnection.h"

namespace zbserver {

namespace {

// Bytes that are neither a date nor text.
std::string GarbageBody() {
    std::string body = "\x89\xfe<html>?? 13-45-20x6 25:61";
    // The values wrap at 256: i = 0 gives 11, i = 1 gives 48 and i = 7 gives 270, kept as 14.
    for (int i = 0; i < 64; ++i) body.push_back(static_cast<char>((i * 37 + 11) & 0xFF));
    return body;
}

// What a web server misconfigured in front of the services answers.
std::string NotFoundPage() {
    return "<!DOCTYPE html>\n<html><head><title>404 Not Found</title></head>\n"
           "<body><h1>Not Found</h1><p>The requested URL was not found on this server.</p></body></html>\n";
}

// Judges the spelling alone and resolves nothing, so another name for this machine is refused. An
// IPv6 host is written without brackets here.
bool IsLoopbackHost(const std::string& host) {
    return host == "localhost" || host == "::1" || host.starts_with("127.");
}

}  // namespace

MakerServer::MakerServer(ServerOptions options) : options_(std::move(options)) {
    endpoints_.push_back(std::make_unique<ClockEndpoint>(options_.clock));
    endpoints_.push_back(std::make_unique<PromotionEndpoint>(options_.promotionFolder, options_.promotionFeed));
    auto newsletter = std::make_unique<NewsletterEndpoint>(options_.newsletterDatabase, options_.newsletterApiKey);
    // The plain pointer is taken before the move empties the unique_ptr. It stays valid when the
    // vector grows, since only the owning pointers move, not the endpoint.
    newsletter_ = newsletter.get();
    endpoints_.push_back(std::move(newsletter));
    auto daily = std::make_unique<DailyLevelEndpoint>(options_.clock, options_.daily);
    daily_ = daily.get();
    endpoints_.push_back(std::move(daily));
    // The day boards take runs of the days whose level this server made.
    LeaderboardOptions leaderboard = options_.leaderboard;
    // A source set by the caller is kept, so the day boards can also run on documents from
    // elsewhere.
    if (!leaderboard.dailyDocument) {
        leaderboard.dailyDocument = [days = daily_](const std::string& day) { return days->DocumentOf(day); };
    }
    // Uses the same clock as the daily level, so both change day at the same moment.
    if (!leaderboard.today) {
        leaderboard.today = [clock = options_.clock] { return DailyLevelEndpoint::DateOf(clock()); };
    }
    endpoints_.push_back(std::make_unique<LeaderboardEndpoint>(std::move(leaderboard)));
}

MakerServer::~MakerServer() { Stop(); }

std::string MakerServer::url() const {
    const bool ipv6 = options_.host.find(':') != std::string::npos;
    return (options_.tls ? "https://" : "http://") + (ipv6 ? "[" + options_.host + "]" : options_.host) + ":" +
           std::to_string(port_);
}

bool MakerServer::WriteTrustedCertificate(const std::filesystem::path& file) const {
    // Empty before Start, with a real certificate and with plain HTTP: then there is nothing to
    // hand out and no file is touched.
    if (trustedPem_.empty()) return false;
    std::error_code ignored;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ignored);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << trustedPem_;
    // A failed open, write or flush leaves the stream in a failed state, so this one test covers
    // them all, including a folder that could not be made.
    return static_cast<bool>(out.flush());
}

// Binds the port without listening, so the system itself turns connections away while no other
// program can take the port. It reads the host as a numeric IPv4 address: "localhost" and "::1"
// fail here.
bool MakerServer::StartRefusing() {
    refusingSocket_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(options_.port));
    if (refusingSocket_ < 0 || ::inet_pton(AF_INET, options_.host.c_str(), &address.sin_addr) != 1 ||
        ::bind(refusingSocket_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        LogLine("maker server: cannot bind " + options_.host + ":" + std::to_string(options_.port));
        return false;
    }
    // With port 0 the system has picked the number at bind, and it has to be asked for.
    socklen_t length = sizeof address;
    ::getsockname(refusingSocket_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    return true;
}

bool MakerServer::StartEndpoints() {
    // The endpoints' socket lives in a folder only this user can enter.
    const char* tmp = std::getenv("TMPDIR");
    // mkdtemp writes the final name over the X's in this very string, so `folder` holds the real
    // path afterwards. An empty TMPDIR counts as unset.
    std::string folder = std::string(tmp && *tmp ? tmp : "/tmp") + "/zb-maker-server-XXXXXX";
    if (!::mkdtemp(folder.data())) {
        LogLine("maker server: cannot make a private folder in " + folder);
        return false;
    }
    endpointsFolder_ = folder;
    const std::string socketPath = (endpointsFolder_ / "endpoints.sock").string();

    http_ = std::make_unique<httplib::Server>();
    http_->set_address_family(AF_UNIX);
    // cpp-httplib takes ownership of the queue. A connection occupies its thread for as long as it
    // is kept alive, so a pool of fixed size could be used up by idle or held ones.
    http_->new_task_queue = [] { return new ThreadPerConnection; };
    http_->set_payload_max_length(options_.maxRequestBodyBytes);
    // Only the front's own kept-alive connections come here.
    http_->set_keep_alive_max_count(static_cast<size_t>(std::numeric_limits<int>::max()));
    http_->set_keep_alive_timeout(3600);
    RegisterFaults(*http_);
    for (const auto& endpoint : endpoints_) endpoint->Register(*http_);
    // For a Unix socket the path stands in the host's place, and the port number has no part in
    // the address.
    if (!http_->bind_to_port(socketPath, 80)) {
        LogLine("maker server: cannot listen on " + socketPath);
        http_.reset();
        return false;
    }
    // The thread works on a plain pointer, so http_ may be reset only after the thread has been
    // joined.
    thread_ = std::thread([server = http_.get()] { server->listen_after_bind(); });
    // cpp-httplib's stop() is lost when it comes before the listening loop
    // has begun (the loop would then never end): go on only once it runs.
    while (!http_->is_running()) std::this_thread::yield();
    // An answer held on purpose (the hold fault) waits for as long as the test or person holding it.
    const auto answerTime =
        options_.fault == ServerFault::HoldAnswers ? std::chrono::hours(24) : std::chrono::minutes(1);
    // The two durations meet in minutes, their common type: 24 hours become 1440 minutes and then
    // 86400 seconds, the ordinary minute 60 seconds.
    backend_ = std::make_unique<BackendPool>(socketPath, std::chrono::duration_cast<std::chrono::seconds>(answerTime));
    return true;
}

// The first endpoint that knows the path decides, in the order they were added. An empty result
// means that no endpoint has it.
std::string MakerServer::AllowedMethods(const std::string& path) const {
    for (const auto& endpoint : endpoints_) {
        std::string allowed = endpoint->AllowedMethods(path);
        if (!allowed.empty()) return allowed;
    }
    return {};
}

// A second call while running changes nothing and returns true. Failures after the endpoints are
// up go through Stop, which takes down whatever was already started.
bool MakerServer::Start() {
    if (front_ || refusingSocket_ >= 0) return true;
    // A client gone in the middle of an answer must not end the process.
    std::signal(SIGPIPE, SIG_IGN);
    // Naming just one of the two files counts as a real certificate, so the files are then loaded
    // and no certificate is made.
    const bool selfSigned = options_.certificateChainFile.empty() && options_.privateKeyFile.empty();
    CertificateAndKey served;
    if (options_.tls && selfSigned) {
        served = MakeSelfSignedCertificate("Zimble Bombs maker server (local)");
        if (!served) return false;
        trustedPem_ = served.CertificatePem();
        // An untrusted-certificate server publishes one certificate and serves another.
        if (options_.fault == ServerFault::UntrustedCertificate) {
            // trustedPem_ keeps the first certificate, so a client that trusts it meets one it
            // cannot verify.
            served = MakeSelfSignedCertificate("Zimble Bombs maker server (impostor)");
            if (!served) return false;
        }
    }
    // Comes after the certificate is made, so clients can still be given one to trust, and before
    // the endpoints, which this mode doesn't need.
    if (options_.fault == ServerFault::RefuseConnections) return StartRefusing();

    if (options_.tls) {
        std::string error;
        tls_ = selfSigned ? MakeTlsContext(served.certificate.get(), served.key.get(), error)
                          : MakeTlsContext(options_.certificateChainFile, options_.privateKeyFile, error);
        if (!tls_) {
            LogLine("maker server: the TLS set-up failed: " + error);
            return false;
        }
    } else if (!IsLoopbackHost(options_.host)) {
        LogLine("maker server: plain HTTP is served on a loopback address only, not on " + options_.host);
        return false;
    }
    if (!StartEndpoints()) {
        Stop();
        return false;
    }

    FrontSettings settings;
    settings.limits = options_.limits;
    settings.maxBodyBytes = options_.maxRequestBodyBytes;
    settings.logRequests = options_.logRequests;
    settings.trustForwardedAddress = options_.trustForwardedAddress;
    settings.allowedMethods = [this](const std::string& path) { return AllowedMethods(path); };
    // A fault misbehaves around every route: then every request goes to the routes.
    if (options_.fault == ServerFault::None) {
        settings.answerInFront = [this](const std::string& method, const std::string& path) -> std::optional<FrontAnswer> {
            for (const std::unique_ptr<Endpoint>& endpoint : endpoints_)
                if (std::optional<FrontAnswer> answer = endpoint->AnswerInFront(method, path)) return answer;
            return std::nullopt;
        };
    }
    // The front is given the TLS context and the pool without owning them, so it has to be gone
    // before either is released.
    front_ = std::make_unique<ConnectionFront>(std::move(settings), tls_.get(), *backend_);
    std::string error;
    if (!front_->Listen(options_.host, options_.port, error)) {
        LogLine("maker server: " + error);
        Stop();
        return false;
    }
    port_ = front_->port();
    front_->Start();
    return true;
}

// Each step checks that its part exists, so this also serves after a half-finished Start, on a
// second call and from the destructor. Held answers are released first, as their threads would
// otherwise keep the join below waiting.
void MakerServer::Stop() {
    {
        std::lock_guard lock(holdMutex_);
        released_ = true;
    }
    holdChanged_.notify_all();
    // Clients first (their threads end at once), then the kept-alive
    // connections to the endpoints, whose threads then end at once too.
    if (front_) front_->Stop();
    front_.reset();
    if (backend_) backend_->CloseIdle();
    if (http_) http_->stop();
    if (thread_.joinable()) thread_.join();
    http_.reset();
    backend_.reset();
    if (!endpointsFolder_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(endpointsFolder_, ignored);
        endpointsFolder_.clear();
    }
    if (refusingSocket_ >= 0) {
        ::close(refusingSocket_);
        refusingSocket_ = -1;
    }
}

// Nothing sets released_ back to false, so later requests pass without waiting. It changes under
// the mutex so that a handler between its test and its sleep can't miss the notification.
void MakerServer::ReleaseHeldAnswers() {
    {
        std::lock_guard lock(holdMutex_);
        released_ = true;
    }
    holdChanged_.notify_all();
}

size_t MakerServer::heldAnswers() const {
    std::lock_guard lock(holdMutex_);
    return held_;
}

// The first handler runs before routing: Handled sends its answer and skips the route, Unhandled
// lets the route run. Faults that act elsewhere, such as in the certificate, fall to the default.
void MakerServer::RegisterFaults(httplib::Server& server) {
    using Handled = httplib::Server::HandlerResponse;
    server.set_pre_routing_handler([this](const httplib::Request&, httplib::Response& response) {
        switch (options_.fault) {
            case ServerFault::HoldAnswers: {
                std::unique_lock lock(holdMutex_);
                ++held_;
                // The route runs only after this wait, so a held clock answer, for example, is
                // made at release and not on arrival. The condition also covers wake-ups without a
                // release.
                holdChanged_.wait(lock, [this] { return released_; });
                --held_;
                return Handled::Unhandled;
            }
            case ServerFault::GarbageBody:
                response.set_content(GarbageBody(), "application/octet-stream");
                return Handled::Handled;
            case ServerFault::HugeBody:
                response.set_content(std::string(kHugeBodyBytes, '7'), "text/plain");
                return Handled::Handled;
            case ServerFault::NotFoundPage:
                response.status = 404;
                response.set_content(NotFoundPage(), "text/html; charset=utf-8");
                return Handled::Handled;
            case ServerFault::ErrorStatus:
                response.status = 500;
                response.set_content("Internal Server Error", "text/plain");
                return Handled::Handled;
            default: return Handled::Unhandled;
        }
    });
    if (options_.fault == ServerFault::TrailingLineBreak) {
        server.set_post_routing_handler([](const httplib::Request&, httplib::Response& response) {
            if (response.body.empty()) return;
            response.body += "\n";
            // The length was set with the body: set again for the longer one.
            response.headers.erase("Content-Length");
            // set_header adds a field and doesn't replace one, hence the erase before it. A 5-byte
            // body goes out with a length of 6.
            response.set_header("Content-Length", std::to_string(response.body.size()));
        });
    }
}

}  // namespace zbserver
