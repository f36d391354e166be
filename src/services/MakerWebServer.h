#pragma once
// The maker's web server as the game sees it: its address and how requests
// to it are made (trusted certificates, time limits, largest answer), from
// the build's settings, or from the command line when a person points the
// game at another server (--web-server, --web-ca).
//
//   engine::web::WebRequest request = MakerWebServer::Of(runtime).Get("/TimerForGames.php");
//   request.Send(runtime);

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/web/WebRequest.h"

namespace engine {
class Runtime;
}

namespace zb {

class MakerWebServer : public engine::EngineSystem {
public:
    explicit MakerWebServer(engine::Runtime& runtime);

    static MakerWebServer& Of(engine::Runtime& runtime);

    // Uses `host` ("https://name[:port]", no trailing slash) and trusts the
    // certificates of `trustedCertificates` (empty: the system's store).
    void UseServer(std::string host, std::filesystem::path trustedCertificates);

    const std::string& host() const { return host_; }
    // host + path; `path` starts with '/'.
    std::string Url(std::string_view path) const;
    const engine::web::WebRequestOptions& requestOptions() const { return options_; }
    // Limits of one request; tests shorten the time-out.
    void SetRequestOptions(engine::web::WebRequestOptions options) { options_ = std::move(options); }

    engine::web::WebRequest Get(std::string_view path) const;
    engine::web::WebRequest PostForm(std::string_view path, const std::vector<engine::web::FormField>& fields) const;

private:
    std::string host_;
    engine::web::WebRequestOptions options_;
};

}  // namespace zb
