#include "MakerServer.h"

#include <cstdio>
#include <fstream>
#include <utility>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "ClockEndpoint.h"
#include "PromotionEndpoint.h"
#include "ServerCertificate.h"

namespace zbserver {

namespace {

// Bytes that are neither a date nor text.
std::string GarbageBody() {
    std::string body = "\x89\xfe<html>?? 13-45-20x6 25:61";
    for (int i = 0; i < 64; ++i) body.push_back(static_cast<char>((i * 37 + 11) & 0xFF));
    return body;
}

// What a web server misconfigured in front of the services answers.
std::string NotFoundPage() {
    return "<!DOCTYPE html>\n<html><head><title>404 Not Found</title></head>\n"
           "<body><h1>Not Found</h1><p>The requested URL was not found on this server.</p></body></html>\n";
}

}  // namespace

MakerServer::MakerServer(ServerOptions options) : options_(std::move(options)) {
    endpoints_.push_back(std::make_unique<ClockEndpoint>(options_.clock));
    endpoints_.push_back(std::make_unique<PromotionEndpoint>(options_.promotionFolder, options_.promotionFeed));
    auto newsletter = std::make_unique<NewsletterEndpoint>(options_.newsletterDatabase, options_.newsletterApiKey);
    newsletter_ = newsletter.get();
    endpoints_.push_back(std::move(newsletter));
    endpoints_.push_back(std::make_unique<LeaderboardEndpoint>(options_.leaderboard));
}

MakerServer::~MakerServer() { Stop(); }

std::string MakerServer::url() const {
    const bool ipv6 = options_.host.find(':') != std::string::npos;
    return "https://" + (ipv6 ? "[" + options_.host + "]" : options_.host) + ":" + std::to_string(port_);
}

bool MakerServer::WriteTrustedCertificate(const std::filesystem::path& file) const {
    if (trustedPem_.empty()) return false;
    std::error_code ignored;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ignored);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << trustedPem_;
    return static_cast<bool>(out.flush());
}

bool MakerServer::StartRefusing() {
    refusingSocket_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(options_.port));
    if (refusingSocket_ < 0 || ::inet_pton(AF_INET, options_.host.c_str(), &address.sin_addr) != 1 ||
        ::bind(refusingSocket_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        std::fprintf(stderr, "maker server: cannot bind %s:%d\n", options_.host.c_str(), options_.port);
        return false;
    }
    socklen_t length = sizeof address;
    ::getsockname(refusingSocket_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    return true;
}

bool MakerServer::Start() {
    if (http_ || refusingSocket_ >= 0) return true;
    const bool selfSigned = options_.certificateChainFile.empty() && options_.privateKeyFile.empty();
    CertificateAndKey served;
    if (selfSigned) {
        served = MakeSelfSignedCertificate("Zimble Bombs maker server (local)");
        if (!served) return false;
        trustedPem_ = served.CertificatePem();
        // An untrusted-certificate server publishes one certificate and serves another.
        if (options_.fault == ServerFault::UntrustedCertificate) {
            served = MakeSelfSignedCertificate("Zimble Bombs maker server (impostor)");
            if (!served) return false;
        }
    }
    if (options_.fault == ServerFault::RefuseConnections) return StartRefusing();

    if (selfSigned) {
        http_ = std::make_unique<httplib::SSLServer>(served.certificate.get(), served.key.get());
    } else {
        http_ = std::make_unique<httplib::SSLServer>(options_.certificateChainFile.c_str(),
                                                     options_.privateKeyFile.c_str());
    }
    if (!http_->is_valid()) {
        std::fprintf(stderr, "maker server: the TLS set-up failed (certificate or key unusable)\n");
        http_.reset();
        return false;
    }
    http_->set_payload_max_length(options_.maxRequestBodyBytes);
    http_->set_keep_alive_max_count(1);
    RegisterFaultsAndLogging(*http_);
    for (const auto& endpoint : endpoints_) endpoint->Register(*http_);

    port_ = options_.port == 0 ? http_->bind_to_any_port(options_.host)
                               : (http_->bind_to_port(options_.host, options_.port) ? options_.port : -1);
    if (port_ <= 0) {
        std::fprintf(stderr, "maker server: cannot listen on %s:%d\n", options_.host.c_str(), options_.port);
        http_.reset();
        port_ = 0;
        return false;
    }
    thread_ = std::thread([server = http_.get()] { server->listen_after_bind(); });
    // cpp-httplib's stop() is lost when it comes before the listening loop
    // has begun (the loop would then never end): serve only once it runs.
    while (!http_->is_running()) std::this_thread::yield();
    return true;
}

void MakerServer::Stop() {
    {
        std::lock_guard lock(holdMutex_);
        released_ = true;
    }
    holdChanged_.notify_all();
    if (http_) http_->stop();
    if (thread_.joinable()) thread_.join();
    http_.reset();
    if (refusingSocket_ >= 0) {
        ::close(refusingSocket_);
        refusingSocket_ = -1;
    }
}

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

void MakerServer::RegisterFaultsAndLogging(httplib::Server& server) {
    using Handled = httplib::Server::HandlerResponse;
    server.set_pre_routing_handler([this](const httplib::Request&, httplib::Response& response) {
        switch (options_.fault) {
            case ServerFault::HoldAnswers: {
                std::unique_lock lock(holdMutex_);
                ++held_;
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
            // The length was set with the body; it is worked out again when the answer is written.
            response.headers.erase("Content-Length");
            response.body += "\n";
        });
    }
    if (options_.logRequests) {
        server.set_logger([](const httplib::Request& request, const httplib::Response& response) {
            std::fprintf(stderr, "%s %s %d %zu bytes\n", request.method.c_str(), request.path.c_str(), response.status,
                         response.body.size());
        });
    }
}

}  // namespace zbserver
