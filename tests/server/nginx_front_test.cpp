// The deployment's nginx configuration (server/deploy/) in front of the
// maker's server, end to end on loopback: nginx (Debian's, started by the
// test in its own folder, unprivileged) terminates TLS and forwards to the
// server speaking plain HTTP; the promotion media come from nginx itself.
// Skipped where nginx is not installed.

#include <gtest/gtest.h>

#include <httplib.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "ServerCertificate.h"
#include "tests/server/LocalMakerServer.h"
#include "tests/server/ServiceProcess.h"
#include "tests/state/StateTestFolders.h"

namespace zbserver {
namespace {

using namespace std::chrono_literals;
using zb::testing::LocalMakerServer;
using zb::testing::ServiceProcess;
using zb::testing::TempFolder;

// These tests put a real nginx between an HTTPS client and a maker's server running inside the
// test process. SetUp starts that server first, since its port goes into the nginx configuration,
// then rewrites the deployment's files for this machine, starts nginx on them and waits for its
// port to accept. Requests therefore travel from client to nginx to server, while the tests can
// still look straight into the server's newsletter store. The binary comes from ZB_TEST_NGINX when
// that is set and not empty, otherwise from the usual Debian path; an empty result makes SetUp
// skip the test.
std::string NginxBinary() {
    if (const char* given = std::getenv("ZB_TEST_NGINX"); given && *given) return given;
    return std::filesystem::exists("/usr/sbin/nginx") ? "/usr/sbin/nginx" : "";
}

std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Swaps the first occurrence only. Text that is not there is a test failure that prints it, so an
// edit to the deployment's configuration shows up here and not as an nginx on the wrong port or
// path. ASSERT_NE needs a function returning void.
void Replace(std::string& text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
}

class NginxFront : public ::testing::Test {
protected:
    void SetUp() override {
        nginx = NginxBinary();
        if (nginx.empty()) GTEST_SKIP() << "nginx is not installed (apt-get install nginx-light)";
        ServerOptions options;
        // nginx ends TLS, so the hop behind it is plain HTTP on loopback.
        options.tls = false;
        options.trustForwardedAddress = true;
        options.promotionFolder = ZB_PROMO_DIR;
        // Has to equal the apikey field in the form the first test posts.
        options.newsletterApiKey = "k3y-0f-ten";
        server = std::make_unique<LocalMakerServer>(std::move(options));
        ASSERT_TRUE(server->Start());

        const CertificateAndKey certificate = MakeSelfSignedCertificate("nginx front (test)");
        ASSERT_TRUE(certificate);
        zb::testing::WriteFile(folder / "cert.pem", certificate.CertificatePem());
        zb::testing::WriteFile(folder / "key.pem", certificate.KeyPem());
        // The port nginx listens on and the client connects to; the server behind it has another
        // one.
        port = zb::testing::FreeLoopbackPort();

        // The deployment's own files, with this test's addresses and paths.
        std::string site = ReadText(std::string(ZB_DEPLOY_DIR) + "/zimble-maker.nginx.conf");
        // Each search text has to match the deployment's file to the letter, spaces and semicolon
        // included.
        Replace(site, "server 127.0.0.1:8080;", "server 127.0.0.1:" + std::to_string(server->server().port()) + ";");
        Replace(site, "listen 443 ssl http2;", "listen 127.0.0.1:" + std::to_string(port) + " ssl http2;");
        // The IPv6 listener is dropped: it would claim the real port 443 on each interface, which
        // an unprivileged test cannot count on.
        Replace(site, "listen [::]:443 ssl http2;", "");
        Replace(site, "/etc/ssl/zimble-maker/fullchain.pem", (folder / "cert.pem").string());
        Replace(site, "/etc/ssl/zimble-maker/privkey.pem", (folder / "key.pem").string());
        Replace(site, "/var/log/nginx/zimble-maker.access.log", (folder / "access.log").string());
        Replace(site, "/usr/share/zimble-maker-server/promo/", std::string(ZB_PROMO_DIR) + "/");
        // This path may occur several times, so the loop runs until none is left. 34 is the length
        // of the searched path and must change with it. The loop ends because the replacement does
        // not contain the searched text.
        for (size_t at; (at = site.find("/etc/nginx/zimble-maker-proxy.conf")) != std::string::npos;)
            site.replace(at, 34, (folder / "proxy.conf").string());
        zb::testing::WriteFile(folder / "site.conf", site);
        zb::testing::WriteFile(folder / "proxy.conf", ReadText(std::string(ZB_DEPLOY_DIR) + "/zimble-maker-proxy.conf"));
        const std::string f = folder.path().string();
        // "daemon off" keeps nginx in the foreground, so the process started below is nginx itself
        // and not a parent that exits at once. The pid file and the temp folders move into the
        // test's folder because the default places usually need root. The types block is what
        // gives racer.mp4 the video/mp4 checked below.
        zb::testing::WriteFile(folder / "nginx.conf",
                               "worker_processes 1;\ndaemon off;\npid " + f + "/nginx.pid;\nerror_log " + f +
                                   "/error.log;\nevents { worker_connections 256; }\nhttp {\n"
                                   "  client_body_temp_path " + f + "/body;\n  proxy_temp_path " + f + "/proxy;\n"
                                   "  fastcgi_temp_path " + f + "/fastcgi;\n  uwsgi_temp_path " + f + "/uwsgi;\n"
                                   "  scgi_temp_path " + f + "/scgi;\n  default_type application/octet-stream;\n"
                                   "  types { video/mp4 mp4; image/png png; }\n  include " + f + "/site.conf;\n}\n");
        // Comes after the last file is written and before nginx starts, as nginx creates its logs,
        // pid file and temp folders in here.
        ServiceProcess::GiveFolder(folder.path());
        // -e names the error log for the time before the configuration is read, when nginx would
        // otherwise open its built-in path.
        ASSERT_TRUE(front.Start({nginx, "-e", f + "/error.log", "-p", f, "-c", f + "/nginx.conf"}, folder / "nginx.out"));
        // Up to 2000 pauses of 5 ms, about ten seconds; the loop ends at the first accepted
        // connection.
        for (int tries = 0; tries < 2000 && !zb::testing::Accepts(port); ++tries) std::this_thread::sleep_for(5ms);
        ASSERT_TRUE(zb::testing::Accepts(port)) << ReadText(folder / "error.log");
        client = std::make_unique<httplib::SSLClient>("127.0.0.1", port);
        // The self-signed certificate is its own root, so a completed handshake shows that nginx
        // presents the file written above.
        client->set_ca_cert_path((folder / "cert.pem").string().c_str());
        client->enable_server_certificate_verification(true);
    }

