#pragma once
// GET "/CrossPromotionGames.json": the promotion feed, and GET
// "/promo/<name>": the promotion videos and pictures it names, from the
// server's promotion folder.
//
// The feed is the text given in the options, or else the folder's
// "CrossPromotionGames.json"; in either, "{server}" stands for this server's
// own address ("https://" and the Host the request came to), so a feed can
// name the server's videos wherever it runs. Media names are plain file
// names (letters, digits, '.', '-', '_'); anything else is not found.

#include <filesystem>
#include <optional>
#include <string>

#include "Endpoint.h"

namespace zbserver {

class PromotionEndpoint : public Endpoint {
public:
    static constexpr const char* kFeedPath = "/CrossPromotionGames.json";
    static constexpr const char* kFeedFile = "CrossPromotionGames.json";
    static constexpr const char* kMediaPrefix = "/promo/";
    static constexpr size_t kMaxMediaBytes = 32 * 1024 * 1024;

    PromotionEndpoint(std::filesystem::path folder, std::optional<std::string> feed)
        : folder_(std::move(folder)), feed_(std::move(feed)) {}
    void Register(httplib::Server& server) override;
    std::string AllowedMethods(const std::string& path) const override {
        return path == kFeedPath || path.starts_with("/promo/") ? "GET, HEAD" : std::string();
    }

private:
    std::optional<std::string> ReadFile(const std::string& name) const;

    std::filesystem::path folder_;
    std::optional<std::string> feed_;
};

}  // namespace zbserver
