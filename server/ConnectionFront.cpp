/*
 * Accepts clients on one thread and serves each on a thread of its own, which reads a request,
 * gets an answer from Dispatch, writes it and repeats while the connection is kept alive. Dispatch
 * settles what it can from the method and path and sends the rest to the backend pool. The list of
 * connections and the counts per address are shared under mutex_, while stopping_ and each
 * connection's done flag are atomic. Listen must succeed before Start has an effect; Stop ends the
 * acceptor first, then the connections, and joins all their threads.
 */
#include "ConnectionFront.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "ClientStream.h"
#include "ServerLog.h"

namespace zbserver {

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kLingerTime = std::chrono::seconds(2);
constexpr size_t kLingerBytes = 1024 * 1024;

bool SameName(const std::string& a, const char* b) {
    const size_t length = std::strlen(b);
    if (a.size() != length) return false;
    // HTTP field names ignore case. The casts matter because tolower is undefined for negative
    // char values.
    for (size_t i = 0; i < length; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Fields that belong to one connection, not to the request or answer they travel with.
bool IsHopByHop(const std::string& name) {
    // Content-Length is in the list because the length is set afresh on both sides: by Head for
    // the client, and by the HTTP client library for the forwarded body.
    for (const char* hop : {"Connection", "Keep-Alive", "Transfer-Encoding", "TE", "Upgrade", "Proxy-Connection",
                            "Proxy-Authorization", "Content-Length", "Expect", "Trailer"})
        if (SameName(name, hop)) return true;
    return false;
}

// Compares whole items, with case, after trimming spaces: "GET, HEAD" is cut into "GET" and "
// HEAD", and the second becomes "HEAD". A plain substring search would also accept "GE".
bool IsMethodIn(const std::string& method, const std::string& allowed) {
    size_t at = 0;
    while (at < allowed.size()) {
        const size_t comma = allowed.find(',', at);
        std::string item = allowed.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
        item.erase(0, item.find_first_not_of(' '));
        item.erase(item.find_last_not_of(' ') + 1);
        if (item == method) return true;
        if (comma == std::string::npos) break;
        at = comma + 1;
    }
    return false;
}

// Dispatch asks this only for a path with no allowed methods listed: a method from this list still
// goes on to the endpoints, another one gets a 501.
bool IsKnownToEndpoints(const std::string& method) {
    for (const char* known : {"GET", "HEAD", "POST", "PUT", "DELETE", "OPTIONS", "PATCH"})
        if (method == known) return true;
    return false;
}

std::string AddressOf(const sockaddr_storage& address) {
    char text[INET6_ADDRSTRLEN] = "";
    if (address.ss_family == AF_INET) {
        ::inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in&>(address).sin_addr, text, sizeof text);
    } else if (address.ss_family == AF_INET6) {
        // A mapped address is printed with the prefix "::ffff:", which is 7 characters long, so
        // substr(7) leaves the dotted IPv4 form. Limits per address and the loopback test then see
        // one spelling for one client.
        const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
        ::inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
        // An IPv4 client on a dual-stack socket is counted as the IPv4 address it is.
        if (IN6_IS_ADDR_V4MAPPED(&v6.sin6_addr)) return std::string(text).substr(7);
    }
    return text;
}

// The prefix test also covers IPv4 loopback clients on a dual-stack socket, since AddressOf has
// already removed their IPv6 prefix.
bool IsLoopback(const std::string& address) { return address.starts_with("127.") || address == "::1"; }

// The query as the endpoints' side must see it: cpp-httplib's client writes
// '+' as "%2B", which would turn a form-encoded space into a plus sign.
std::string WithSpacesSpelledOut(const std::string& target) {
    // Only what follows the first '?' changes, as a plus sign in the path is literal: "/a+b?q=c+d"
    // becomes "/a+b?q=c%20d".
    const size_t query = target.find('?');
    if (query == std::string::npos) return target;
    std::string out = target.substr(0, query);
    for (size_t i = query; i < target.size(); ++i) {
        if (target[i] == '+')
            out += "%20";
        else
            out.push_back(target[i]);
    }
    return out;
}

}  // namespace

const char* StatusText(int status) {
    switch (status) {
        case 100: return "Continue";
        case 200: return "OK";
        case 201: return "Created";
        case 204: return "No Content";
        case 206: return "Partial Content";
        case 301: return "Moved Permanently";
        case 302: return "Found";
        case 304: return "Not Modified";
        case 400: return "Bad Request";
        case 401: return "Unauthorized";
        case 403: return "Forbidden";
        case 404: return "Not Found";
        case 405: return "Method Not Allowed";
        case 408: return "Request Timeout";
        case 409: return "Conflict";
        case 411: return "Length Required";
        case 413: return "Payload Too Large";
        case 414: return "URI Too Long";
        case 415: return "Unsupported Media Type";
        case 416: return "Range Not Satisfiable";
        case 422: return "Unprocessable Content";
        case 429: return "Too Many Requests";
        case 431: return "Request Header Fields Too Large";
        case 500: return "Internal Server Error";
        case 501: return "Not Implemented";
        case 502: return "Bad Gateway";
        case 503: return "Service Unavailable";
        case 505: return "HTTP Version Not Supported";
        // A status without an entry still needs some phrase: 299 gives "OK", 418 gives "Error".
        default: return status < 400 ? "OK" : "Error";
    }
}

ConnectionFront::ConnectionFront(FrontSettings settings, SSL_CTX* tls, BackendPool& backend)
    : settings_(std::move(settings)), tls_(tls), backend_(backend) {}

ConnectionFront::~ConnectionFront() { Stop(); }

bool ConnectionFront::Listen(const std::string& host, int port, std::string& error) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0 || !found) {
        error = "cannot resolve " + host;
        return false;
    }
    // Frees the whole list on every return below; only its first address is tried.
    const std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> addresses(found, &freeaddrinfo);
    // Non-blocking, because a client can vanish between poll and accept4; a blocking accept would
    // then hold the acceptor where the wake pipe cannot reach it.
    listener_ = ::socket(found->ai_family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    const int on = 1;
    if (listener_ < 0 || ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0 ||
        ::bind(listener_, found->ai_addr, found->ai_addrlen) != 0 || ::listen(listener_, SOMAXCONN) != 0) {
        // The message is built before the close below, which could overwrite errno.
        error = "cannot listen on " + host + ":" + std::to_string(port) + ": " + std::strerror(errno);
        if (listener_ >= 0) ::close(listener_);
        listener_ = -1;
        return false;
    }
    // Asks the socket for its port, since with port 0 the system has picked one that only
    // getsockname can tell.
    sockaddr_storage bound{};
    socklen_t length = sizeof bound;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&bound), &length);
    port_ = ntohs(bound.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6&>(bound).sin6_port
                                              : reinterpret_cast<sockaddr_in&>(bound).sin_port);
    int wake[2];
    // Stop writes a byte into this pipe to end the acceptor's poll at once instead of after its
    // timeout.
    if (::pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) {
        error = "cannot make a pipe";
        return false;
    }
    wakeRead_ = wake[0];
    wakeWrite_ = wake[1];
    return true;
}

