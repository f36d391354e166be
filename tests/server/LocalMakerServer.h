#pragma once
// The maker's server started by a test on loopback (a free port), with its
// self-signed certificate written to a private folder for clients to trust,
// and a clock the test sets.

#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

#include "MakerServer.h"
#include "tests/state/StateTestFolders.h"

namespace zb::testing {

class LocalMakerServer {
public:
    explicit LocalMakerServer(zbserver::ServerFault fault = zbserver::ServerFault::None,
                              std::string newsletterApiKey = "")
        : LocalMakerServer(OptionsWith(fault, std::move(newsletterApiKey))) {}
    // A server with other options (a promotion feed, a fault); its clock is the test's.
    explicit LocalMakerServer(zbserver::ServerOptions options) : clock_(std::make_shared<Clock>()) {
        options.clock = [clock = clock_] { return clock->Now(); };
        server_ = std::make_unique<zbserver::MakerServer>(std::move(options));
    }

    // Starts serving; false when the server cannot start.
    bool Start() {
        if (!server_->Start()) return false;
        return server_->TrustedCertificatePem().empty() || server_->WriteTrustedCertificate(certificate());
    }

    zbserver::MakerServer& server() { return *server_; }
    std::string url() const { return server_->url(); }
    std::filesystem::path certificate() const { return folder_ / "maker-server.pem"; }

    // The server's clock reads `utc` from now on.
    void SetTime(std::chrono::system_clock::time_point utc) { clock_->Set(utc); }
    std::chrono::system_clock::time_point Time() const { return clock_->Now(); }
    // Midnight UTC plus `hour` of the given day.
    static std::chrono::system_clock::time_point Utc(int year, unsigned month, unsigned day, int hour = 12) {
        using namespace std::chrono;
        return sys_days{std::chrono::year{year} / month / day} + hours{hour};
    }

private:
    static zbserver::ServerOptions OptionsWith(zbserver::ServerFault fault, std::string newsletterApiKey) {
        zbserver::ServerOptions options;
        options.fault = fault;
        options.newsletterApiKey = std::move(newsletterApiKey);
        return options;
    }

    struct Clock {
        std::mutex mutex;
        std::chrono::system_clock::time_point now = Utc(2026, 12, 24);
        std::chrono::system_clock::time_point Now() {
            std::lock_guard lock(mutex);
            return now;
        }
        void Set(std::chrono::system_clock::time_point when) {
            std::lock_guard lock(mutex);
            now = when;
        }
    };

    TempFolder folder_{"maker-server"};
    std::shared_ptr<Clock> clock_;
    std::unique_ptr<zbserver::MakerServer> server_;
};

}  // namespace zb::testing
