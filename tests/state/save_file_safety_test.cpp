// Save files the game must not mistake for damaged ones, and saving through a
// symbolic link.

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/FileLayer.h"
#include "engine/testing/Harness.h"
#include "state/EstadoJuego.h"
#include "state/save/SaveCodec.h"
#include "state/save/SaveFile.h"
#include "tests/state/StateTestFolders.h"
#include "tests/state/save/SaveTestFiles.h"

namespace zb {
namespace {

namespace fs = std::filesystem;
using engine::testing::Harness;
using engine::testing::HarnessOptions;

// The disk, except that one file may not be read (the tests run as root, for
// whom no permission bit ever refuses a read).
class NoPermissionToRead final : public engine::FileLayer {
public:
    explicit NoPermissionToRead(fs::path denied) : denied_(std::move(denied)) {}
    engine::FileRead Read(const fs::path& file, std::uintmax_t maxBytes) override {
        // Paths compare by their text, so only this spelling of the name is refused; the same file
        // reached by another spelling would be read from the disk.
        if (file != denied_) return disk().Read(file, maxBytes);
        // No bytes, the kind of problem, and the message that the game later puts in brackets in
        // its log line.
        return {std::nullopt, engine::FileProblem::NotPermitted,
                "cannot open " + file.string() + ": Permission denied"};
    }
    std::optional<std::string> Write(const fs::path& f, std::span<const std::uint8_t> b,
                                     engine::Durability d) override {
        // Counted before the disk is tried, so a write that fails counts as well.
        ++writes;
        return disk().Write(f, b, d);
    }
    std::optional<std::string> Rename(const fs::path& from, const fs::path& to) override {
        return disk().Rename(from, to);
    }
    std::optional<std::string> SyncFolder(const fs::path& folder) override { return disk().SyncFolder(folder); }
    std::optional<std::string> Remove(const fs::path& file) override { return disk().Remove(file); }
    std::optional<fs::path> ReadLink(const fs::path& file) override { return disk().ReadLink(file); }
    int writes = 0;

private:
    static engine::FileLayer& disk() { return engine::DiskFiles(); }
    fs::path denied_;
};

// Starts the game state on the folder as it stands, so each test puts its files there first. The
// state belongs to the returned harness, which the caller keeps for as long as it uses the state.
std::unique_ptr<Harness> StartOn(const testing::TempFolder& data, std::shared_ptr<engine::FileLayer> files = nullptr) {
    auto h = std::make_unique<Harness>(HarnessOptions{.dataFolder = data.path()});
    // The replacement goes in before the component exists, so the very first load already passes
    // through it.
    if (files) h->rt().app().SetFiles(std::move(files));
    h->Create("EstadoJuego").AddComponent<EstadoJuego>();
    // Enough for start-up to load the save and to write it back, which the tests below see without
    // asking for a save.
    h->Frames(2);
    return h;
}

TEST(SaveFileSafetyTest, AValidSaveFollowedByStrayBytesIsLoadedAndTheBytesLogged) {
    const testing::TempFolder data("save-trailing");
    std::vector<uint8_t> bytes = testing::ReadReferenceSave("progress.dat");
    const std::vector<uint8_t> original = bytes;
    // Three bytes after the end of a complete save; the log line below has to give the same count.
    bytes.insert(bytes.end(), {0x00, 0x0B, 0x2A});
    testing::WriteFile(data / "datos.dat", bytes);
    const auto h = StartOn(data);

    const EstadoJuego* state = EstadoJuego::estadoJuego();
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->totalScore, 289000);
    EXPECT_EQ(state->levels.size(), 3u);
    EXPECT_TRUE(testing::FilesStartingWith(data.path(), "datos.dat.").empty()) << "nothing is put aside";
    EXPECT_TRUE(h->LogContains("is followed by 3 bytes that are not part of it"));
    // The test asks for no save: start-up itself has rewritten the file from what it loaded.
    EXPECT_EQ(testing::ReadFile(data / "datos.dat"), original) << "the next save leaves them out";
}

TEST(SaveFileSafetyTest, ASaveTheGameMayNotReadStaysInPlaceAndTheRunIsNotSaved) {
    const testing::TempFolder data("save-denied");
    const std::vector<uint8_t> original = testing::ReadReferenceSave("progress.dat");
    testing::WriteFile(data / "datos.dat", original);
    // The test keeps its own share of the layer, so it can still read the write count after
    // handing it to the app.
    auto files = std::make_shared<NoPermissionToRead>(data / "datos.dat");
    const auto h = StartOn(data, files);

    EstadoJuego* state = EstadoJuego::estadoJuego();
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->totalScore, 0) << "played from the defaults";
    EXPECT_TRUE(
        h->LogContains("the saved game cannot be read (cannot open " + (data / "datos.dat").string() +
                       ": Permission denied); it is left where it is, and saving is switched off for this run"));
    // Finishing a level saves by itself and Guardar saves on request, so both ways to the disk are
    // tried while saving is off.
    state->SuccessLevelAndGetPreviousHighScore(100, 5000);
    state->Guardar();
    // The count runs from before start-up, so this also shows that no default save was written
    // over the unread file.
    EXPECT_EQ(files->writes, 0);
    EXPECT_EQ(testing::ReadFile(data / "datos.dat"), original);
    EXPECT_TRUE(testing::FilesStartingWith(data.path(), "datos.dat.").empty());
}

