#pragma once
// Reads one HTTP/1.1 request from a client within the server's limits: the
// head (request line and header fields) must arrive before its deadline and
// stay under the caps on its size and on the number of fields; the body,
// by Content-Length or chunked, is counted as it arrives and refused as soon
// as it passes the limit, never read to its end first. What breaks a rule
// comes back as the status to answer before the connection is closed.

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "ClientStream.h"

namespace zbserver {

struct RequestLimits {
    size_t maxHeadBytes = 16 * 1024;  // request line and header fields together
    size_t maxHeaderFields = 64;
    size_t maxBodyBytes = 64 * 1024;
};

struct ReadRequest {
    std::string method;
    std::string target;  // as sent: path and query
    std::string path;    // the target without its query
    int minorVersion = 1;
    std::vector<std::pair<std::string, std::string>> headers;  // names as sent
    std::string body;    // decoded when it came chunked
    bool keepAlive = true;

    // The first field of that name (compared without case), or empty.
    std::string Header(const std::string& name) const;
};

class RequestReader {
public:
    using Clock = ClientStream::Clock;
    enum class Outcome {
        Request,   // `request` holds it
        Idle,      // the client closed or stayed silent before a first byte: close without a word
        Refused,   // answer `status` and close
    };

    RequestReader(ClientStream& stream, RequestLimits limits) : stream_(stream), limits_(limits) {}

    // The next request on the connection. `firstByteBy` bounds the wait for
    // its first byte (a kept-alive connection's idle time); the head must be
    // complete `headTime` after that byte and the whole request `requestTime`
    // after it.
    Outcome Next(Clock::time_point firstByteBy, Clock::duration headTime, Clock::duration requestTime);

    ReadRequest request;
    int status = 0;          // with Refused
    std::string method;      // with Refused: what was known of the request, for the log
    std::string path;

private:
    Outcome Refuse(int code) {
        status = code;
        return Outcome::Refused;
    }
    // Parses the head in `buffer_` up to `headEnd`; 0 when it is sound, else the status to answer.
    int ParseHead(size_t headEnd);
    // Reads until `buffer_` holds at least `bytes` bytes; false on a timeout or close.
    bool Fill(size_t bytes, Clock::time_point deadline);
    // The next line of a chunked body (without its CRLF), at most `most` bytes long.
    bool ReadLine(std::string& line, size_t most, Clock::time_point deadline);
    int ReadChunkedBody(Clock::time_point deadline);

    ClientStream& stream_;
    RequestLimits limits_;
    std::string buffer_;  // bytes read and not used yet (a pipelined next request starts here)
    bool clientSentTooMuch_ = false;
    ClientStream::Io lastIo_ = ClientStream::Io::Done;  // how the last read ended
};

}  // namespace zbserver
