/*
 * Moves bytes over one socket, through TLS when an SSL object exists and with plain recv and send
 * when not, trying each call first and polling only when it would block. Wait turns the time left
 * into a poll timeout, and AfterTls turns a TLS result into another try or an end. A connection
 * that one of these calls finds closed or failed sets broken_, after which Handshake, ReadSome and
 * WriteAll return Closed at once. Handshake comes before the first read or write; Linger comes
 * last, since it shuts the sending side.
 */
#include "ClientStream.h"

#include <cerrno>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <openssl/err.h>

namespace zbserver {

ClientStream::ClientStream(int socket, SSL_CTX* tls) : socket_(socket) {
    ::fcntl(socket_, F_SETFL, ::fcntl(socket_, F_GETFL) | O_NONBLOCK);
    if (tls) {
        ssl_.reset(SSL_new(tls));
        if (ssl_) {
            SSL_set_fd(ssl_.get(), socket_);
            SSL_set_accept_state(ssl_.get());
        } else {
            // A null ssl_ otherwise means plain bytes, so without this flag a failed SSL_new would
            // let a TLS client be served unencrypted.
            broken_ = true;
        }
    }
}

// SSL_set_fd does not hand over ownership of the descriptor, so this is its one close; ssl_ is
// freed after this body has run.
ClientStream::~ClientStream() { ::close(socket_); }

bool ClientStream::Wait(bool forWriting, Clock::time_point deadline) const {
    for (;;) {
        // Worked out anew on each turn, so signals that interrupt poll do not stretch the
        // deadline. Whole milliseconds only: 0.9 ms left counts as 0 and times out.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return false;
        pollfd waited{socket_, static_cast<short>(forWriting ? POLLOUT : POLLIN), 0};
        const int ready = ::poll(&waited, 1, static_cast<int>(left));
        if (ready > 0) return true;  // readable, writable, hung up or failed: the next call tells
        if (ready < 0 && errno != EINTR) return true;
    }
}

ClientStream::Io ClientStream::AfterTls(int result, Clock::time_point deadline) {
    switch (SSL_get_error(ssl_.get(), result)) {
        // The direction comes from TLS, not from the caller: a write may first need to read a
        // record, and a read may need to write one.
        case SSL_ERROR_WANT_READ: return Wait(false, deadline) ? Io::Done : Io::TimedOut;
        case SSL_ERROR_WANT_WRITE: return Wait(true, deadline) ? Io::Done : Io::TimedOut;
        default:
            // OpenSSL's error queue belongs to the thread, and SSL_get_error looks at it, so
            // leftovers would distort the next result.
            ERR_clear_error();
            broken_ = true;
            return Io::Closed;
    }
}

ClientStream::Io ClientStream::Handshake(Clock::time_point deadline) {
    if (broken_) return Io::Closed;
    if (!ssl_) return Io::Done;
    for (;;) {
        const int result = SSL_do_handshake(ssl_.get());
        if (result == 1) return Io::Done;
        const Io next = AfterTls(result, deadline);
        if (next != Io::Done) return next;
    }
}

ClientStream::Io ClientStream::ReadSome(std::string& into, size_t most, Clock::time_point deadline) {
    if (broken_) return Io::Closed;
    const size_t before = into.size();
    // Grows for the largest read, then shrinks on every way out: with 100 bytes held and 10
    // received it ends at 110, after a timeout at 100 again.
    into.resize(before + most);
    char* at = into.data() + before;
    for (;;) {
        if (ssl_) {
            const int got = SSL_read(ssl_.get(), at, static_cast<int>(most));
            if (got > 0) {
                into.resize(before + static_cast<size_t>(got));
                return Io::Done;
            }
            const Io next = AfterTls(got, deadline);
            if (next != Io::Done) {
                into.resize(before);
                return next;
            }
        } else {
            const ssize_t got = ::recv(socket_, at, most, 0);
            if (got > 0) {
                into.resize(before + static_cast<size_t>(got));
                return Io::Done;
            }
            if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
                if (Wait(false, deadline)) continue;
                into.resize(before);
                return Io::TimedOut;
            }
            into.resize(before);
            broken_ = true;
            return Io::Closed;
        }
    }
}

ClientStream::Io ClientStream::WriteAll(const char* data, size_t size, Clock::time_point deadline) {
    if (broken_) return Io::Closed;
    while (size > 0) {
        if (ssl_) {
            // SSL_write takes an int, hence pieces of at most 1 MiB. A retry passes the same
            // pointer and length, as OpenSSL requires, because both move only after a success.
            const int chunk = static_cast<int>(std::min<size_t>(size, 1 << 20));
            const int put = SSL_write(ssl_.get(), data, chunk);
            if (put > 0) {
                data += put;
                size -= static_cast<size_t>(put);
                continue;
            }
            const Io next = AfterTls(put, deadline);
            if (next != Io::Done) return next;
        } else {
            // With MSG_NOSIGNAL a client that has gone gives an error here instead of a SIGPIPE,
            // which would by default end the process.
            const ssize_t put = ::send(socket_, data, size, MSG_NOSIGNAL);
            if (put > 0) {
                data += put;
                size -= static_cast<size_t>(put);
                continue;
            }
            if (put < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
                if (!Wait(true, deadline)) return Io::TimedOut;
                continue;
            }
            broken_ = true;
            return Io::Closed;
        }
    }
    return Io::Done;
}

void ClientStream::Close() {
    // SSL_shutdown must not follow a fatal TLS error or come before the handshake is finished.
    if (ssl_ && !broken_ && SSL_is_init_finished(ssl_.get())) SSL_shutdown(ssl_.get());
    ERR_clear_error();
}

void ClientStream::Linger(Clock::time_point deadline, size_t most) {
    Close();
    ::shutdown(socket_, SHUT_WR);
    char dropped[16 * 1024];
    size_t total = 0;
    while (total < most && Wait(false, deadline)) {
        // Reads the raw socket even under TLS, as the bytes are only dropped. The total is checked
        // before each read, so it can pass `most` by less than one buffer.
        const ssize_t got = ::recv(socket_, dropped, sizeof dropped, 0);
        if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR)) return;
        if (got > 0) total += static_cast<size_t>(got);
    }
}

}  // namespace zbserver
