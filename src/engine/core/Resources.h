#pragma once
// Content under the asset root (next to the executable unless overridden):
// text and binary files, folder listings, and templates by folder.
//
// Templates come from code (RegisterTemplate) or from data files, through a
// loader registered for a folder (RegisterFolderLoader) that turns each file
// of that folder into a template. A missing or broken asset gets an error log
// line naming the file, and the caller gets nothing; the game goes on.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Template.h"

namespace engine {

class Resources {
public:
    using FolderLoader = std::function<std::optional<Template>(const std::filesystem::path& file)>;

    explicit Resources(std::filesystem::path assetRoot) : root_(std::move(assetRoot)) {}

    const std::filesystem::path& root() const { return root_; }
    // Where `relative` is read from: under the asset root, or under the
    // directory a mounted folder stands for.
    std::filesystem::path PathOf(const std::string& relative) const;
    // Makes the folder `folder` (one name, no '/') of the asset tree read from
    // `directory` instead: content made at run time (in the data folder)
    // is then found like shipped content. Mounting it again moves it.
    void Mount(const std::string& folder, std::filesystem::path directory);
    bool Exists(const std::string& relative) const;

    // Larger files are refused unread (with a log line naming the file and
    // the limit): the biggest asset the game ships is a few megabytes.
    static constexpr std::uintmax_t kMaxFileBytes = 64u * 1024u * 1024u;
    // The whole file; only a regular file is read (opened without blocking).
    std::optional<std::string> ReadText(const std::string& relative, std::uintmax_t maxBytes = kMaxFileBytes) const;
    std::optional<std::vector<uint8_t>> ReadBytes(const std::string& relative,
                                                  std::uintmax_t maxBytes = kMaxFileBytes) const;
    // Files of a folder with the given extension (".json"; empty for all),
    // sorted by file name.
    std::vector<std::filesystem::path> ListFolder(const std::string& folder, const std::string& extension = "") const;

    void RegisterTemplate(const std::string& folder, Template t);
    void RegisterFolderLoader(const std::string& folder, const std::string& extension, FolderLoader loader);
    // Every template of a folder, from code and from files, sorted by name.
    // Files are read once; a file its loader rejects is logged and skipped.
    std::vector<const Template*> LoadAll(const std::string& folder);
    const Template* Find(const std::string& folder, const std::string& name);
    // Drops file templates so the next LoadAll reads the files again.
    void ForgetLoadedFiles();

private:
    struct Folder {
        std::vector<Template> fromCode;
        std::vector<Template> fromFiles;
        std::string extension;
        FolderLoader loader;
        bool filesLoaded = false;
    };
    std::filesystem::path root_;
    std::map<std::string, std::filesystem::path> mounts_;
    std::map<std::string, Folder> folders_;
};

}  // namespace engine
