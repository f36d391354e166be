/*
 * Builds an EC key and an X.509 certificate signed with that same key, all in memory, and turns
 * either into PEM text. MakeSelfSignedCertificate fills in the certificate's fields, adds the
 * extensions through AddExtension and signs last; a failure to make the key, add an extension or
 * sign logs a line and yields an empty pair. The PEM methods answer an empty string when their
 * half is missing or cannot be written.
 */
#include "ServerCertificate.h"

#include <cstdio>

#include <openssl/bio.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

namespace zbserver {

namespace {

// The certificate is passed as both issuer and subject, since it signs itself. The "hash" key
// identifier is computed from the public key, which therefore has to be set first. False when
// OpenSSL cannot parse `value` or add the result.
bool AddExtension(X509* certificate, int nid, const char* value) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    if (!extension) return false;
    const bool added = X509_add_ext(certificate, extension, -1) == 1;
    // X509_add_ext stores a copy, so this one is freed whether or not it was added.
    X509_EXTENSION_free(extension);
    return added;
}

}  // namespace

std::string CertificateAndKey::CertificatePem() const {
    if (!certificate) return {};
    std::unique_ptr<BIO, decltype(&BIO_free)> out(BIO_new(BIO_s_mem()), &BIO_free);
    if (!out || PEM_write_bio_X509(out.get(), certificate.get()) != 1) return {};
    char* data = nullptr;
    // The data belongs to the BIO, so it is copied into the string before `out` frees it.
    const long length = BIO_get_mem_data(out.get(), &data);
    return std::string(data, static_cast<size_t>(length));
}

std::string CertificateAndKey::KeyPem() const {
    if (!key) return {};
    std::unique_ptr<BIO, decltype(&BIO_free)> out(BIO_new(BIO_s_mem()), &BIO_free);
    if (!out || PEM_write_bio_PrivateKey(out.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1) return {};
    char* data = nullptr;
    const long length = BIO_get_mem_data(out.get(), &data);
    return std::string(data, static_cast<size_t>(length));
}

CertificateAndKey MakeSelfSignedCertificate(const std::string& commonName) {
    CertificateAndKey made;
    made.key.reset(EVP_EC_gen("P-256"));
    made.certificate.reset(X509_new());
    if (!made.key || !made.certificate) {
        std::fprintf(stderr, "maker server: OpenSSL could not make a key\n");
        return {};
    }
    X509* cert = made.certificate.get();
    // The field counts from zero: 2 means X.509 v3, the version that allows extensions.
    X509_set_version(cert, 2);
    // A random serial, so that two servers' certificates never look alike.
    std::unique_ptr<BIGNUM, decltype(&BN_free)> serial(BN_new(), &BN_free);
    BN_rand(serial.get(), 64, BN_RAND_TOP_ANY, BN_RAND_BOTTOM_ANY);
    BN_to_ASN1_INTEGER(serial.get(), X509_get_serialNumber(cert));
    // Valid from an hour ago, so a client whose clock runs a little behind accepts it.
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 7L * 24 * 3600);
    X509_set_pubkey(cert, made.key.get());
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName.c_str()), -1,
                               -1, 0);
    X509_set_issuer_name(cert, name);
    // A leaf, not an authority: clients trust this one certificate (it is
    // self-issued), and it can sign no other. Without a key-usage field
    // OpenSSL still counts it as self-signed, which it needs to be trusted.
    const bool extended = AddExtension(cert, NID_subject_alt_name, "DNS:localhost,IP:127.0.0.1,IP:::1") &&
                          AddExtension(cert, NID_basic_constraints, "critical,CA:FALSE") &&
                          AddExtension(cert, NID_ext_key_usage, "serverAuth") &&
                          AddExtension(cert, NID_subject_key_identifier, "hash");
    // Signing comes last because the signature covers the fields and extensions set above.
    if (!extended || X509_sign(cert, made.key.get(), EVP_sha256()) == 0) {
        std::fprintf(stderr, "maker server: OpenSSL could not sign the certificate\n");
        return {};
    }
    return made;
}

}  // namespace zbserver