void ConnectionFront::Start() {
    // Does nothing without a listening socket or when the acceptor already runs: assigning to a
    // joinable std::thread would end the process.
    if (listener_ < 0 || acceptor_.joinable()) return;
    acceptor_ = std::thread([this] { AcceptLoop(); });
}

size_t ConnectionFront::openConnections() const {
    std::lock_guard lock(mutex_);
    size_t open = 0;
    // A finished connection stays in the list until Reap takes it, so the size of the list alone
    // would count too many.
    for (const auto& connection : connections_) open += connection->done ? 0 : 1;
    return open;
}

// Moves the finished connections, or all of them, into a local list under the lock and joins their
// threads after releasing it. Serve takes the same mutex near its end, so joining while holding it
// would deadlock with a thread that has not got there yet.
void ConnectionFront::Reap(bool all) {
    std::list<std::unique_ptr<Connection>> finished;
    {
        std::lock_guard lock(mutex_);
        for (auto it = connections_.begin(); it != connections_.end();) {
            if (all || (*it)->done) {
                // Taken before the splice, after which `it` belongs to the other list and stepping
                // it would walk that one.
                auto next = std::next(it);
                finished.splice(finished.end(), connections_, it);
                it = next;
            } else {
                ++it;
            }
        }
    }
    for (auto& connection : finished) connection->thread.join();
}

