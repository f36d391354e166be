// The maker's server's TLS on loopback: versions before 1.2 are refused with
// a protocol_version alert, TLS 1.2 offers only AEAD suites, and its own
// self-signed certificate is a leaf that can sign nothing.

#include <gtest/gtest.h>

#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <string>

#include "tests/server/LocalMakerServer.h"
#include "tests/server/RawClient.h"

namespace zbserver {
namespace {

using zb::testing::LocalMakerServer;
using zb::testing::RawClient;

// Each test gets a fresh loopback server from the fixture and connects raw clients to it, some
// held to a TLS version or a cipher list by constructor arguments. The outcome is read from the
// client's handshake state or from OpenSSL's session. The version and suite tests follow their
// refusals with a connection that must succeed, so a server that turns everybody away can't pass.
class TlsSettings : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.Start()); }
    LocalMakerServer server;
};

TEST_F(TlsSettings, VersionsBefore12AreRefusedWithAProtocolVersionAlert) {
    for (const int version : {TLS1_VERSION, TLS1_1_VERSION}) {
        RawClient client(server.server().port(), true, version);
        EXPECT_FALSE(client.handshakeDone()) << version;
        // The reason is checked as well as the failure, so a dropped connection doesn't count as a
        // refusal.
        EXPECT_EQ(client.handshakeFailure(), SSL_R_TLSV1_ALERT_PROTOCOL_VERSION) << version;
    }
    RawClient tls12(server.server().port(), true, TLS1_2_VERSION);
    ASSERT_TRUE(tls12.handshakeDone());
    EXPECT_STREQ(SSL_get_version(tls12.ssl()), "TLSv1.2");
    RawClient newest(server.server().port(), true);
    ASSERT_TRUE(newest.handshakeDone());
    EXPECT_STREQ(SSL_get_version(newest.ssl()), "TLSv1.3");
}

TEST_F(TlsSettings, Tls12OffersOnlyAeadSuites) {
    // AES128-GCM-SHA256 is an AEAD suite but uses plain RSA key exchange, and it has to fail as
    // well.
    for (const char* suites : {"AES128-SHA:AES256-SHA:ECDHE-ECDSA-AES128-SHA:ECDHE-ECDSA-AES256-SHA384",
                               "AES128-GCM-SHA256:ECDHE-ECDSA-AES128-SHA256:DHE-RSA-AES128-SHA"}) {
        RawClient client(server.server().port(), true, TLS1_2_VERSION, suites);
        EXPECT_FALSE(client.handshakeDone()) << suites;
    }
    RawClient aead(server.server().port(), true, TLS1_2_VERSION, "ECDHE-ECDSA-CHACHA20-POLY1305");
    ASSERT_TRUE(aead.handshakeDone());
    EXPECT_STREQ(SSL_CIPHER_get_name(SSL_get_current_cipher(aead.ssl())), "ECDHE-ECDSA-CHACHA20-POLY1305");
}

TEST_F(TlsSettings, TheSelfSignedCertificateIsALeaf) {
    RawClient client(server.server().port(), true);
    ASSERT_TRUE(client.handshakeDone());
    // The get0 call lends the certificate without adding a reference: it isn't freed here and must
    // not be used after the client.
    X509* certificate = SSL_get0_peer_certificate(client.ssl());
    ASSERT_NE(certificate, nullptr);
    // Zero is the one result that means "not a CA"; old version 1 self-signed certificates, for
    // instance, give a non-zero value without the CA flag.
    EXPECT_EQ(X509_check_ca(certificate), 0);
    EXPECT_EQ(X509_get_extension_flags(certificate) & EXFLAG_CA, 0u);
    EXPECT_NE(X509_get_extended_key_usage(certificate) & XKU_SSL_SERVER, 0u);
}

}  // namespace
}  // namespace zbserver
