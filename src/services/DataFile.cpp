/*
 * Reads and replaces data files through the engine's disk layer, and sets damaged ones aside under
 * a dated name. Failures come back as values holding a message, not as exceptions of their own.
 * KeepFileAside and CopyFileAside differ only in the operation they pass to UnderAFreeName, which
 * does the search for a name.
 */
#include "services/DataFile.h"

#include <chrono>
#include <ctime>
#include <functional>
#include <system_error>

#include "engine/core/FileLayer.h"

namespace zb {

namespace fs = std::filesystem;

DataFileRead ReadDataFile(const fs::path& file, std::uintmax_t maxBytes) {
    DataFileRead result;
    engine::FileRead read = engine::DiskFiles().Read(file, maxBytes);
    if (!read.bytes) {
        // A missing file is told apart from an unreadable one, so a caller can start afresh in the
        // first case and keep the file aside in the second.
        result.missing = read.problem == engine::FileProblem::Missing;
        result.error = result.missing ? file.string() + " does not exist" : read.message;
        return result;
    }
    result.bytes = std::string(read.bytes->begin(), read.bytes->end());
    return result;
}

std::optional<std::string> ReplaceDataFile(const fs::path& file, std::string_view bytes) {
    return engine::ReplaceFileDurably(engine::DiskFiles(), file,
                                      std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

namespace {

// Counts the plain name too: the tries are "<base>" and then "-2" up to "-100".
constexpr int kMaxAsideAttempts = 100;

fs::path AsideBase(const fs::path& file) {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    // This text stays in the name if the time cannot be converted, so the file can still be kept.
    char stamp[32] = "unknown-date";
    if (gmtime_r(&now, &utc)) std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    return fs::path(file.string() + ".damaged-" + stamp);
}

// Tries `keep` on the free names "<base>", "<base>-2", ... until one works
// or fails for a reason other than a taken name.
std::optional<fs::path> UnderAFreeName(const fs::path& base, std::string* error,
                                       const std::function<void(const fs::path&, std::error_code&)>& keep) {
    std::error_code ec;
    for (int attempt = 1; attempt <= kMaxAsideAttempts; ++attempt) {
        const fs::path aside = attempt == 1 ? base : fs::path(base.string() + "-" + std::to_string(attempt));
        // The link itself is examined, not its target, so a dangling link also counts as a taken
        // name.
        if (fs::exists(fs::symlink_status(aside, ec))) continue;
        // An absent name is what is wanted; another error, such as a folder that may not be
        // searched, would recur for each further name.
        if (ec && ec != std::errc::no_such_file_or_directory) break;
        ec.clear();
        keep(aside, ec);
        if (!ec) return aside;
        break;
    }
    // `ec` is clear here only when every name tried was taken.
    if (error) *error = ec ? ec.message() : "no free name to keep it under";
    return std::nullopt;
}

}  // namespace

std::optional<fs::path> KeepFileAside(const fs::path& file, std::string* error) {
    return UnderAFreeName(AsideBase(file), error,
                          [&](const fs::path& aside, std::error_code& ec) { fs::rename(file, aside, ec); });
}

std::optional<fs::path> CopyFileAside(const fs::path& source, const fs::path& asideOf, std::string* error) {
    if (const std::optional<std::string> kind = engine::DiskFiles().NonRegularKind(source)) {
        if (error) *error = source.string() + " is " + *kind + ", not a regular file";
        return std::nullopt;
    }
    return UnderAFreeName(AsideBase(asideOf), error, [&](const fs::path& aside, std::error_code& ec) {
        // Without an overwrite option the copy fails if the name has been taken since it was
        // checked.
        fs::copy_file(source, aside, fs::copy_options::none, ec);
    });
}

}  // namespace zb
