/*
 * Reads, writes, renames, syncs and removes files through POSIX calls, and replaces a file so that
 * a failure before the rename leaves its old content in place. ReplaceFileDurably works on
 * whichever FileLayer it is given and keeps a fixed order: follow links to the real file, write
 * and sync a temporary beside it, rename that over the target, sync the folder. The writing
 * operations return nothing on success and a message on failure, while Read returns a kind of
 * problem along with its message.
 */
#include "engine/core/FileLayer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <cerrno>
#include <cstring>

namespace engine {

namespace fs = std::filesystem;

namespace {

// Bounds the walk in ResolveLinks, so that links leading round in a circle end in an error instead
// of looping forever.
constexpr int kMaxLinksFollowed = 40;

std::string Failure(const std::string& what, const fs::path& file, int error) {
    return what + " " + file.string() + ": " + std::strerror(error);
}

// Closes the descriptor when it goes out of scope.
class Descriptor {
public:
    // Takes over the result of open as it is; a negative one means the open failed, and the
    // destructor then closes nothing.
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    // Not copyable: two owners would close the same number twice, and by the second time it could
    // belong to another file.
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    // Closes now and reports the error close gives (a delayed write error).
    int Close() {
        const int result = ::close(fd_);
        // Cleared even when close fails, so the destructor does not close the number again.
        fd_ = -1;
        return result == 0 ? 0 : errno;
    }

private:
    int fd_;
};

std::string NotRegularMessage(const fs::path& file, const std::string& kind) {
    return file.string() + " is " + kind + ", not a regular file";
}

// Holds no state of its own, so the one instance from DiskFiles can serve every caller.
class Disk final : public FileLayer {
public:
    FileRead Read(const fs::path& file, std::uintmax_t maxBytes) override {
        FileRead result;
        // Looked at before opening: opening a device can have effects of its own.
        if (const std::optional<std::string> kind = NonRegularKind(file)) {
            result.problem = FileProblem::NotRegular;
            result.message = NotRegularMessage(file, *kind);
            return result;
        }
        // Without blocking, so that a FIFO put there since the look above
        // does not wait for a writer; checked again on what was opened.
        Descriptor fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        if (fd.get() < 0) {
            // Kept at once, because the string building that follows may change errno.
            const int error = errno;
            // ENOTDIR means a part of the path is not a folder, so the file cannot exist and
            // counts as missing, just like ENOENT.
            result.problem = (error == ENOENT || error == ENOTDIR) ? FileProblem::Missing
                             : (error == EACCES || error == EPERM) ? FileProblem::NotPermitted
                                                                   : FileProblem::Other;
            result.message = Failure("cannot open", file, error);
            return result;
        }
        struct stat status {};
        // Asks about the open descriptor, not the path, so the kind and size belong to the very
        // file that is read below, even if the name has since been given to another.
        if (::fstat(fd.get(), &status) != 0) {
            result.problem = FileProblem::Other;
            result.message = Failure("cannot read", file, errno);
            return result;
        }
        if (const std::optional<std::string> kind = NonRegularKindOfMode(status.st_mode)) {
            result.problem = FileProblem::NotRegular;
            result.message = NotRegularMessage(file, *kind);
            return result;
        }
        if (static_cast<std::uintmax_t>(status.st_size) > maxBytes) {
            result.problem = FileProblem::TooLarge;
            result.message = file.string() + " is too large (" + std::to_string(status.st_size) + " bytes)";
            return result;
        }
        // One byte more than allowed is asked for, to see a file that grew.
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(status.st_size) + 1);
        std::size_t filled = 0;
        // One read may return less than was asked for, so the loop goes on until the end of the
        // file (0) or a full buffer. A read interrupted by a signal is simply tried again.
        while (filled < bytes.size()) {
            const ssize_t got = ::read(fd.get(), bytes.data() + filled, bytes.size() - filled);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) {
                result.problem = errno == EACCES || errno == EPERM ? FileProblem::NotPermitted : FileProblem::Other;
                result.message = Failure("cannot read", file, errno);
                return result;
            }
            if (got == 0) break;
            filled += static_cast<std::size_t>(got);
            if (filled > maxBytes) {
                result.problem = FileProblem::TooLarge;
                result.message = file.string() + " is too large (it grew while being read)";
                return result;
            }
        }
        // Drops the unfilled end of the buffer: a 10-byte file gets an 11-byte buffer, which
        // shrinks to 10 here. A file that became shorter in the meantime gives just the bytes it
        // still had.
        bytes.resize(filled);
        result.bytes = std::move(bytes);
        return result;
    }

    std::optional<std::string> Write(const fs::path& file, std::span<const std::uint8_t> bytes,
                                     Durability durability) override {
        // Never through a link (O_NOFOLLOW), never waiting on a FIFO
        // (O_NONBLOCK), and truncated only once it is known to be a regular
        // file: what stands at a temporary file's name may not be the game's.
        struct stat before {};
        // lstat describes a link itself, where stat would describe what it points to. When nothing
        // stands at the name the check is passed over and the open below creates the file.
        if (::lstat(file.c_str(), &before) == 0) {
            if (const std::optional<std::string> kind =
                    S_ISLNK(before.st_mode) ? std::optional<std::string>("a link") : NonRegularKindOfMode(before.st_mode))
                return "cannot write " + NotRegularMessage(file, *kind);
        }
        Descriptor fd(::open(file.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666));
        if (fd.get() < 0) return Failure("cannot create", file, errno);
        struct stat status {};
        if (::fstat(fd.get(), &status) != 0) return Failure("cannot write", file, errno);
        if (const std::optional<std::string> kind = NonRegularKindOfMode(status.st_mode))
            return "cannot write " + NotRegularMessage(file, *kind);
        if (::ftruncate(fd.get(), 0) != 0) return Failure("cannot write", file, errno);
        std::size_t written = 0;
        // A write may take only part of the bytes; the next round continues after those already
        // written.
        while (written < bytes.size()) {
            const ssize_t put = ::write(fd.get(), bytes.data() + written, bytes.size() - written);
            if (put < 0 && errno == EINTR) continue;
            if (put < 0) return Failure("cannot write", file, errno);
            written += static_cast<std::size_t>(put);
        }
        // The sync must come before the close, as it needs the open descriptor. Without
        // Durability::Synced the bytes may still be in the system's cache when this returns.
        if (durability == Durability::Synced && ::fsync(fd.get()) != 0) return Failure("cannot sync", file, errno);
        if (const int error = fd.Close()) return Failure("cannot write", file, error);
        return std::nullopt;
    }

