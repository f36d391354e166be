/*
 * Turns the bytes of one client connection into checked requests, one for each call of Next,
 * through a buffer that outlives the call. Next gathers bytes up to the blank line that ends the
 * head, lets ParseHead check and store the fields, then takes the body by its length or through
 * ReadChunkedBody. ParseHead has to run first, because the body code converts the length without
 * checking its digits again. Bytes past the body stay buffered and open the next request, so each
 * step erases just what it used. A refusal can leave the buffer in the middle of a request, so the
 * connection cannot go on after it.
 */
#include "RequestReader.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace zbserver {

namespace {

constexpr size_t kReadChunk = 16 * 1024;
constexpr size_t kMaxChunkLine = 1024;

// Compares without ASCII case. The casts matter: std::tolower is undefined for a negative char,
// which a byte above 0x7f can be.
bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

bool IsTokenChar(char c) {
    if (std::isalnum(static_cast<unsigned char>(c))) return true;
    return std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

bool IsToken(std::string_view text) { return !text.empty() && std::all_of(text.begin(), text.end(), IsTokenChar); }

// A field value: no control bytes but the tab.
bool IsFieldValue(std::string_view value) {
    return std::none_of(value.begin(), value.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return (byte < 0x20 && c != '\t') || byte == 0x7f;
    });
}

bool IsPort(std::string_view digits) {
    return !digits.empty() && digits.size() <= 5 &&
           std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A host name or address with an optional port: nothing that could change
// the meaning of a text it is put into (the promotion feed names it).
bool IsHostField(std::string_view host) {
    if (host.empty() || host.size() > 255) return false;
    if (host.front() == '[') {
        const size_t close = host.find(']');
        // "[]" has its bracket at index 1 and is refused as empty. "[::1]:8080" has it at 4, which
        // leaves "::1" as the address and ":8080" as the rest.
        if (close == std::string_view::npos || close < 2) return false;
        const std::string_view address = host.substr(1, close - 1);
        if (!std::all_of(address.begin(), address.end(),
                         [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.'; }))
            return false;
        const std::string_view rest = host.substr(close + 1);
        return rest.empty() || (rest.front() == ':' && IsPort(rest.substr(1)));
    }
    const size_t colon = host.find(':');
    const std::string_view name = host.substr(0, colon);
    if (name.empty() || !std::all_of(name.begin(), name.end(), [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-';
        }))
        return false;
    // The name ended at the first colon, so a second one lands in the port and fails its digit
    // check: "a:1:2" is refused.
    return colon == std::string_view::npos || IsPort(host.substr(colon + 1));
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// Looks for one entry in a comma-separated field, without case or surrounding blanks: "keep-alive,
// Close" has the token "close", while "closed" does not.
bool HasToken(std::string_view list, std::string_view token) {
    while (!list.empty()) {
        const size_t comma = list.find(',');
        if (SameName(Trimmed(list.substr(0, comma)), token)) return true;
        if (comma == std::string_view::npos) break;
        list.remove_prefix(comma + 1);
    }
    return false;
}

}  // namespace

std::string ReadRequest::Header(const std::string& name) const {
    for (const auto& [field, value] : headers)
        if (SameName(field, name)) return value;
    return {};
}

bool RequestReader::Fill(size_t bytes, Clock::time_point deadline) {
    while (buffer_.size() < bytes) {
        // Asks for at least a full read chunk even when fewer bytes are missing; what arrives
        // beyond them waits in the buffer for later steps.
        lastIo_ = stream_.ReadSome(buffer_, std::max(kReadChunk, bytes - buffer_.size()), deadline);
        if (lastIo_ != ClientStream::Io::Done) return false;
    }
    return true;
}

RequestReader::Outcome RequestReader::Next(Clock::time_point firstByteBy, Clock::duration headTime,
                                           Clock::duration requestTime) {
    // Cleared first, so that a refusal before the request line is parsed does not report the
    // previous request's method and path.
    request = {};
    status = 0;
    method.clear();
    path.clear();
    // Empty lines before a request are allowed (and ignored).
    while (buffer_.starts_with("\r\n")) buffer_.erase(0, 2);
    // A pipelined request may already be in the buffer; waiting for a first byte then could stall
    // on a client that has sent everything.
    if (buffer_.empty()) {
        if (stream_.ReadSome(buffer_, kReadChunk, firstByteBy) != ClientStream::Io::Done) return Outcome::Idle;
    }
    const Clock::time_point started = Clock::now();
    const Clock::time_point headDeadline = started + headTime;
    const Clock::time_point requestDeadline = started + requestTime;

    // The head: complete before its deadline, within its size and field count.
    size_t scanned = 0;
    size_t lines = 0;
    size_t headEnd = std::string::npos;
    for (;;) {
        // `scanned` survives the reads, so each byte is looked at once. The test looks backwards
        // from a newline, so a blank line split between two reads is still found.
        for (; scanned < buffer_.size(); ++scanned) {
            if (buffer_[scanned] != '\n') continue;
            if (scanned >= 3 && buffer_.compare(scanned - 3, 4, "\r\n\r\n") == 0) {
                headEnd = scanned + 1;
                break;
            }
            // One line more than the fields, for the request line: with 64 fields allowed, 65
            // newlines pass and the next one is refused, unless it ends the head, which is tested
            // first.
            if (++lines > limits_.maxHeaderFields + 1) return Refuse(431);
        }
        if (headEnd != std::string::npos) break;
        // This check also keeps the subtraction below from wrapping: the buffer is at most
        // maxHeadBytes here, so at least 5 bytes are asked for.
        if (buffer_.size() > limits_.maxHeadBytes) return Refuse(431);
        const ClientStream::Io io =
            stream_.ReadSome(buffer_, std::min(kReadChunk, limits_.maxHeadBytes + 4 - buffer_.size() + 1),
                             std::min(headDeadline, requestDeadline));
        if (io == ClientStream::Io::TimedOut) return Refuse(408);
        if (io == ClientStream::Io::Closed) return Outcome::Idle;
    }
    // The 4 is the closing CRLF CRLF, which does not count against the limit. The size check in
    // the loop is skipped when the end is found, so the head is measured here as well.
    if (headEnd > limits_.maxHeadBytes + 4) return Refuse(431);
    if (const int refused = ParseHead(headEnd)) return Refuse(refused);
    buffer_.erase(0, headEnd);

    // The body.
    const std::string length = request.Header("Content-Length");
    const bool chunked = !request.Header("Transfer-Encoding").empty();
    size_t bodyBytes = 0;
    if (!length.empty()) {
        // At most 18 digits stay below 10^18, so std::stoull cannot overflow. ParseHead has
        // already made sure that there are only digits.
        if (length.size() > 18) return Refuse(413);
        bodyBytes = std::stoull(length);
        if (bodyBytes > limits_.maxBodyBytes) return Refuse(413);
    }
    // Sent only after the length has passed its limit, so a client that waits for the go-ahead is
    // refused before it sends a body that is too large.
    if ((bodyBytes > 0 || chunked) && SameName(request.Header("Expect"), "100-continue")) {
        if (stream_.WriteAll("HTTP/1.1 100 Continue\r\n\r\n", requestDeadline) != ClientStream::Io::Done)
            return Outcome::Idle;
    }
    if (chunked) {
        if (const int refused = ReadChunkedBody(requestDeadline)) {
            if (refused < 0) return Outcome::Idle;
            return Refuse(refused);
        }
    } else if (bodyBytes > 0) {
        if (!Fill(bodyBytes, requestDeadline)) return lastIo_ == ClientStream::Io::TimedOut ? Refuse(408) : Outcome::Idle;
        request.body = buffer_.substr(0, bodyBytes);
        buffer_.erase(0, bodyBytes);
    }
    return Outcome::Request;
}

int RequestReader::ParseHead(size_t headEnd) {
    // Leaves out the closing CRLF CRLF, so the last line has no line end of its own; that is why a
    // missing "\r\n" below means "the rest" and not an error.
    std::string_view head(buffer_.data(), headEnd - 4);
    const size_t lineEnd = head.find("\r\n");
    const std::string_view requestLine = head.substr(0, lineEnd);
    head.remove_prefix(lineEnd == std::string_view::npos ? head.size() : lineEnd + 2);

    const size_t firstSpace = requestLine.find(' ');
    const size_t secondSpace = requestLine.find(' ', firstSpace == std::string_view::npos ? 0 : firstSpace + 1);
    if (firstSpace == std::string_view::npos || secondSpace == std::string_view::npos) return 400;
    const std::string_view methodText = requestLine.substr(0, firstSpace);
    const std::string_view target = requestLine.substr(firstSpace + 1, secondSpace - firstSpace - 1);
    const std::string_view version = requestLine.substr(secondSpace + 1);
    if (!IsToken(methodText)) return 400;
    // Stored before the remaining checks, as `path` is further down, so that a later refusal can
    // still say which request it was.
    method = request.method = methodText;
    if (target.empty() || !std::all_of(target.begin(), target.end(), [](char c) {
            const auto byte = static_cast<unsigned char>(c);
            return byte > 0x20 && byte < 0x7f;
        }))
        return 400;
    request.target = target;
    request.path = target.substr(0, target.find('?'));
    path = request.path;
    if (target.front() != '/' && !(target == "*" && methodText == "OPTIONS")) return 400;
    if (version == "HTTP/1.1") {
        request.minorVersion = 1;
    } else if (version == "HTTP/1.0") {
        request.minorVersion = 0;
    } else {
        // An HTTP version other than 1.0 and 1.1, such as "HTTP/2.0", gets 505. A target with a
        // space in it, as in "GET /a b HTTP/1.1", makes the version "b HTTP/1.1" and gets 400.
        return version.starts_with("HTTP/") ? 505 : 400;
    }

    size_t hosts = 0;
    std::string contentLength;
    while (!head.empty()) {
        const size_t end = head.find("\r\n");
        const std::string_view line = head.substr(0, end);
        head.remove_prefix(end == std::string_view::npos ? head.size() : end + 2);
        if (request.headers.size() >= limits_.maxHeaderFields) return 431;
        // A folded line (one that starts with white space) is refused, as are names with anything but token bytes.
        const size_t colon = line.find(':');
        if (colon == std::string_view::npos || !IsToken(line.substr(0, colon))) return 400;
        const std::string_view name = line.substr(0, colon);
        const std::string_view value = Trimmed(line.substr(colon + 1));
        // Lines are split at CRLF only, so a lone CR or LF is still inside the value and is
        // refused here as a control byte.
        if (!IsFieldValue(value)) return 400;
        if (SameName(name, "Host")) {
            if (++hosts > 1 || !IsHostField(value)) return 400;
        } else if (SameName(name, "Content-Length")) {
            if (value.empty() || !std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; }))
                return 400;
            // A repeated length is accepted only when its text is the same: "5" twice passes, "5"
            // and "05" do not, so no two readings of the body's end can arise.
            if (!contentLength.empty() && contentLength != value) return 400;
            contentLength = value;
        }
        request.headers.emplace_back(name, value);
    }
    if (request.minorVersion == 1 && hosts == 0) return 400;
    const std::string transfer = request.Header("Transfer-Encoding");
    if (!transfer.empty()) {
        // A body framed two ways is how requests are smuggled past a front: refused.
        if (!contentLength.empty() || request.minorVersion == 0) return 400;
        if (!SameName(Trimmed(transfer), "chunked")) return 501;
    }
    const std::string connection = request.Header("Connection");
    // HTTP/1.1 keeps the connection unless told "close"; HTTP/1.0 closes it unless told
    // "keep-alive".
    request.keepAlive = request.minorVersion == 1 ? !HasToken(connection, "close") : HasToken(connection, "keep-alive");
    return 0;
}

bool RequestReader::ReadLine(std::string& line, size_t most, Clock::time_point deadline) {
    for (;;) {
        const size_t end = buffer_.find("\r\n");
        if (end != std::string::npos) {
            if (end > most) return false;
            line.assign(buffer_, 0, end);
            buffer_.erase(0, end + 2);
            return true;
        }
        // One byte over `most` is still allowed, since it may be the CR of a full-length line
        // whose LF has not arrived.
        if (buffer_.size() > most + 1) {
            clientSentTooMuch_ = true;
            return false;
        }
        lastIo_ = stream_.ReadSome(buffer_, kReadChunk, deadline);
        if (lastIo_ != ClientStream::Io::Done) return false;
    }
}

// Decodes the chunks into request.body. Gives 0 when the body is complete, a status to answer, or
// -1 when the client has gone and nobody is left to answer.
int RequestReader::ReadChunkedBody(Clock::time_point deadline) {
    // A failed read: the client's fault when it sent too much, a timeout when the deadline has passed, else it left.
    const auto failed = [&] {
        if (clientSentTooMuch_) return 400;
        return lastIo_ == ClientStream::Io::TimedOut ? 408 : -1;
    };
    clientSentTooMuch_ = false;
    size_t total = 0;
    std::string line;
    for (;;) {
        if (!ReadLine(line, kMaxChunkLine, deadline)) return failed();
        // Cuts off chunk extensions: "1a;name=x" leaves "1a", a chunk of 26 bytes.
        const std::string_view sizeText = std::string_view(line).substr(0, line.find_first_of("; \t"));
        if (sizeText.empty() || !std::all_of(sizeText.begin(), sizeText.end(),
                                             [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }))
            return 400;
        // Fifteen hex digits stay below 2^60, so the conversion cannot overflow.
        if (sizeText.size() > 15) return 413;
        const size_t size = std::stoull(std::string(sizeText), nullptr, 16);
        if (size == 0) break;
        total += size;
        // Counted before the chunk is read: a body past the limit is never read to its end.
        if (total > limits_.maxBodyBytes) return 413;
        // Waits for the chunk and its closing CRLF together, so the compare below has both bytes
        // to look at.
        if (!Fill(size + 2, deadline)) return failed();
        if (buffer_.compare(size, 2, "\r\n") != 0) return 400;
        request.body.append(buffer_, 0, size);
        buffer_.erase(0, size + 2);
    }
    // Trailer fields, within the head's limits; dropped.
    size_t trailers = 0;
    size_t trailerBytes = 0;
    for (;;) {
        if (!ReadLine(line, limits_.maxHeadBytes, deadline)) return failed();
        // The empty line ends the trailers and the body. They have to be consumed although they
        // are dropped, or the next request would start inside them.
        if (line.empty()) return 0;
        trailerBytes += line.size() + 2;
        if (++trailers > limits_.maxHeaderFields || trailerBytes > limits_.maxHeadBytes) return 431;
    }
}

}  // namespace zbserver
