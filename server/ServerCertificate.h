#pragma once
// A self-signed certificate and its private key, made in memory when the
// server starts for tests and local play (an EC P-256 key, valid for a few
// days, naming localhost and 127.0.0.1). Clients trust it by being given its
// PEM text as their trusted-certificate file.

#include <memory>
#include <string>

#include <openssl/evp.h>
#include <openssl/x509.h>

namespace zbserver {

struct CertificateAndKey {
    std::unique_ptr<X509, decltype(&X509_free)> certificate{nullptr, &X509_free};
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key{nullptr, &EVP_PKEY_free};

    explicit operator bool() const { return certificate && key; }
    std::string CertificatePem() const;
    // The private key as PEM (for a front such as nginx that a test starts); a secret.
    std::string KeyPem() const;
};

// Empty (logged to stderr) when OpenSSL refuses.
CertificateAndKey MakeSelfSignedCertificate(const std::string& commonName);

}  // namespace zbserver