TEST(SaveFileSafetyTest, SavingThroughASymbolicLinkReplacesItsTargetAndKeepsTheLink) {
    const testing::TempFolder data("save-link");
    const testing::TempFolder elsewhere("save-link-target");
    testing::WriteFile(elsewhere / "real.dat", testing::ReadReferenceSave("progress.dat"));
    // A relative link target counts from the folder of the link, not from the working directory,
    // so the path is worked out from the data folder.
    const fs::path relative = fs::relative(elsewhere / "real.dat", data.path());
    fs::create_symlink(relative, data / "datos.dat");
    const auto h = StartOn(data);

    EstadoJuego* state = EstadoJuego::estadoJuego();
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->totalScore, 289000);
    // No Guardar follows: the save that finishing the level makes is the one examined below.
    state->ChooseWorld(2);
    state->SuccessLevelAndGetPreviousHighScore(100, 11000);

    // A rename onto the link's own name would put a regular file in its place, so the save has to
    // be renamed onto the path the link leads to.
    EXPECT_TRUE(fs::is_symlink(data / "datos.dat"));
    EXPECT_EQ(fs::read_symlink(data / "datos.dat"), relative);
    const SaveResult<DatosAGuardar> target = LoadSaveFile(elsewhere / "real.dat");
    ASSERT_TRUE(target.ok()) << target.error();
    // The 289000 read from the file plus the 11000 of the level just finished.
    EXPECT_EQ(target.value().totalScore, 300000);
    // The temporary file takes the name of the file it replaces plus ".tmp"; neither the target's
    // folder nor the link's may keep one after the save.
    EXPECT_FALSE(fs::exists(elsewhere / "real.dat.tmp"));
    EXPECT_FALSE(fs::exists(data / "datos.dat.tmp"));
}

TEST(SaveFileSafetyTest, ALinkToNothingYetGetsItsTargetWritten) {
    const testing::TempFolder data("save-dangling");
    const testing::TempFolder elsewhere("save-dangling-target");
    fs::create_symlink(elsewhere / "real.dat", data / "datos.dat");
    const auto h = StartOn(data);

    EXPECT_TRUE(fs::is_symlink(data / "datos.dat"));
    // A link whose target is missing counts as no save yet, not as a damaged one: start-up writes
    // the defaults where the link points and puts nothing aside.
    EXPECT_EQ(testing::ReadFile(elsewhere / "real.dat"), testing::ReadReferenceSave("defaults.dat"));
    EXPECT_TRUE(testing::FilesStartingWith(data.path(), "datos.dat.").empty());
}

// Something other than a regular file at the save's name, directly or at the
// end of a link: made in `elsewhere`; false when this machine cannot make it.
struct NonRegularCase {
    const char* label;
    const char* kind;  // as the log names it
    // True: the thing is made in the other folder and datos.dat links to it. False: it stands at
    // datos.dat itself.
    bool throughLink;
    // Expects nothing at `at` yet; each of the makers below gives false when the name is taken.
    bool (*make)(const fs::path& at);
};

