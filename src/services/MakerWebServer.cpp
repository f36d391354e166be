/*
 * Turns the build's settings into one server address and one set of request options, and puts both
 * into the requests it builds. The constructor reads the settings and passes the address through
 * UseServer, the path a later change of server takes too. Get and PostForm only build a request;
 * sending it is left to the caller.
 */
#include "services/MakerWebServer.h"

#include <chrono>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "services/Settings.h"

namespace zb {

MakerWebServer::MakerWebServer(engine::Runtime& runtime) {
    const Settings& settings = Settings::Get(runtime);
    std::string host = settings.String("webServerHost", "");
    const std::string trusted = settings.String("webTrustedCertificates", "");
    // A relative file is one of the game's assets.
    std::filesystem::path trustedFile;
    if (!trusted.empty()) {
        trustedFile = std::filesystem::path(trusted).is_absolute() ? std::filesystem::path(trusted)
                                                                   : runtime.resources().PathOf(trusted);
    }
    options_.connectTimeout = std::chrono::milliseconds(settings.Integer("webConnectTimeoutMs", 5000));
    options_.totalTimeout = std::chrono::milliseconds(settings.Integer("webRequestTimeoutMs", 10000));
    // Without the setting the limit is 1 << 20 = 1048576 bytes.
    options_.maxBodyBytes = static_cast<size_t>(settings.Integer("webMaxBodyBytes", 1 << 20));
    UseServer(std::move(host), std::move(trustedFile));
}

MakerWebServer& MakerWebServer::Of(engine::Runtime& runtime) { return runtime.System<MakerWebServer>(); }

// Trailing slashes are cut because Url joins host and path as they are: a host ending in "/" and
// the path "/a" would give "//a". An address that fails the https test is stored all the same. The
// time and size limits stay untouched.
void MakerWebServer::UseServer(std::string host, std::filesystem::path trustedCertificates) {
    while (!host.empty() && host.back() == '/') host.pop_back();
    if (!host.starts_with("https://")) {
        // The web client refuses anything else; say so once instead of at every request.
        engine::Log::Warning("the maker's web server address is not an https address; its requests will fail");
    }
    host_ = std::move(host);
    options_.trustedCertificates = std::move(trustedCertificates);
}

std::string MakerWebServer::Url(std::string_view path) const { return host_ + std::string(path); }

engine::web::WebRequest MakerWebServer::Get(std::string_view path) const {
    return engine::web::WebRequest::Get(Url(path), options_);
}

engine::web::WebRequest MakerWebServer::PostForm(std::string_view path,
                                                 const std::vector<engine::web::FormField>& fields) const {
    return engine::web::WebRequest::PostForm(Url(path), fields, options_);
}

}  // namespace zb
