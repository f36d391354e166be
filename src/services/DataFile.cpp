/*
 * Gives callers a whole-file read, a durable replacement and a way to move a file aside, with
 * failures handed back as messages. The functions share no state. A read checks existence, then
 * size, then content, and a read that comes up short yields an error instead of a partial text.
 */
#include "services/DataFile.h"

#include <chrono>
#include <ctime>
#include <fstream>
#include <system_error>

#include "engine/core/FileLayer.h"

namespace zb {

namespace fs = std::filesystem;

DataFileRead ReadDataFile(const fs::path& file, std::uintmax_t maxBytes) {
    DataFileRead result;
    std::error_code error;
    const bool exists = fs::exists(file, error);
    if (error) {
        result.error = "cannot look for " + file.string() + ": " + error.message();
        return result;
    }
    if (!exists) {
        result.missing = true;
        result.error = file.string() + " does not exist";
        return result;
    }
    const std::uintmax_t size = fs::file_size(file, error);
    if (error) {
        result.error = "cannot read " + file.string() + ": " + error.message();
        return result;
    }
    // The limit is applied before the buffer is allocated, so an oversized file costs no memory; a
    // file of exactly maxBytes is still accepted.
    if (size > maxBytes) {
        result.error = file.string() + " is too large (" + std::to_string(size) + " bytes)";
        return result;
    }
    std::ifstream in(file, std::ios::binary);
    std::string bytes(static_cast<size_t>(size), '\0');
    if (!in || !in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) {
        result.error = "cannot read " + file.string();
        return result;
    }
    result.bytes = std::move(bytes);
    return result;
}

std::optional<std::string> ReplaceDataFile(const fs::path& file, std::string_view bytes) {
    return engine::ReplaceFileDurably(engine::DiskFiles(), file,
                                      std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

std::optional<fs::path> KeepFileAside(const fs::path& file, std::string* error) {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    char stamp[32] = "unknown-date";
    if (gmtime_r(&now, &utc)) std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);

    const fs::path base = fs::path(file.string() + ".damaged-" + stamp);
    constexpr int kMaxAttempts = 100;
    std::error_code ec;
    for (int attempt = 1; attempt <= kMaxAttempts; ++attempt) {
        const fs::path aside = attempt == 1 ? base : fs::path(base.string() + "-" + std::to_string(attempt));
        // On POSIX a rename replaces an existing target, so a taken name must be skipped here. The
        // second attempt ends in "-2", the third in "-3".
        if (fs::exists(aside, ec)) continue;
        if (ec) break;
        fs::rename(file, aside, ec);
        if (!ec) return aside;
        break;
    }
    // ec is clear here only when all 100 names were taken; a failed lookup or rename leaves its
    // own reason in it.
    if (error) *error = ec ? ec.message() : "no free name to keep it under";
    return std::nullopt;
}

}  // namespace zb