bool MakeFifo(const fs::path& at) { return ::mkfifo(at.c_str(), 0600) == 0; }
// A device node of the null device's numbers, in the test's own folder (it
// needs root; no real device is touched).
bool MakeDevice(const fs::path& at) { return ::mknod(at.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0; }
bool MakeFolder(const fs::path& at) { return fs::create_directory(at); }
bool MakeSocket(const fs::path& at) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string name = at.string();
    if (fd < 0 || name.size() >= sizeof address.sun_path) return false;
    // The address was zeroed and the length check keeps at least one byte free, so the copied name
    // ends in a zero.
    std::copy(name.begin(), name.end(), address.sun_path);
    // Binding creates the socket's name in the folder, and closing the descriptor does not remove
    // it, so the name is still there for the game to find.
    const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return bound;
}

// Looks at the name itself and does not follow a link, so a thing replaced by a link would show as
// changed. A missing file gives 0, which is no file type, so a removed one shows too.
mode_t TypeOf(const fs::path& file) {
    struct stat status {};
    return ::lstat(file.c_str(), &status) == 0 ? (status.st_mode & S_IFMT) : 0;
}

// For each kind, the game starts, plays, saves and resets, and afterwards the odd thing must still
// be there with the type it had, under its own name and with nothing new beside it.
TEST(SaveFileSafetyTest, OnlyARegularFileIsReadKeptAsideOrReplaced) {
    const NonRegularCase cases[] = {
        {"FIFO", "a FIFO", false, MakeFifo},          {"link to a FIFO", "a FIFO", true, MakeFifo},
        {"link to a device", "a device", true, MakeDevice}, {"link to a folder", "a folder", true, MakeFolder},
        {"link to a socket", "a socket", true, MakeSocket},
    };
    for (const NonRegularCase& c : cases) {
        SCOPED_TRACE(c.label);
        const testing::TempFolder data("save-odd");
        const testing::TempFolder elsewhere("save-odd-target");
        const fs::path odd = c.throughLink ? elsewhere / "odd" : data / "datos.dat";
        if (!c.make(odd)) {
            ADD_FAILURE() << "cannot make " << c.label << " here: " << std::strerror(errno);
            // One kind that cannot be made fails the test but does not keep the others from being
            // tried.
            continue;
        }
        if (c.throughLink) fs::create_symlink(odd, data / "datos.dat");
        // Taken before the game starts, to compare with after the run.
        const mode_t type = TypeOf(odd);
        const auto h = StartOn(data);  // a FIFO opened for reading would wait here for ever

        EstadoJuego* state = EstadoJuego::estadoJuego();
        ASSERT_NE(state, nullptr);
        EXPECT_EQ(state->totalScore, 0);
        EXPECT_TRUE(h->LogContains("the saved game cannot be read (" + (data / "datos.dat").string() + " is " +
                                   c.kind + ", not a regular file); it is left where it is, and saving is switched off"));
        // Three calls that change the state, each of which must leave the disk alone while saving
        // is off.
        state->SuccessLevelAndGetPreviousHighScore(100, 5000);
        state->Guardar();
        state->Reset();
        EXPECT_EQ(TypeOf(odd), type) << "left as it was";
        if (c.throughLink) {
            EXPECT_TRUE(fs::is_symlink(data / "datos.dat"));
        }
        EXPECT_TRUE(testing::FilesStartingWith(data.path(), "datos.dat.").empty());
        // The prefix matches the odd thing itself, so 1 means that it is alone; a copy or
        // temporary file named after it would make 2.
        EXPECT_EQ(testing::FilesStartingWith(odd.parent_path(), odd.filename().string()).size(), 1u)
            << "nothing renamed or put beside it";
    }
}