void ConnectionFront::AcceptLoop() {
    while (!stopping_) {
        pollfd waits[2] = {{listener_, POLLIN, 0}, {wakeRead_, POLLIN, 0}};
        // The timeout of one second lets finished threads be joined even when no new client
        // arrives.
        if (::poll(waits, 2, 1000) <= 0) {
            Reap(false);
            continue;
        }
        if (waits[1].revents) break;
        sockaddr_storage peer{};
        socklen_t length = sizeof peer;
        // The new socket starts out blocking, as accept4 does not pass on the listener's mode;
        // ClientStream switches it to non-blocking.
        const int socket = ::accept4(listener_, reinterpret_cast<sockaddr*>(&peer), &length, SOCK_CLOEXEC);
        if (socket < 0) continue;
        const int on = 1;
        ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        std::string address = AddressOf(peer);
        // Comes before the lock, because Reap locks the same non-recursive mutex, and before the
        // limits are checked, so that finished connections do not use up places.
        Reap(false);

        std::lock_guard lock(mutex_);
        // Creates an entry of 0 for a new address; a refusal removes it again, or the map would
        // keep addresses without connections. With a limit of 64, the 65th connection finds 64
        // here and is refused.
        size_t& fromAddress = perAddress_[address];
        const FrontLimits& limits = settings_.limits;
        if (connections_.size() >= limits.maxConnections ||
            (limits.maxConnectionsPerAddress > 0 && fromAddress >= limits.maxConnectionsPerAddress)) {
            if (fromAddress == 0) perAddress_.erase(address);
            ::close(socket);
            ++refused_;
            continue;
        }
        ++fromAddress;
        auto connection = std::make_unique<Connection>();
        connection->socket = socket;
        connection->address = std::move(address);
        // The reference stays good after the move and while the list changes, because the
        // Connection itself lives on the heap.
        Connection& serving = *connection;
        connections_.push_back(std::move(connection));
        serving.thread = std::thread([this, &serving] { Serve(serving); });
    }
}

void ConnectionFront::Stop() {
    // Only the first call does the work; a later one, such as the destructor's after an explicit
    // Stop, returns at once.
    if (stopping_.exchange(true)) return;
    if (wakeWrite_ >= 0) {
        const char byte = 0;
        [[maybe_unused]] const ssize_t written = ::write(wakeWrite_, &byte, 1);
    }
    // Joined before the sockets are shut down: an acceptor still running could add a connection
    // after the loop below had passed, and that one would never be told to end.
    if (acceptor_.joinable()) acceptor_.join();
    {
        // Shuts down rather than closes, since each ClientStream owns its descriptor. The shutdown
        // wakes threads waiting in poll, so the joins in Reap need not sit out their deadlines.
        std::lock_guard lock(mutex_);
        for (const auto& connection : connections_)
            if (connection->socket >= 0) ::shutdown(connection->socket, SHUT_RDWR);
    }
    Reap(true);
    for (int* fd : {&listener_, &wakeRead_, &wakeWrite_}) {
        if (*fd >= 0) ::close(*fd);
        *fd = -1;
    }
}

ConnectionFront::Answer ConnectionFront::Plain(int status, std::string text) {
    Answer answer;
    answer.status = status;
    answer.headers.emplace_back("Content-Type", "text/plain; charset=utf-8");
    answer.body = std::move(text);
    answer.bodyBytes = answer.body.size();
    return answer;
}

