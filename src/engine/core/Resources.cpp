/*
 * Turns asset names into file paths, reads files up to a size limit, and keeps the template lists
 * of each folder. PathOf is where mounts are applied, and reading, listing and loading go through
 * it. Template files are read lazily: LoadAll runs a folder's loader on the first request and
 * keeps the results in folders_, which Find then searches. Callers get pointers into those lists,
 * so a later registration or ForgetLoadedFiles can leave them dangling.
 */
#include "engine/core/Resources.h"

#include <algorithm>

#include "engine/core/FileLayer.h"
#include "engine/core/Log.h"

namespace engine {

namespace fs = std::filesystem;

fs::path Resources::PathOf(const std::string& relative) const {
    if (!mounts_.empty()) {
        const size_t slash = relative.find('/');
        const auto mount = mounts_.find(relative.substr(0, slash));
        if (mount != mounts_.end()) {
            // With "levels" mounted, "levels/a/b.json" becomes the mounted directory plus
            // "a/b.json", and the bare name "levels" gives the directory itself.
            return slash == std::string::npos ? mount->second : mount->second / relative.substr(slash + 1);
        }
    }
    return root_ / relative;
}

void Resources::Mount(const std::string& folder, fs::path directory) { mounts_[folder] = std::move(directory); }

bool Resources::Exists(const std::string& relative) const {
    std::error_code ec;
    return fs::exists(PathOf(relative), ec);
}

std::optional<std::string> Resources::ReadText(const std::string& relative, std::uintmax_t maxBytes) const {
    std::optional<std::vector<uint8_t>> bytes = ReadBytes(relative, maxBytes);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

std::optional<std::vector<uint8_t>> Resources::ReadBytes(const std::string& relative, std::uintmax_t maxBytes) const {
    FileRead read = DiskFiles().Read(PathOf(relative), maxBytes);
    if (read.bytes) return std::move(read.bytes);
    switch (read.problem) {
        case FileProblem::Missing: Log::Error("asset missing: '" + PathOf(relative).string() + "'"); break;
        case FileProblem::TooLarge:
            Log::Error("asset refused: " + read.message + "; the limit is " + std::to_string(maxBytes) + " bytes");
            break;
        default: Log::Error("asset unreadable: " + read.message); break;
    }
    return std::nullopt;
}

std::vector<fs::path> Resources::ListFolder(const std::string& folder, const std::string& extension) const {
    std::vector<fs::path> out;
    std::error_code ec;
    // A folder that cannot be opened sets ec and gives an empty list; an error midway ends the
    // loop and keeps the files found so far.
    for (fs::directory_iterator it(PathOf(folder), ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file()) continue;
        if (!extension.empty() && it->path().extension() != extension) continue;
        out.push_back(it->path());
    }
    std::sort(out.begin(), out.end(), [](const fs::path& a, const fs::path& b) { return a.filename() < b.filename(); });
    return out;
}

void Resources::RegisterTemplate(const std::string& folder, Template t) {
    auto& list = folders_[folder].fromCode;
    // A second template of the same name replaces the first among those from code.
    std::erase_if(list, [&](const Template& existing) { return existing.name == t.name; });
    list.push_back(std::move(t));
}

void Resources::RegisterFolderLoader(const std::string& folder, const std::string& extension, FolderLoader loader) {
    Folder& f = folders_[folder];
    f.extension = extension;
    f.loader = std::move(loader);
    // Clearing the flag makes the next LoadAll read the folder with the new loader.
    f.filesLoaded = false;
    f.fromFiles.clear();
}

std::vector<const Template*> Resources::LoadAll(const std::string& folder) {
    Folder& f = folders_[folder];
    if (f.loader && !f.filesLoaded) {
        // Set before reading, so a missing folder or a rejected file is logged once and not tried
        // again until ForgetLoadedFiles or a new loader resets the flag.
        f.filesLoaded = true;
        std::error_code ec;
        if (!fs::is_directory(PathOf(folder), ec)) {
            Log::Error("asset folder missing: '" + PathOf(folder).string() + "'" +
                       (ec ? " (" + ec.message() + ")" : std::string()) + "; none of its files can be read");
        }
        for (const fs::path& file : ListFolder(folder, f.extension)) {
            std::optional<Template> t = f.loader(file);
            if (!t) {
                Log::Error("template file skipped: '" + file.string() + "'");
                continue;
            }
            f.fromFiles.push_back(std::move(*t));
        }
    }
    std::vector<const Template*> out;
    for (const Template& t : f.fromCode) out.push_back(&t);
    for (const Template& t : f.fromFiles) out.push_back(&t);
    // Templates from code were added first and the sort is stable, so on equal names Find returns
    // the one from code.
    std::stable_sort(out.begin(), out.end(), [](const Template* a, const Template* b) { return a->name < b->name; });
    return out;
}

const Template* Resources::Find(const std::string& folder, const std::string& name) {
    for (const Template* t : LoadAll(folder)) {
        if (t->name == name) return t;
    }
    return nullptr;
}

void Resources::ForgetLoadedFiles() {
    for (auto& [name, f] : folders_) {
        // Loaders and templates from code stay registered.
        f.fromFiles.clear();
        f.filesLoaded = false;
    }
}

}  // namespace engine
