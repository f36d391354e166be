/*
 * Translates faults to their command-line names and back through one table, which both lookups and
 * the full listing read, so the three agree.
 */
#include "ServerFault.h"

#include <array>
#include <utility>

namespace zbserver {

namespace {
// A new fault needs a row here and a larger array size; without a row it cannot be parsed or
// listed, and its name is "unknown". Row order is the listing's order.
constexpr std::array<std::pair<ServerFault, std::string_view>, 8> kNames{{
    {ServerFault::None, "none"},
    {ServerFault::RefuseConnections, "refused"},
    {ServerFault::HoldAnswers, "hold"},
    {ServerFault::GarbageBody, "garbage"},
    {ServerFault::HugeBody, "huge-body"},
    {ServerFault::ErrorStatus, "error-status"},
    {ServerFault::UntrustedCertificate, "untrusted-certificate"},
    {ServerFault::TrailingLineBreak, "line-break"},
}};
}  // namespace

// The match is exact: "hold" gives HoldAnswers, "Hold" gives nothing.
std::optional<ServerFault> ParseServerFault(std::string_view name) {
    for (const auto& [fault, text] : kNames) {
        if (text == name) return fault;
    }
    return std::nullopt;
}

std::string_view ServerFaultName(ServerFault fault) {
    for (const auto& [known, text] : kNames) {
        if (known == fault) return text;
    }
    return "unknown";
}

std::vector<ServerFault> AllServerFaults() {
    std::vector<ServerFault> all;
    for (const auto& entry : kNames) all.push_back(entry.first);
    return all;
}

}  // namespace zbserver
