#pragma once
// How one web request is made: the trusted certificates, the time limits and
// the largest body it accepts. Certificate checking of the peer and of its
// host name is always on and cannot be turned off.

#include <chrono>
#include <cstddef>
#include <filesystem>

namespace engine::web {

struct WebRequestOptions {
    // A PEM file of the certificate authorities (or self-signed certificates)
    // trusted for this request; empty: the system's trust store.
    std::filesystem::path trustedCertificates;
    std::chrono::milliseconds connectTimeout{5000};
    // The whole exchange: connecting, sending, waiting and receiving.
    std::chrono::milliseconds totalTimeout{10000};
    // A larger body ends the request with WebOutcome::BodyTooLarge.
    size_t maxBodyBytes = 1 << 20;
};

}  // namespace engine::web
