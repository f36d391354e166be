#pragma once
// A client that speaks bytes to the maker's server on loopback, with TLS or
// without, for the tests of what a misbehaving client does: half a head, a
// slow body, a flood of fields. Every read waits at most `patience`: a hang
// guard only, never what a test's verdict depends on.

#include <chrono>
#include <memory>
#include <string>

#include <openssl/ssl.h>

namespace zb::testing {

class RawClient {
public:
    // Connects to 127.0.0.1:`port`; `tls` true: a TLS handshake follows (trusting any certificate).
    RawClient(int port, bool tls, int maxVersion = 0, const char* tls12Suites = nullptr);
    ~RawClient();
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    bool connected() const { return socket_ >= 0; }
    bool handshakeDone() const { return handshakeDone_; }
    // The OpenSSL reason of a failed handshake (SSL_R_...), 0 when there was none.
    int handshakeFailure() const { return handshakeFailure_; }
    SSL* ssl() const { return ssl_.get(); }

    // False when the server has closed or reset the connection.
    bool Send(const std::string& bytes);
    // Reads until one whole answer (head and Content-Length body) has come, the
    // connection ends or `patience` is spent; what came.
    std::string ReadAnswer(std::chrono::milliseconds patience = std::chrono::seconds(20));
    // True when the server closes the connection (end of stream or reset) within `patience`.
    bool ClosedByServer(std::chrono::milliseconds patience = std::chrono::seconds(20));

    // The status of an answer's first line, 0 without one.
    static int StatusOf(const std::string& answer);

private:
    // Some bytes, or "" at the end of the stream or past `deadline`.
    std::string ReadSome(std::chrono::steady_clock::time_point deadline, bool& ended);

    int socket_ = -1;
    std::unique_ptr<SSL_CTX, decltype(&SSL_CTX_free)> context_{nullptr, &SSL_CTX_free};
    std::unique_ptr<SSL, decltype(&SSL_free)> ssl_{nullptr, &SSL_free};
    bool handshakeDone_ = false;
    int handshakeFailure_ = 0;
    std::string pending_;
};

}  // namespace zb::testing
