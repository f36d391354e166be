#pragma once
// One client's connection as the front sees it: a non-blocking socket, with
// TLS over it or not, read and written against deadlines. Nothing here
// blocks past the deadline it is given, and a socket shut down from another
// thread (MakerServer's stop) ends every wait at once.

#include <chrono>
#include <memory>
#include <string>

#include <openssl/ssl.h>

namespace zbserver {

class ClientStream {
public:
    using Clock = std::chrono::steady_clock;
    enum class Io { Done, TimedOut, Closed };

    // Takes the socket; `tls` null: plain bytes.
    ClientStream(int socket, SSL_CTX* tls);
    ~ClientStream();
    ClientStream(const ClientStream&) = delete;
    ClientStream& operator=(const ClientStream&) = delete;

    int socket() const { return socket_; }
    // The TLS handshake (nothing to do for plain bytes).
    Io Handshake(Clock::time_point deadline);
    // Appends what has arrived (at least one byte) to `into`, at most `most` bytes.
    Io ReadSome(std::string& into, size_t most, Clock::time_point deadline);
    Io WriteAll(const char* data, size_t size, Clock::time_point deadline);
    Io WriteAll(const std::string& bytes, Clock::time_point deadline) {
        return WriteAll(bytes.data(), bytes.size(), deadline);
    }
    // A TLS close_notify, when the connection is still good; never waits.
    void Close();
    // After a refusal: closes this side and reads and drops what the client
    // still sends, until it closes too, `most` bytes or the deadline, so that
    // the refusal is not lost to a reset of a connection closed with unread bytes.
    void Linger(Clock::time_point deadline, size_t most);

private:
    // Waits until the socket is readable (or writable); false at the deadline.
    bool Wait(bool forWriting, Clock::time_point deadline) const;
    // What to do after a TLS call returned `result`: Done = call again.
    Io AfterTls(int result, Clock::time_point deadline);

    int socket_;
    std::unique_ptr<SSL, decltype(&SSL_free)> ssl_{nullptr, &SSL_free};
    bool broken_ = false;
};

}  // namespace zbserver
