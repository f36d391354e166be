/*
 * Makes server-side TLS contexts. Both MakeTlsContext overloads start from HardenedContext, which
 * sets the protocol floor, suites and options, then load a certificate and key, from memory or
 * from PEM files, and check that the two match. On failure the result is null and `error` holds a
 * message with OpenSSL's reason.
 */
#include "TlsContext.h"

#include <openssl/err.h>

namespace zbserver {

const char* const kTls12Suites =
    "ECDHE-ECDSA-AES128-GCM-SHA256:ECDHE-RSA-AES128-GCM-SHA256:"
    "ECDHE-ECDSA-AES256-GCM-SHA384:ECDHE-RSA-AES256-GCM-SHA384:"
    "ECDHE-ECDSA-CHACHA20-POLY1305:ECDHE-RSA-CHACHA20-POLY1305";

namespace {

// Takes the oldest queued OpenSSL error, then empties the queue so that leftovers are not blamed
// on a later call.
std::string OpenSslError(const char* what) {
    char text[256] = "";
    ERR_error_string_n(ERR_get_error(), text, sizeof text);
    ERR_clear_error();
    return std::string(what) + ": " + text;
}

TlsContextPtr HardenedContext(std::string& error) {
    TlsContextPtr context(SSL_CTX_new(TLS_server_method()), &SSL_CTX_free);
    if (!context) {
        error = OpenSslError("cannot make a TLS context");
        return context;
    }
    SSL_CTX* ctx = context.get();
    // The cipher list governs TLS 1.2 and below only; TLS 1.3 suites are set apart and keep
    // OpenSSL's defaults.
    if (SSL_CTX_set_min_proto_version(ctx, TLS1_2_VERSION) != 1 || SSL_CTX_set_cipher_list(ctx, kTls12Suites) != 1) {
        error = OpenSslError("cannot set the TLS floor");
        // The deleter is a function pointer, so even an empty result has to name it.
        return {nullptr, &SSL_CTX_free};
    }
    SSL_CTX_set_options(ctx, SSL_OP_NO_COMPRESSION | SSL_OP_NO_RENEGOTIATION | SSL_OP_CIPHER_SERVER_PREFERENCE);
    // Idle connections keep no read and write buffers.
    SSL_CTX_set_mode(ctx, SSL_MODE_RELEASE_BUFFERS);
    return context;
}

}  // namespace

TlsContextPtr MakeTlsContext(X509* certificate, EVP_PKEY* key, std::string& error) {
    TlsContextPtr context = HardenedContext(error);
    if (!context) return context;
    if (SSL_CTX_use_certificate(context.get(), certificate) != 1 || SSL_CTX_use_PrivateKey(context.get(), key) != 1 ||
        SSL_CTX_check_private_key(context.get()) != 1) {
        error = OpenSslError("the certificate or key is unusable");
        return {nullptr, &SSL_CTX_free};
    }
    return context;
}

TlsContextPtr MakeTlsContext(const std::string& chainFile, const std::string& keyFile, std::string& error) {
    TlsContextPtr context = HardenedContext(error);
    if (!context) return context;
    if (SSL_CTX_use_certificate_chain_file(context.get(), chainFile.c_str()) != 1 ||
        SSL_CTX_use_PrivateKey_file(context.get(), keyFile.c_str(), SSL_FILETYPE_PEM) != 1 ||
        SSL_CTX_check_private_key(context.get()) != 1) {
        error = OpenSslError("the certificate chain or key file is unusable");
        return {nullptr, &SSL_CTX_free};
    }
    return context;
}

}  // namespace zbserver
