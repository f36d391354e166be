#pragma once
// The server's TLS settings: TLS 1.2 at least, and for TLS 1.2 only
// forward-secret AEAD suites (ECDHE with AES-GCM or ChaCha20-Poly1305); TLS
// 1.3's suites are all AEAD. No compression, no renegotiation. A client that
// offers less is refused in the handshake (a protocol_version alert).

#include <memory>
#include <string>

#include <openssl/ssl.h>

namespace zbserver {

using TlsContextPtr = std::unique_ptr<SSL_CTX, decltype(&SSL_CTX_free)>;

// The TLS 1.2 suites offered, in the server's order of preference.
extern const char* const kTls12Suites;

// With a certificate and key in memory (the self-signed one).
TlsContextPtr MakeTlsContext(X509* certificate, EVP_PKEY* key, std::string& error);
// With PEM files: the certificate chain (leaf first) and its key.
TlsContextPtr MakeTlsContext(const std::string& chainFile, const std::string& keyFile, std::string& error);

}  // namespace zbserver
