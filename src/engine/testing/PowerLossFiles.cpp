/*
 * Simulates a disk in memory by keeping two views of each folder and file, the running system's
 * and the durable one. Operations change the system's view and clear a synced flag; syncing copies
 * that view to the durable one. Both views of a folder share the same file nodes, so a file's
 * content and its name become durable independently. PowerLoss settles each unsynced item one way
 * or the other, after which the two views agree. Read, Write, Rename, SyncFolder and Remove first
 * pass through Stopped, which counts them and makes them fail from the chosen number on.
 */
#include "engine/testing/PowerLossFiles.h"

namespace engine::testing {

namespace fs = std::filesystem;

// Replaces any node already under that name in both views. The folder's synced flag is left alone,
// so other pending changes in it stay pending.
void PowerLossFiles::Put(const fs::path& file, std::vector<std::uint8_t> bytes) {
    Folder& folder = FolderOf(file);
    auto node = std::make_shared<Node>();
    node->content = bytes;
    node->durable = std::move(bytes);
    folder.entries[file.filename().string()] = node;
    folder.durable[file.filename().string()] = node;
}

bool PowerLossFiles::Has(const fs::path& file) const { return Find(file) != nullptr; }

std::optional<std::vector<std::uint8_t>> PowerLossFiles::Content(const fs::path& file) const {
    const std::shared_ptr<Node> node = Find(file);
    if (!node) return std::nullopt;
    return node->content;
}

std::size_t PowerLossFiles::UnsyncedChanges() const {
    // A set, because one node can be listed in both views, or under two names after a rename, and
    // still counts as one change. The durable view is searched too, so a removed file with
    // unsynced content is included.
    std::set<const Node*> nodes;
    std::size_t folders = 0;
    for (const auto& [path, folder] : folders_) {
        if (!folder.synced) ++folders;
        for (const Entries* entries : {&folder.entries, &folder.durable}) {
            for (const auto& [name, node] : *entries) {
                if (!node->synced) nodes.insert(node.get());
            }
        }
    }
    return folders + nodes.size();
}

// Folders are numbered first, in path order, then files, because the folder decisions settle which
// files remain. A file that lost its last entry is never asked about, so keep may be called fewer
// times than UnsyncedChanges() reports: a new unsynced file counts 2, but dropping its folder's
// change leaves only 1 question.
void PowerLossFiles::PowerLoss(const std::function<bool(std::size_t)>& keep) {
    std::size_t change = 0;
    std::set<Node*> seen;
    for (auto& [path, folder] : folders_) {
        if (!folder.synced) {
            if (keep(change++)) folder.durable = folder.entries;
            folder.entries = folder.durable;
            folder.synced = true;
        }
    }
    for (auto& [path, folder] : folders_) {
        for (auto& [name, node] : folder.entries) {
            // A node reachable under several names is decided once.
            if (node->synced || !seen.insert(node.get()).second) continue;
            if (keep(change++)) node->durable = node->content;
            node->content = node->durable;
            node->synced = true;
        }
    }
    // Files no folder lists any more are gone; the rest are all durable now.
    for (auto& [path, folder] : folders_) {
        for (auto& [name, node] : folder.entries) {
            node->content = node->durable;
            node->synced = true;
        }
    }
    stopAt_.reset();
}

bool PowerLossFiles::Stopped() {
    // Failed operations are counted too, and the count runs on through a power loss. With
    // StopAt(2), operations 0 and 1 go through and 2 onwards fail.
    const std::size_t operation = operations_++;
    return stopAt_ && operation >= *stopAt_;
}

PowerLossFiles::Folder& PowerLossFiles::FolderOf(const fs::path& file) { return folders_[file.parent_path().string()]; }

const PowerLossFiles::Folder* PowerLossFiles::FindFolder(const fs::path& file) const {
    const auto found = folders_.find(file.parent_path().string());
    return found == folders_.end() ? nullptr : &found->second;
}

std::shared_ptr<PowerLossFiles::Node> PowerLossFiles::Find(const fs::path& file) const {
    const Folder* folder = FindFolder(file);
    if (!folder) return nullptr;
    const auto found = folder->entries.find(file.filename().string());
    return found == folder->entries.end() ? nullptr : found->second;
}

FileRead PowerLossFiles::Read(const fs::path& file, std::uintmax_t maxBytes) {
    FileRead result;
    if (Stopped()) {
        result.problem = FileProblem::Other;
        result.message = "cannot read " + file.string() + ": the system stopped";
        return result;
    }
    // Tested before the lookup, so a denied file reports NotPermitted even if it does not exist.
    if (denied_.count(file)) {
        result.problem = FileProblem::NotPermitted;
        result.message = "cannot open " + file.string() + ": Permission denied";
        return result;
    }
    const std::shared_ptr<Node> node = Find(file);
    if (!node) {
        result.problem = FileProblem::Missing;
        result.message = "cannot open " + file.string() + ": No such file or directory";
        return result;
    }
    // A file of exactly maxBytes is still read.
    if (node->content.size() > maxBytes) {
        result.problem = FileProblem::TooLarge;
        result.message = file.string() + " is too large";
        return result;
    }
    result.bytes = node->content;
    return result;
}

std::optional<std::string> PowerLossFiles::Write(const fs::path& file, std::span<const std::uint8_t> bytes,
                                                 Durability durability) {
    if (Stopped()) return "cannot write " + file.string() + ": the system stopped";
    std::shared_ptr<Node> node = Find(file);
    if (!node) {
        // A new file: empty on the disk until synced, and listed in its
        // folder only as the system sees it until the folder is synced.
        node = std::make_shared<Node>();
        Folder& folder = FolderOf(file);
        folder.entries[file.filename().string()] = node;
        folder.synced = false;
    }
    // An existing file is overwritten in place: without a sync its old bytes stay in `durable` and
    // return if this change is dropped. A synced write to a new file saves the bytes but not the
    // name, which still needs SyncFolder.
    node->content.assign(bytes.begin(), bytes.end());
    node->synced = durability == Durability::Synced;
    if (node->synced) node->durable = node->content;
    return std::nullopt;
}

std::optional<std::string> PowerLossFiles::Rename(const fs::path& from, const fs::path& to) {
    if (Stopped()) return "cannot rename " + from.string() + ": the system stopped";
    const std::shared_ptr<Node> node = Find(from);
    if (!node) return "cannot rename " + from.string() + ": No such file or directory";
    // Only the system's view changes, so a file replaced at `to` survives in the durable entries
    // until the target folder is synced. Between two folders these are two separate changes: a
    // power loss can leave the file under both names or neither. Within one folder they are kept
    // or dropped together.
    Folder& source = FolderOf(from);
    source.entries.erase(from.filename().string());
    source.synced = false;
    Folder& target = FolderOf(to);
    target.entries[to.filename().string()] = node;
    target.synced = false;
    return std::nullopt;
}

std::optional<std::string> PowerLossFiles::SyncFolder(const fs::path& folder) {
    if (Stopped()) return "cannot sync folder " + folder.string() + ": the system stopped";
    const auto found = folders_.find(folder.string());
    // A folder that never held a file has nothing to sync and counts as success. The lookup needs
    // the same text that parent_path() gives for its files.
    if (found == folders_.end()) return std::nullopt;
    found->second.durable = found->second.entries;
    found->second.synced = true;
    return std::nullopt;
}

std::optional<std::string> PowerLossFiles::Remove(const fs::path& file) {
    if (Stopped()) return "cannot remove " + file.string() + ": the system stopped";
    Folder& folder = FolderOf(file);
    // Removing a file that is not listed succeeds and leaves no unsynced change. Otherwise the
    // durable entry remains until the folder is synced.
    if (folder.entries.erase(file.filename().string())) folder.synced = false;
    return std::nullopt;
}

// Does not go through Stopped, so it is neither counted nor made to fail.
std::optional<fs::path> PowerLossFiles::ReadLink(const fs::path&) { return std::nullopt; }

}  // namespace engine::testing