TEST(SaveFileSafetyTest, ALinkOrFifoAtTheTemporaryNameIsNotWrittenThrough) {
    for (const bool fifo : {false, true}) {
        SCOPED_TRACE(fifo ? "a FIFO" : "a link");
        const testing::TempFolder data("save-tmp-odd");
        const testing::TempFolder elsewhere("save-tmp-odd-target");
        const std::string notes = "not the game's\n";
        testing::WriteFile(elsewhere / "notes.txt", notes);
        // Opening a FIFO to write normally waits for a reader, and there is none here, so a store
        // that opened it that way would hang instead of failing.
        if (fifo) {
            ASSERT_EQ(::mkfifo((data / "datos.dat.tmp").c_str(), 0600), 0);
        } else {
            fs::create_symlink(elsewhere / "notes.txt", data / "datos.dat.tmp");
        }
        // The store writes to datos.dat.tmp before it renames, so the thing waiting at that name
        // is the first it meets.
        const SaveStatus stored = StoreSaveFile(data / "datos.dat", DatosAGuardar{});
        EXPECT_FALSE(stored.ok());
        EXPECT_EQ(testing::ReadFile(elsewhere / "notes.txt"), std::vector<uint8_t>(notes.begin(), notes.end()));
        // The check follows links, so it would also catch the planted link having been renamed to
        // datos.dat, as that would lead to notes.txt.
        EXPECT_FALSE(fs::exists(data / "datos.dat"));
    }
}

TEST(SaveFileSafetyTest, ADamagedFileALinkLeadsToIsCopiedAsideNotMoved) {
    const testing::TempFolder data("save-link-damaged");
    const testing::TempFolder elsewhere("save-link-damaged-target");
    const std::string notes = "shopping: eggs, flour\n";
    testing::WriteFile(elsewhere / "notes.txt", notes);
    fs::create_symlink(elsewhere / "notes.txt", data / "datos.dat");
    const auto h = StartOn(data);

    // The copy lies beside the link, in the data folder, and is named after the link, not after
    // the file it leads to.
    const auto aside = testing::FilesStartingWith(data.path(), "datos.dat.damaged-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(testing::ReadFile(aside[0]), std::vector<uint8_t>(notes.begin(), notes.end()));
    EXPECT_TRUE(h->LogContains("the unreadable file is kept as " + aside[0].string()));
    // The dot at the end of the prefix leaves out notes.txt itself and finds only names derived
    // from it.
    EXPECT_EQ(testing::FilesStartingWith(elsewhere.path(), "notes.txt.").size(), 0u) << "the target is not renamed";
    EXPECT_TRUE(fs::is_symlink(data / "datos.dat"));
    // The target now holds a fresh save, so the copy put aside is the one place where the old text
    // is left. That is why copying has to come before saving.
    EXPECT_TRUE(LoadSaveFile(elsewhere / "notes.txt").ok()) << "the save goes where the link leads";
}

TEST(SaveFileSafetyTest, LinksAreFollowedToTheLastOneAndALoopIsRefused) {
    const testing::TempFolder data("save-chain");
    fs::create_directories(data / "a");
    fs::create_symlink("a/second", data / "first");
    // Each link counts from its own folder: "a/second" is found from the data folder, then
    // "../real.dat" from a, which leads back to real.dat in the data folder.
    fs::create_symlink("../real.dat", data / "a" / "second");
    const std::optional<fs::path> resolved = engine::ResolveLinks(engine::DiskFiles(), data / "first");
    ASSERT_TRUE(resolved.has_value());
    // real.dat does not exist, and the resolved path may still contain "a/..". The weak form
    // accepts a missing file and tidies both sides before they are compared.
    EXPECT_EQ(fs::weakly_canonical(*resolved), fs::weakly_canonical(data / "real.dat"));

    // Two links that point at each other never reach a file, so it is the limit of 40 that ends
    // the search.
    fs::create_symlink("loop-b", data / "loop-a");
    fs::create_symlink("loop-a", data / "loop-b");
    std::string error;
    EXPECT_FALSE(engine::ResolveLinks(engine::DiskFiles(), data / "loop-a", &error).has_value());
    EXPECT_NE(error.find("more than 40 links"), std::string::npos) << error;
    // Storing meets the same loop and reports failure instead of replacing one of the links.
    const SaveStatus stored = StoreSaveFile(data / "loop-a", DatosAGuardar{});
    EXPECT_FALSE(stored.ok());
}

}  // namespace
}  // namespace zb