std::string ConnectionFront::Head(const Answer& answer, bool keepAlive) const {
    std::string head = "HTTP/1.1 " + std::to_string(answer.status) + " " + StatusText(answer.status) + "\r\n";
    for (const auto& [name, value] : answer.headers) head += name + ": " + value + "\r\n";
    // HTTP forbids a Content-Length in a 204 and gives a 304 no body. For HEAD, bodyBytes holds
    // the length a GET would have, though the body is empty.
    if (answer.status != 204 && answer.status != 304)
        head += "Content-Length: " + std::to_string(answer.bodyBytes) + "\r\n";
    head += keepAlive ? "Connection: keep-alive\r\n\r\n" : "Connection: close\r\n\r\n";
    return head;
}

// Goes from cheapest to dearest: method rules, then the front's own answer, then the backend. If a
// path allows "GET, HEAD", OPTIONS gets a 204 and DELETE a 405, both with Allow. On a path without
// an entry, GET still goes on to the endpoints, while an unlisted method stops at 501.
ConnectionFront::Answer ConnectionFront::Dispatch(const ReadRequest& request, const std::string& address) {
    const std::string allowed = settings_.allowedMethods ? settings_.allowedMethods(request.path) : std::string();
    if (!allowed.empty()) {
        if (request.method == "OPTIONS") {
            Answer answer;
            answer.status = 204;
            answer.headers.emplace_back("Allow", allowed);
            return answer;
        }
        if (!IsMethodIn(request.method, allowed)) {
            Answer answer = Plain(405, "method not allowed");
            answer.headers.emplace_back("Allow", allowed);
            return answer;
        }
    } else if (!IsKnownToEndpoints(request.method)) {
        return Plain(501, "method not implemented");
    }
    if (settings_.answerInFront) {
        if (std::optional<FrontAnswer> here = settings_.answerInFront(request.method, request.path)) {
            Answer answer;
            answer.status = here->status;
            answer.headers = std::move(here->headers);
            answer.headers.emplace_back("X-Content-Type-Options", "nosniff");
            // Read before the body is moved away below, and kept for HEAD, whose body is left out.
            answer.bodyBytes = here->body.size();
            if (request.method != "HEAD") answer.body = std::move(here->body);
            return answer;
        }
    }

    httplib::Request forwarded;
    forwarded.method = request.method;
    forwarded.path = WithSpacesSpelledOut(request.target);
    for (const auto& [name, value] : request.headers) {
        // The client's own address fields are dropped because headers are a multimap: emplace
        // would keep them beside the one set below. Serve has already taken X-Real-IP into
        // `address` where the settings allow it.
        if (IsHopByHop(name) || SameName(name, "X-Real-IP") || SameName(name, "X-Forwarded-For")) continue;
        forwarded.headers.emplace(name, value);
    }
    forwarded.headers.emplace("X-Real-IP", address);
    forwarded.body = request.body;
    const httplib::Result result = backend_.Send(forwarded);
    // No answer at all, as opposed to an error status from an endpoint, which is passed on below
    // like any other.
    if (!result) {
        LogLine("maker server: the endpoints did not answer: " + httplib::to_string(result.error()));
        return Plain(502, "no answer");
    }
    Answer answer;
    answer.status = result->status;
    for (const auto& [name, value] : result->headers) {
        if (IsHopByHop(name)) continue;
        answer.headers.emplace_back(name, value);
    }
    answer.headers.emplace_back("X-Content-Type-Options", "nosniff");
    answer.body = std::move(result.value().body);
    answer.bodyBytes = answer.body.size();
    // A HEAD result carries no body to measure, so the length comes from the endpoint's own field,
    // which the loop above left out: "Content-Length: 19" gives bodyBytes 19 with an empty body.
    if (request.method == "HEAD") {
        const std::string length = result->get_header_value("Content-Length");
        answer.bodyBytes = length.empty() ? 0 : std::stoull(length);
        answer.body.clear();
    }
    return answer;
}

