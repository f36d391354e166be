// The maker's web server as a program:
//
//   zb_maker_server [--host H] [--port N] [--certificate FILE] [--fault NAME]
//                   [--chain FILE --key FILE] [--newsletter-db FILE] [--promo FOLDER]
//                   [--plain] [--trust-forwarded-address] [--per-address-limit N]
//                   [--leaderboard-db FILE] [--verifier GAME]... [--verifier-processes N]
//
// The online leaderboard keeps its board in --leaderboard-db (default: in
// memory) and verifies tapes with the game builds given with --verifier
// (each started N times with --verify-tapes). With the environment
// variable ZB_LEADERBOARD_POSTGRES (a libpq connection string) the board is
// in PostgreSQL, shared with other server processes.
//
// The newsletter's access key comes from the environment variable
// ZB_NEWSLETTER_API_KEY (not an argument: arguments are visible to every
// user of the machine); without it subscriptions are refused. The store is
// --newsletter-db, or else the environment variable ZB_NEWSLETTER_DB: a
// SQLite file or a "postgresql://" connection string.
//
// Without --chain and --key it makes a self-signed certificate, writes it to
// the --certificate file (default "maker-server-certificate.pem") for the
// game to trust, and listens on loopback. It prints its address and runs
// until interrupted.

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include <unistd.h>

#include "MakerServer.h"

namespace {

volatile std::sig_atomic_t stopRequested = 0;
void OnSignal(int) { stopRequested = 1; }

int Usage(std::FILE* out = stderr, int code = 2) {
    std::fprintf(out,
                 "usage: zb_maker_server [--host H] [--port N] [--certificate FILE] [--fault NAME]\n"
                 "                       [--chain FILE --key FILE] [--newsletter-db FILE] [--promo FOLDER]\n"
                 "                       [--daily-maker PROGRAM [--daily-folder DIR] [--daily-assets DIR]]\n"
                 "                       [--leaderboard-db FILE] [--verifier GAME]... [--verifier-processes N]\n"
                 "  faults: none refused hold garbage huge-body error-status untrusted-certificate line-break\n"
                 "          not-found-page\n"
                 "  --promo: the promotion feed and media (default: the folder \"promo\" beside this program)\n"
                 "  --plain: HTTP without TLS, on a loopback address only, behind a front such as nginx\n"
                 "  --trust-forwarded-address: the client's address is X-Real-IP when the peer is on loopback\n"
                 "  --per-address-limit N: connections from one address (default 64, 0: no limit)\n"
                 "  --daily-maker: the game's executable, which makes the day's level (\"/DailyLevel.json\");\n"
                 "                 its documents are kept in --daily-folder (default \"daily\")\n");
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    zbserver::ServerOptions options;
    options.logRequests = true;
    std::string certificateOut = "maker-server-certificate.pem";
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--help") {
            return Usage(stdout, 0);
        } else if (arg == "--host" && hasValue) {
            options.host = argv[++i];
        } else if (arg == "--port" && hasValue) {
            options.port = std::atoi(argv[++i]);
        } else if (arg == "--certificate" && hasValue) {
            certificateOut = argv[++i];
        } else if (arg == "--chain" && hasValue) {
            options.certificateChainFile = argv[++i];
        } else if (arg == "--key" && hasValue) {
            options.privateKeyFile = argv[++i];
        } else if (arg == "--promo" && hasValue) {
            options.promotionFolder = argv[++i];
        } else if (arg == "--newsletter-db" && hasValue) {
            options.newsletterDatabase = argv[++i];
        } else if (arg == "--plain") {
            options.tls = false;
        } else if (arg == "--trust-forwarded-address") {
            options.trustForwardedAddress = true;
        } else if (arg == "--per-address-limit" && hasValue) {
            options.limits.maxConnectionsPerAddress = static_cast<size_t>(std::strtoul(argv[++i], nullptr, 10));
        } else if (arg == "--daily-maker" && hasValue) {
            options.daily.maker = std::filesystem::absolute(argv[++i]);
        } else if (arg == "--daily-folder" && hasValue) {
            options.daily.folder = argv[++i];
        } else if (arg == "--daily-assets" && hasValue) {
            options.daily.assetRoot = argv[++i];
        } else if (arg == "--leaderboard-db" && hasValue) {
            options.leaderboard.database = argv[++i];
        } else if (arg == "--verifier" && hasValue) {
            options.leaderboard.verifiers.emplace_back(argv[++i]);
        } else if (arg == "--verifier-processes" && hasValue) {
            options.leaderboard.processesPerVerifier = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--fault" && hasValue) {
            const auto fault = zbserver::ParseServerFault(argv[++i]);
            if (!fault) return Usage();
            options.fault = *fault;
        } else {
            return Usage();
        }
    }
    if (options.certificateChainFile.empty() != options.privateKeyFile.empty()) return Usage();
    if (options.daily.folder.empty()) options.daily.folder = "daily";
    if (options.promotionFolder.empty()) {
        std::error_code ignored;
        options.promotionFolder = std::filesystem::read_symlink("/proc/self/exe", ignored).parent_path() / "promo";
    }
    if (const char* key = std::getenv("ZB_NEWSLETTER_API_KEY")) options.newsletterApiKey = key;
    bool storeGiven = false;
    for (int i = 1; i < argc; ++i) storeGiven = storeGiven || std::string_view(argv[i]) == "--newsletter-db";
    if (const char* store = std::getenv("ZB_NEWSLETTER_DB"); store && *store && !storeGiven)
        options.newsletterDatabase = store;
    // Like the key: a connection string may hold a password.
    if (const char* postgres = std::getenv("ZB_LEADERBOARD_POSTGRES")) options.leaderboard.postgres = postgres;

    zbserver::MakerServer server(options);
    if (!server.Start()) return 1;
    if (!server.TrustedCertificatePem().empty()) {
        if (!server.WriteTrustedCertificate(certificateOut)) {
            std::fprintf(stderr, "maker server: cannot write %s\n", certificateOut.c_str());
            return 1;
        }
        std::printf("trusted certificate: %s\n", certificateOut.c_str());
    }
    std::printf("listening on %s (fault: %s)\n", server.url().c_str(),
                std::string(zbserver::ServerFaultName(options.fault)).c_str());
    std::fflush(stdout);

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    while (!stopRequested) pause();
    server.Stop();
    return 0;
}