    std::optional<std::string> Rename(const fs::path& from, const fs::path& to) override {
        if (::rename(from.c_str(), to.c_str()) != 0)
            return Failure("cannot rename " + from.string() + " to", to, errno);
        return std::nullopt;
    }

    std::optional<std::string> SyncFolder(const fs::path& folder) override {
        // A rename changes the folder's entries, not the file's content, so it is the folder that
        // has to be synced to make the new name last.
        Descriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (fd.get() < 0) return Failure("cannot open folder", folder, errno);
        if (::fsync(fd.get()) != 0) return Failure("cannot sync folder", folder, errno);
#ifdef __EMSCRIPTEN__
        // In the browser the files live in memory; a durable write is one
        // that reaches the page's IndexedDB store.
        EM_ASM({
            if (Module.zbPersist) Module.zbPersist();
        });
#endif
        return std::nullopt;
    }

    std::optional<std::string> Remove(const fs::path& file) override {
        // A file that is already gone counts as removed, so callers can clean up without checking
        // first.
        if (::unlink(file.c_str()) != 0 && errno != ENOENT) return Failure("cannot remove", file, errno);
        return std::nullopt;
    }

    std::optional<fs::path> ReadLink(const fs::path& file) override {
        std::vector<char> buffer(256);
        for (;;) {
            // readlink cuts a long target short without saying so and adds no final zero. A length
            // equal to the buffer may therefore be a cut one: at 256 the buffer grows to 512 and
            // the link is read again.
            const ssize_t length = ::readlink(file.c_str(), buffer.data(), buffer.size());
            if (length < 0) return std::nullopt;  // not a link, or nothing there
            if (static_cast<std::size_t>(length) < buffer.size()) {
                return fs::path(std::string(buffer.data(), static_cast<std::size_t>(length)));
            }
            buffer.resize(buffer.size() * 2);
        }
    }

    std::optional<std::string> NonRegularKind(const fs::path& file) override {
        struct stat status {};
        // stat follows links, so a link to a regular file passes as regular and a link to a folder
        // is reported as a folder.
        if (::stat(file.c_str(), &status) != 0) return std::nullopt;  // nothing there (or out of reach)
        return NonRegularKindOfMode(status.st_mode);
    }
};

}  // namespace

std::optional<std::string> NonRegularKindOfMode(unsigned mode) {
    if (S_ISREG(mode)) return std::nullopt;
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "an unusual kind of file";
}

FileLayer& DiskFiles() {
    // Made on the first call and shared by all later ones, so the reference stays valid for the
    // callers.
    static Disk disk;
    return disk;
}

std::optional<fs::path> ResolveLinks(FileLayer& files, const fs::path& file, std::string* error) {
    // Follows one link per round until ReadLink finds none; a name with nothing behind it is thus
    // returned as it is and can still be created. A relative target counts from the link's own
    // folder: /a/save pointing to b/save becomes /a/b/save. The loop makes up to 41 looks, so a
    // chain of 40 links still resolves and one of 41 fails.
    fs::path current = file;
    for (int followed = 0; followed <= kMaxLinksFollowed; ++followed) {
        const std::optional<fs::path> target = files.ReadLink(current);
        if (!target) return current;
        current = target->is_absolute() ? *target : current.parent_path() / *target;
    }
    if (error) *error = file.string() + " leads through more than " + std::to_string(kMaxLinksFollowed) + " links";
    return std::nullopt;
}

std::optional<std::string> ReplaceFileDurably(FileLayer& files, const fs::path& file,
                                              std::span<const std::uint8_t> bytes) {
    std::string error;
    const std::optional<fs::path> target = ResolveLinks(files, file, &error);
    if (!target) return "cannot replace " + error;
    if (const std::optional<std::string> kind = files.NonRegularKind(*target))
        return "cannot replace " + NotRegularMessage(*target, *kind);
    // The temporary stands in the target's own folder (/a/save gives /a/save.tmp), since a rename
    // cannot cross file systems. Using the resolved target keeps a link in place and replaces the
    // file it leads to.
    fs::path temporary = *target;
    temporary += ".tmp";
    // Synced before the rename; otherwise a power loss could leave the final name on a file whose
    // content never reached the disk.
    if (std::optional<std::string> failed = files.Write(temporary, bytes, Durability::Synced)) {
        files.Remove(temporary);
        return failed;
    }
    if (std::optional<std::string> failed = files.Rename(temporary, *target)) {
        // The target still has its old content here, so only the temporary is cleared away. The
        // result of the removal is ignored in favour of the first error.
        files.Remove(temporary);
        return failed;
    }
    // A bare name such as "save" has no parent path, and its folder is the current one.
    const fs::path folder = target->has_parent_path() ? target->parent_path() : fs::path(".");
    // The new file is in place, but until its folder is synced a power loss
    // can still take it back: not yet a success.
    return files.SyncFolder(folder);
}

}  // namespace engine