void ConnectionFront::Serve(Connection& connection) {
    const FrontLimits& limits = settings_.limits;
    {
        // Lives in an inner block so that its destructor closes the socket before the connection
        // is taken out of the counts.
        ClientStream stream(connection.socket, tls_);
        if (stream.Handshake(Clock::now() + limits.handshakeTime) == ClientStream::Io::Done) {
            RequestReader reader(stream,
                                 {.maxHeadBytes = limits.maxHeadBytes,
                                  .maxHeaderFields = limits.maxHeaderFields,
                                  .maxBodyBytes = settings_.maxBodyBytes});
            for (size_t served = 0; !stopping_; ++served) {
                // A new connection gets headTime to send its first byte, a reused one only
                // keepAliveIdle: 10 and 5 seconds by default.
                const Clock::time_point firstByteBy = Clock::now() + (served == 0 ? limits.headTime : limits.keepAliveIdle);
                const RequestReader::Outcome outcome = reader.Next(firstByteBy, limits.headTime, limits.requestTime);
                // There is no request to answer here, so the connection ends without an answer or
                // an access line.
                if (outcome == RequestReader::Outcome::Idle) break;
                // Starts after the request has been read, so the logged duration covers making and
                // writing the answer, not a slow client's sending.
                const Clock::time_point began = Clock::now();
                const auto when = std::chrono::system_clock::now();
                std::string address = connection.address;
                Answer answer;
                bool keepAlive = false;
                AccessRecord record;
                if (outcome == RequestReader::Outcome::Refused) {
                    answer = Plain(reader.status, StatusText(reader.status));
                    record.method = reader.method;
                    record.path = reader.path;
                } else {
                    const ReadRequest& request = reader.request;
                    // Changes only this request's local address; connection.address stays the
                    // peer's, and the count per address goes by that. From a peer that is not on
                    // loopback the field is ignored.
                    if (settings_.trustForwardedAddress && IsLoopback(address)) {
                        const std::string forwardedFor = request.Header("X-Real-IP");
                        if (!forwardedFor.empty()) address = forwardedFor;
                    }
                    answer = Dispatch(request, address);
                    // With a limit of 3, requests 0 and 1 may keep the connection and request 2
                    // closes it, so exactly 3 are served. stopping_ is read again because Dispatch
                    // may have taken long.
                    keepAlive = request.keepAlive && served + 1 < limits.maxRequestsPerConnection && !stopping_;
                    record.method = request.method;
                    record.path = request.path;
                }
                // One deadline for head and body together, so a slow reader does not get the time
                // twice.
                const Clock::time_point writeBy = Clock::now() + limits.writeTime;
                const std::string head = Head(answer, keepAlive);
                bool written = stream.WriteAll(head, writeBy) == ClientStream::Io::Done;
                if (written && !answer.body.empty())
                    written = stream.WriteAll(answer.body, writeBy) == ClientStream::Io::Done;
                // Logged even when writing failed; the bytes are the length announced, not a count
                // of what was sent.
                if (settings_.logRequests) {
                    record.time = when;
                    record.address = address;
                    record.status = answer.status;
                    record.bytes = answer.bodyBytes;
                    record.duration = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - began);
                    LogAccess(record);
                }
                if (!written) break;
                if (outcome == RequestReader::Outcome::Refused) {
                    // The refused request may be partly unread, and where the next one would start
                    // is unknown, so the connection cannot be used again.
                    stream.Linger(Clock::now() + kLingerTime, kLingerBytes);
                    break;
                }
                if (!keepAlive) break;
            }
            stream.Close();
        }
        std::lock_guard lock(mutex_);
        // From here the socket is closed and its number may be reused: Stop must not shut it down.
        connection.socket = -1;
        // Looked up by the peer's address, under which AcceptLoop counted it, not by a forwarded
        // one. Removing the entry at zero keeps the map to addresses with open connections.
        auto counted = perAddress_.find(connection.address);
        if (counted != perAddress_.end() && --counted->second == 0) perAddress_.erase(counted);
    }
    // Set last, after the lock is released: Reap may now join this thread and destroy the
    // connection, so nothing may touch it afterwards.
    connection.done = true;
}

}  // namespace zbserver
