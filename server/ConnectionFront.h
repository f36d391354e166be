#pragma once
// The side of the maker's server that faces clients: its own accept loop on
// the public socket (a full listen backlog), a limit on connections in all
// and from one address, a thread for each connection so that a slow client
// holds up only itself, the TLS handshake, the head and the whole request
// each within a deadline (RequestReader), answers the front can give itself
// (405 with Allow, OPTIONS, refusals), and everything else forwarded to the
// endpoints through BackendPool. It writes one access line per request.
// Stop shuts every connection down at once, idle kept-alive ones included.

#include <atomic>
#include <chrono>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "BackendPool.h"
#include "Endpoint.h"
#include "RequestReader.h"
#include "TlsContext.h"

namespace zbserver {

struct FrontLimits {
    std::chrono::milliseconds handshakeTime{10'000};  // from the connection's accept
    std::chrono::milliseconds headTime{10'000};       // from a request's first byte to its blank line
    std::chrono::milliseconds requestTime{30'000};    // from a request's first byte to its body's last
    std::chrono::milliseconds keepAliveIdle{5'000};   // between requests on one connection
    std::chrono::milliseconds writeTime{30'000};      // to write one answer
    size_t maxHeadBytes = 16 * 1024;
    size_t maxHeaderFields = 64;
    size_t maxConnections = 4096;
    size_t maxConnectionsPerAddress = 64;  // 0: no limit per address
    size_t maxRequestsPerConnection = 10'000;
};

struct FrontSettings {
    FrontLimits limits;
    size_t maxBodyBytes = 64 * 1024;
    bool logRequests = false;
    // The client's address comes from the X-Real-IP field when the peer is on
    // loopback (a front such as nginx on the same host); otherwise the peer's.
    bool trustForwardedAddress = false;
    // The methods a path allows ("GET, HEAD"), empty when no endpoint has the path.
    std::function<std::string(const std::string& path)> allowedMethods;
    // An answer the front gives itself (Endpoint::AnswerInFront), saving the
    // hop to the endpoints' threads; empty or none: the request is passed on.
    std::function<std::optional<FrontAnswer>(const std::string& method, const std::string& path)> answerInFront;
};

class ConnectionFront {
public:
    // `tls` null: plain HTTP (only behind a front on the same host).
    ConnectionFront(FrontSettings settings, SSL_CTX* tls, BackendPool& backend);
    ~ConnectionFront();
    ConnectionFront(const ConnectionFront&) = delete;
    ConnectionFront& operator=(const ConnectionFront&) = delete;

    // Binds `host`:`port` (0: a free one); false with `error` set.
    bool Listen(const std::string& host, int port, std::string& error);
    int port() const { return port_; }
    void Start();
    void Stop();

    // Connections open now (handshaking, reading, answering or idle).
    size_t openConnections() const;
    // Connections closed at once because of the limits.
    size_t refusedConnections() const { return refused_; }

private:
    struct Connection {
        std::thread thread;
        int socket = -1;  // -1 once the serving thread is closing it
        std::string address;
        std::atomic<bool> done{false};
    };
    struct Answer {
        int status = 0;
        std::vector<std::pair<std::string, std::string>> headers;
        std::string body;
        size_t bodyBytes = 0;  // as the Content-Length says (a HEAD answer has no body)
    };

    void AcceptLoop();
    void Serve(Connection& connection);
    Answer Dispatch(const ReadRequest& request, const std::string& address);
    static Answer Plain(int status, std::string text);
    std::string Head(const Answer& answer, bool keepAlive) const;
    void Reap(bool all);

    FrontSettings settings_;
    SSL_CTX* tls_;
    BackendPool& backend_;
    int listener_ = -1;
    int wakeRead_ = -1;
    int wakeWrite_ = -1;
    int port_ = 0;
    std::thread acceptor_;
    std::atomic<bool> stopping_{false};
    std::atomic<size_t> refused_{0};

    mutable std::mutex mutex_;
    std::list<std::unique_ptr<Connection>> connections_;
    std::map<std::string, size_t> perAddress_;
};

// The reason phrase of an HTTP status.
const char* StatusText(int status);

}  // namespace zbserver
