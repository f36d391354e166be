/*
 * Opens one blocking loopback connection, optionally runs a TLS handshake over it, then writes raw
 * request bytes and collects the answers. The constructor settles the state the other calls check
 * first: the socket is -1 when connecting failed, and a TLS object without a finished handshake
 * makes sending and answer reading give up at once. Both reading calls turn their patience into
 * one fixed deadline and loop over ReadSome, which takes decrypted or plain bytes alike. Bytes
 * past the end of an answer stay buffered for the next ReadAnswer.
 */
#include "tests/server/RawClient.h"

#include <cerrno>
#include <cstdlib>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <openssl/err.h>

namespace zb::testing {

RawClient::RawClient(int port, bool tls, int maxVersion, const char* tls12Suites) {
    socket_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (socket_ < 0 || ::connect(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        if (socket_ >= 0) ::close(socket_);
        socket_ = -1;
        return;
    }
    timeval patience{20, 0};  // hang guard for the handshake
    ::setsockopt(socket_, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
    if (!tls) return;
    context_.reset(SSL_CTX_new(TLS_client_method()));
    SSL_CTX_set_verify(context_.get(), SSL_VERIFY_NONE, nullptr);
    if (maxVersion) {
        SSL_CTX_set_min_proto_version(context_.get(), TLS1_VERSION);
        SSL_CTX_set_max_proto_version(context_.get(), maxVersion);
        // Old versions are refused by the client library's own security level otherwise.
        SSL_CTX_set_security_level(context_.get(), 0);
    }
    // This list governs TLS 1.2 and older only; OpenSSL configures the TLS 1.3 suites separately.
    if (tls12Suites) SSL_CTX_set_cipher_list(context_.get(), tls12Suites);
    ssl_.reset(SSL_new(context_.get()));
    SSL_set_fd(ssl_.get(), socket_);
    // Emptied first, so that a reason read below belongs to this handshake and not to an earlier
    // call on the thread.
    ERR_clear_error();
    if (SSL_connect(ssl_.get()) == 1) {
        handshakeDone_ = true;
    } else {
        handshakeFailure_ = ERR_GET_REASON(ERR_peek_last_error());
        // A handshake can fail with nothing in OpenSSL's queue, such as when the peer just closes;
        // -1 keeps that apart from 0, which means no failure.
        if (handshakeFailure_ == 0) handshakeFailure_ = -1;
        ERR_clear_error();
    }
}

RawClient::~RawClient() {
    // SSL_set_fd leaves the descriptor with the caller, so freeing the TLS object does not close
    // it.
    ssl_.reset();
    if (socket_ >= 0) ::close(socket_);
}

bool RawClient::Send(const std::string& bytes) {
    if (socket_ < 0) return false;
    if (ssl_) {
        if (!handshakeDone_) return false;
        size_t sent = 0;
        while (sent < bytes.size()) {
            const int put = SSL_write(ssl_.get(), bytes.data() + sent, static_cast<int>(bytes.size() - sent));
            if (put <= 0) {
                ERR_clear_error();
                return false;
            }
            sent += static_cast<size_t>(put);
        }
        return true;
    }
    size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t put = ::send(socket_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (put <= 0) return false;
        sent += static_cast<size_t>(put);
    }
    return true;
}

std::string RawClient::ReadSome(std::chrono::steady_clock::time_point deadline, bool& ended) {
    ended = false;
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        // The cast drops fractions: 0.6 ms left counts as 0 and ends the wait, with `ended` still
        // false.
        if (left <= 0) return {};
        // Bytes OpenSSL has already decrypted no longer show on the socket, so polling for them
        // could wait out the deadline.
        if (!ssl_ || SSL_pending(ssl_.get()) == 0) {
            pollfd waited{socket_, POLLIN, 0};
            if (::poll(&waited, 1, static_cast<int>(left)) <= 0) continue;
        }
        char buffer[16 * 1024];
        if (ssl_) {
            const int got = SSL_read(ssl_.get(), buffer, sizeof buffer);
            if (got > 0) return std::string(buffer, static_cast<size_t>(got));
            const int error = SSL_get_error(ssl_.get(), got);
            ERR_clear_error();
            if (error == SSL_ERROR_WANT_READ) continue;
            ended = true;
            return {};
        }
        const ssize_t got = ::recv(socket_, buffer, sizeof buffer, 0);
        if (got > 0) return std::string(buffer, static_cast<size_t>(got));
        if (got < 0 && (errno == EAGAIN || errno == EINTR)) continue;
        ended = true;
        return {};
    }
}

std::string RawClient::ReadAnswer(std::chrono::milliseconds patience) {
    if (socket_ < 0 || (ssl_ && !handshakeDone_)) return {};
    const auto deadline = std::chrono::steady_clock::now() + patience;
    std::string& got = pending_;
    for (;;) {
        const size_t headEnd = got.find("\r\n\r\n");
        if (headEnd != std::string::npos) {
            size_t length = 0;
            const size_t field = got.find("Content-Length: ");
            // A match past the head is body text and is ignored. Without the field the length
            // stays 0 and the answer ends with its head.
            if (field != std::string::npos && field < headEnd) length = std::strtoul(got.c_str() + field + 16, nullptr, 10);
            // With headEnd 80 and length 5 an answer takes 89 bytes; of 100 received, 11 stay for
            // the next call.
            if (got.size() >= headEnd + 4 + length) {
                std::string answer = got.substr(0, headEnd + 4 + length);
                got.erase(0, answer.size());
                return answer;
            }
        }
        bool ended = false;
        const std::string more = ReadSome(deadline, ended);
        if (more.empty()) {
            // The swap hands over a partial answer and leaves the buffer empty, so the next call
            // starts afresh.
            std::string answer;
            answer.swap(got);
            return answer;
        }
        got += more;
    }
}

bool RawClient::ClosedByServer(std::chrono::milliseconds patience) {
    if (socket_ < 0) return true;
    const auto deadline = std::chrono::steady_clock::now() + patience;
    for (;;) {
        bool ended = false;
        // What arrives here is dropped, not buffered, so an answer still wanted must be read
        // first.
        const std::string more = ReadSome(deadline, ended);
        if (ended) return true;
        if (more.empty()) return false;  // the patience ran out
    }
}

int RawClient::StatusOf(const std::string& answer) {
    // The prefix is 9 characters and the code 3, hence 12: "HTTP/1.1 431" gives 431.
    if (!answer.starts_with("HTTP/1.1 ") || answer.size() < 12) return 0;
    return std::atoi(answer.c_str() + 9);
}

}  // namespace zb::testing