    std::string nginx;
    // Members are destroyed from the last to the first: the folder is declared before the server
    // and nginx, so it outlives both.
    TempFolder folder{"nginx-front"};
    std::unique_ptr<LocalMakerServer> server;
    ServiceProcess front;
    int port = 0;
    std::unique_ptr<httplib::SSLClient> client;
};

TEST_F(NginxFront, TheGamesRequestsGoThroughAndTheMediaComeFromNginx) {
    const httplib::Result clock = client->Get("/TimerForGames.php");
    ASSERT_TRUE(clock) << httplib::to_string(clock.error());
    EXPECT_EQ(clock->status, 200);
    EXPECT_EQ(clock->body, "12-24-2026 12:00:00");

    const httplib::Result feed = client->Get("/CrossPromotionGames.json");
    ASSERT_TRUE(feed);
    // The feed must name the address the client used, with https and nginx's port, and not the
    // plain HTTP port of the server that wrote it.
    const std::string media = "https://127.0.0.1:" + std::to_string(port) + "/promo/racer.mp4";
    EXPECT_NE(feed->body.find(media), std::string::npos) << feed->body;
    const httplib::Result video = client->Get("/promo/racer.mp4");
    ASSERT_TRUE(video);
    EXPECT_EQ(video->status, 200);
    EXPECT_EQ(video->body, ReadText(std::string(ZB_PROMO_DIR) + "/racer.mp4"));
    EXPECT_EQ(video->get_header_value("Content-Type"), "video/mp4");
    // Decoded, %2F makes this /promo/../nginx.conf, a step out of the media folder.
    EXPECT_EQ(client->Get("/promo/..%2Fnginx.conf")->status, 404);

    const httplib::Result subscribed = client->Post("/post_newsletter_QVX.php", "email=ana%40example.org&apikey=k3y-0f-ten",
                                                    "application/x-www-form-urlencoded");
    ASSERT_TRUE(subscribed);
    EXPECT_EQ(subscribed->status, 201);
    // Read from the server object in this process, which shows that the form got through nginx and
    // was stored.
    EXPECT_EQ(server->server().newsletter().store().Count(), 1);

    const httplib::Result put = client->Put("/TimerForGames.php", "", "text/plain");
    ASSERT_TRUE(put);
    EXPECT_EQ(put->status, 405);
    EXPECT_EQ(put->get_header_value("Allow"), "GET, HEAD");
}

TEST_F(NginxFront, OversizedBodiesStopAtNginx) {
    // 200 * 1024 is 204,800 bytes. The client must still get a complete answer, a 413, and not
    // just a dropped connection.
    const httplib::Result huge = client->Post("/post_newsletter_QVX.php", std::string(200 * 1024, 'a'),
                                              "application/x-www-form-urlencoded");
    ASSERT_TRUE(huge);
    EXPECT_EQ(huge->status, 413);
    EXPECT_EQ(server->server().newsletter().store().Count(), 0);
}

}  // namespace
}  // namespace zbserver
