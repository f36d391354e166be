#pragma once
// A file layer held in memory that knows which writes a disk has made
// durable, for showing what a power loss leaves behind.
//
// Every file's content and every folder's entries exist twice: as the running
// system sees them, and as they are on the disk. Writing or renaming changes
// only the first; syncing a file (Durability::Synced) makes its content
// durable, syncing a folder its entries. PowerLoss() then throws away what is
// not durable: each unsynced change, file content or folder entries, is
// dropped or kept as the caller's choice says (a disk may have written some
// of them on its own), so a test can go through every combination.
//
// Operations can be counted and the layer told to fail from a given one on,
// to stop a save at each of its steps. A file can be made unreadable (as
// without permission). There are no symbolic links in it.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/FileLayer.h"

namespace engine::testing {

class PowerLossFiles final : public FileLayer {
public:
    // --- set-up and inspection (outside the counted operations) ---------
    // A durable file, as if written and synced long ago.
    void Put(const std::filesystem::path& file, std::vector<std::uint8_t> bytes);
    // Whether `file` is listed in its folder as the system sees it, and its content.
    bool Has(const std::filesystem::path& file) const;
    std::optional<std::vector<std::uint8_t>> Content(const std::filesystem::path& file) const;
    // Reading `file` fails as if the game had no permission to read it.
    void DenyReading(const std::filesystem::path& file) { denied_.insert(file); }

    // Operations done so far (Read, Write, Rename, SyncFolder, Remove).
    std::size_t operations() const { return operations_; }
    // Operation number `n` (counted from 0) and every later one fail, as
    // when the system stops at that point.
    void StopAt(std::size_t n) { stopAt_ = n; }

    // The number of changes a power loss now would decide on (unsynced file
    // contents and folders with unsynced entries).
    std::size_t UnsyncedChanges() const;
    // Power loss: the unsynced change number i is kept when keep(i) is true,
    // dropped otherwise. Afterwards everything is durable, stopping is off.
    void PowerLoss(const std::function<bool(std::size_t)>& keep);

    // --- FileLayer -------------------------------------------------------
    FileRead Read(const std::filesystem::path& file, std::uintmax_t maxBytes) override;
    std::optional<std::string> Write(const std::filesystem::path& file, std::span<const std::uint8_t> bytes,
                                     Durability durability) override;
    std::optional<std::string> Rename(const std::filesystem::path& from, const std::filesystem::path& to) override;
    std::optional<std::string> SyncFolder(const std::filesystem::path& folder) override;
    std::optional<std::string> Remove(const std::filesystem::path& file) override;
    std::optional<std::filesystem::path> ReadLink(const std::filesystem::path& file) override;

private:
    struct Node {
        std::vector<std::uint8_t> content;  // as the system sees it
        std::vector<std::uint8_t> durable;  // as it is on the disk
        bool synced = true;
    };
    using Entries = std::map<std::string, std::shared_ptr<Node>>;  // file name -> file
    struct Folder {
        Entries entries;
        Entries durable;
        bool synced = true;
    };

    bool Stopped();
    Folder& FolderOf(const std::filesystem::path& file);
    const Folder* FindFolder(const std::filesystem::path& file) const;
    std::shared_ptr<Node> Find(const std::filesystem::path& file) const;

    std::map<std::string, Folder> folders_;  // folder path -> its entries
    std::set<std::filesystem::path> denied_;
    std::size_t operations_ = 0;
    std::optional<std::size_t> stopAt_;
};

}  // namespace engine::testing
