#pragma once
// The ways the maker's server can misbehave on purpose, so that tests (and a
// person trying the game) can see how clients cope. A fault applies to every
// endpoint.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zbserver {

enum class ServerFault {
    None,
    RefuseConnections,     // the port is taken but never listened on: connecting is refused
    HoldAnswers,           // every answer waits until ReleaseHeldAnswers (or the server stops)
    GarbageBody,           // 200 with bytes that mean nothing
    HugeBody,              // 200 with a 10 MB body
    ErrorStatus,           // 500 with a short text
    UntrustedCertificate,  // serves a certificate other than the one it publishes
    TrailingLineBreak,     // every answer's body is followed by a line break
};

// Command-line names: "none", "refused", "hold", "garbage", "huge-body",
// "error-status", "untrusted-certificate", "line-break".
std::optional<ServerFault> ParseServerFault(std::string_view name);
std::string_view ServerFaultName(ServerFault fault);
std::vector<ServerFault> AllServerFaults();

}  // namespace zbserver
