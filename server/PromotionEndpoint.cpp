/*
 * Serves the promotion feed and its media over two GET routes, both reading files through
 * ReadFile, which checks name, file type and size. A feed given to the constructor wins over the
 * one in the folder, and its placeholder is filled in for each request. The handlers capture this,
 * so the endpoint must outlive the routes it registers.
 */
#include "PromotionEndpoint.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace zbserver {

namespace {

// Accepts 1 to 100 characters. Slashes fail the character test and a leading dot is refused, so
// neither ".." nor a path into another folder gets through.
bool IsPlainFileName(const std::string& name) {
    if (name.empty() || name.front() == '.' || name.size() > 100) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
               c == '_';
    });
}

// The match is case-sensitive: "a.png" is a picture, "a.PNG" falls through to plain bytes.
std::string ContentTypeOf(const std::string& name) {
    if (name.ends_with(".png")) return "image/png";
    if (name.ends_with(".jpg")) return "image/jpeg";
    if (name.ends_with(".mp4")) return "video/mp4";
    if (name.ends_with(".json")) return "application/json";
    return "application/octet-stream";
}

// The search resumes after the inserted text, so a replacement that itself contains `from` is not
// expanded again. `from` must not be empty.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

}  // namespace

std::optional<std::string> PromotionEndpoint::ReadFile(const std::string& name) const {
    if (folder_.empty() || !IsPlainFileName(name)) return std::nullopt;
    const std::filesystem::path file = folder_ / name;
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) return std::nullopt;
    const auto size = std::filesystem::file_size(file, error);
    // Checked before reading because the whole file is held in memory; exactly 32 MiB still
    // passes.
    if (error || size > kMaxMediaBytes) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // Catches a failed open. An empty file sets the fail bit on `bytes`, not on `in`, so it comes
    // back as an empty string.
    if (!in) return std::nullopt;
    return bytes.str();
}

void PromotionEndpoint::Register(httplib::Server& server) {
    server.Get(kFeedPath, [this](const httplib::Request& request, httplib::Response& response) {
        // Looked up on each request, so a changed feed file shows without a restart.
        const std::optional<std::string> feed = feed_ ? feed_ : ReadFile(kFeedFile);
        if (!feed) {
            response.status = 404;
            response.set_content("no promotion feed", "text/plain");
            return;
        }
        const std::string self = "https://" + request.get_header_value("Host");
        response.set_header("Cache-Control", "no-store");
        response.set_content(ReplaceAll(*feed, "{server}", self), "application/json; charset=utf-8");
    });
    server.Get(R"(/promo/([^/]+))", [this](const httplib::Request& request, httplib::Response& response) {
        const std::string name = request.matches[1];
        const std::optional<std::string> bytes = ReadFile(name);
        if (!bytes) {
            response.status = 404;
            response.set_content("not found", "text/plain");
            return;
        }
        response.set_content(*bytes, ContentTypeOf(name));
    });
}

}  // namespace zbserver
