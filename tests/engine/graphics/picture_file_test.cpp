// Bounded picture decoding: the size in a picture's header is read first and
// a picture beyond the limits is refused before it is decoded.

#include "engine/graphics/PictureFile.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;

// Checks that a picture's size is read from its header and held against limits before its pixels
// are decoded. The helpers write real PNG and JPEG files into a temporary directory and read them
// back as bytes, or build a PNG header by hand that claims any size. The tests then go from the
// header reader to the limit check, to decoding from memory and at last to loading from files.
// Refusals are checked by their error text as well as by the empty result, which shows which check
// refused the picture. TempDir owns its directory and deletes it at the end of each test.
class TempDir {
public:
    TempDir() {
        // The process id and the test name keep tests that run at the same time out of each
        // other's files.
        path_ = fs::temp_directory_path() / ("zb_picture_test_" + std::to_string(::getpid()) + "_" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier run with the same process id may have left behind.
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TempDir() {
        // With an error code remove_all reports a failure instead of throwing, which a destructor
        // must not do.
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    fs::path operator/(const std::string& name) const { return path_ / name; }

private:
    fs::path path_;
};

// A file that cannot be opened gives an empty vector, not an error.
std::vector<std::uint8_t> ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
    // The stream is a temporary, so the file is flushed and closed at the end of this statement
    // and can be read straight afterwards.
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Overwrites four existing bytes, highest first, so at + 4 must not exceed the size. 16384 is
// 0x4000 and becomes 00 00 40 00.
void PutBigEndian32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
}

// The PNG signature and an image header chunk declaring `width` x `height`,
// followed by bytes that are no image data at all.
std::vector<std::uint8_t> PngHeaderClaiming(std::uint32_t width, std::uint32_t height) {
    std::vector<std::uint8_t> bytes = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    // The signature takes 8 bytes and the header chunk 25: length 4, type 4, data 13 and checksum
    // 4. That makes 33, with 64 bytes of filler after it. Header fields other than the size also
    // keep the filler value.
    bytes.resize(33 + 64, 0xAB);
    // The chunk's data starts after 8 + 4 + 4 = 16 bytes, with the width first and the height at
    // 20.
    PutBigEndian32(bytes, 16, width);
    PutBigEndian32(bytes, 20, height);
    return bytes;
}

// A real PNG of `width` x `height` opaque pixels.
std::vector<std::uint8_t> RealPng(const TempDir& dir, int width, int height) {
    // The size is part of the name, so pictures of different sizes in one directory do not
    // overwrite each other.
    const fs::path file = dir / ("real-" + std::to_string(width) + "x" + std::to_string(height) + ".png");
    // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function that
    // returns void.
    EXPECT_TRUE(Image(width, height, {10, 20, 30, 255}).SavePng(file));
    return ReadBytes(file);
}

// A real JPEG written by the picture library.
std::vector<std::uint8_t> RealJpeg(const TempDir& dir, int width, int height) {
    const fs::path file = dir / "real.jpg";
    const std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> surface(
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32), SDL_FreeSurface);
    EXPECT_NE(surface, nullptr);
    SDL_FillRect(surface.get(), nullptr, SDL_MapRGBA(surface->format, 200, 100, 50, 255));
    EXPECT_EQ(IMG_SaveJPG(surface.get(), file.string().c_str(), 90), 0) << SDL_GetError();
    return ReadBytes(file);
}

TEST(PictureHeaderTest, SizesAreReadFromPngAndJpegHeadersAndBadHeadersAreRefused) {
    const TempDir dir;
    // Sides as unlike as 37 and 5 would show up a swap of width and height.
    const std::optional<PictureHeader> png = ReadPictureHeader(RealPng(dir, 37, 5));
    ASSERT_TRUE(png.has_value());
    EXPECT_EQ(png->format, PictureFormat::Png);
    EXPECT_EQ(png->width, 37);
    EXPECT_EQ(png->height, 5);

    const std::optional<PictureHeader> jpeg = ReadPictureHeader(RealJpeg(dir, 21, 13));
    ASSERT_TRUE(jpeg.has_value());
    EXPECT_EQ(jpeg->format, PictureFormat::Jpeg);
    EXPECT_EQ(jpeg->width, 21);
    EXPECT_EQ(jpeg->height, 13);

    std::vector<std::uint8_t> shortPng = PngHeaderClaiming(4, 4);
    // Twenty bytes keep the width but end just where the height would begin.
    shortPng.resize(20);
    std::vector<std::uint8_t> noImageHeader = PngHeaderClaiming(4, 4);
    // Byte 12 is the first letter of the chunk type, so the chunk is no longer an IHDR.
    noImageHeader[12] = 'X';
    // A start marker, one application segment of length 4, then the start of scan with no frame
    // header before it to give the size.
    const std::vector<std::uint8_t> jpegWithoutFrame = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x04, 0x00, 0x00, 0xFF, 0xDA};
    // A segment's length counts its own two bytes, so zero is impossible, and a reader that
    // stepped on by it would make no progress.
    const std::vector<std::uint8_t> jpegLoopingLength = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x00};
    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
    } refused[] = {
        {"nothing", {}},
        {"text", {'G', 'I', 'F', '8', '9', 'a'}},
        {"a cut PNG header", shortPng},
        {"a PNG without its image header", noImageHeader},
        {"a PNG of no width", PngHeaderClaiming(0, 10)},
        {"a PNG wider than any int", PngHeaderClaiming(0x80000000u, 1)},
        {"a JPEG whose data starts before its frame", jpegWithoutFrame},
        {"a JPEG segment of length zero", jpegLoopingLength},
        {"a JPEG cut after its start", {0xFF, 0xD8}},
    };
    for (const auto& c : refused) {
        // A fresh string for each case, so a message from the case before cannot satisfy the
        // check.
        std::string error;
        EXPECT_FALSE(ReadPictureHeader(c.bytes, &error).has_value()) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

TEST(PictureLimitsTest, SidesAndTheMemoryBudgetBoundEveryPicture) {
    // The budget is 10000 bytes at 4 bytes a pixel. 100 x 25 uses exactly that and fits; 50 x 51
    // needs 10200 and does not, though both sides are in range.
    const PictureLimits limits{.maxSide = 100, .maxPixelBytes = 50 * 50 * 4};
    const struct {
        int width, height;
        bool fits;
    } cases[] = {{1, 1, true},    {100, 25, true}, {101, 1, false}, {1, 101, false},        {50, 50, true},
                 {50, 51, false}, {0, 10, false},  {10, -1, false}, {100000, 100000, false}};
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(PictureFits(c.width, c.height, limits, &error), c.fits) << c.width << " x " << c.height;
        // The error text is filled in exactly when the picture is refused.
        EXPECT_EQ(error.empty(), c.fits) << error;
    }

    // The game's limits: the renderer's texture side and a 32 MiB budget.
    const PictureLimits defaults;
    // 4096 * 2048 * 4 is 33554432 bytes, exactly 32 MiB, so the budget itself is still allowed.
    EXPECT_TRUE(PictureFits(4096, 2048, defaults));
    EXPECT_FALSE(PictureFits(4097, 1, defaults));
    // Both sides are within 4096, but 2897 * 2897 * 4 is 33570436 bytes, just over the budget.
    EXPECT_FALSE(PictureFits(2897, 2897, defaults));
    EXPECT_FALSE(PictureFits(16384, 16384, defaults));

    PictureLimits fitted;
    fitted.FitTextureSize(0, 0);  // a renderer without a limit changes nothing
    EXPECT_EQ(fitted.maxSide, PictureLimits::kDefaultMaxSide);
    // One limit serves both sides, so the smaller of the two texture sides counts.
    fitted.FitTextureSize(2048, 8192);
    EXPECT_EQ(fitted.maxSide, 2048);
    fitted.FitTextureSize(16384, 16384);
    EXPECT_EQ(fitted.maxSide, 2048) << "never raised again";
}

TEST(PictureDecodeTest, PicturesWithinTheLimitsDecodeAndLargerOnesAreRefusedUndecoded) {
    const TempDir dir;
    const PictureLimits limits{.maxSide = 64, .maxPixelBytes = 64 * 64 * 4};

    std::string error;
    const std::optional<Image> atLimit = DecodePicture(RealPng(dir, 64, 2), "at-limit.png", limits, &error);
    ASSERT_TRUE(atLimit.has_value()) << error;
    EXPECT_EQ(atLimit->Width(), 64);
    // The far corner from (0, 0): the last column and the last row.
    EXPECT_EQ(atLimit->GetPixel(63, 1), (Color32{10, 20, 30, 255}));

    const std::optional<Image> jpeg = DecodePicture(RealJpeg(dir, 8, 6), "photo.jpg", limits, &error);
    ASSERT_TRUE(jpeg.has_value()) << error;
    EXPECT_EQ(jpeg->Height(), 6);
    // JPEG stores no alpha, so the decoded picture must come out opaque. The colours are not
    // compared, as the compression is lossy.
    EXPECT_EQ(jpeg->GetPixel(0, 0).a, 255);

    EXPECT_FALSE(DecodePicture(RealPng(dir, 65, 2), "too-wide.png", limits, &error).has_value());
    EXPECT_NE(error.find("picture 'too-wide.png' is refused: it is 65 x 2 pixels"), std::string::npos) << error;

    // A header that claims a huge picture over bytes that are no picture:
    // refused on the header alone, so the decoder never sees it.
    EXPECT_FALSE(DecodePicture(PngHeaderClaiming(16384, 16384), "huge.png", PictureLimits{}, &error).has_value());
    EXPECT_NE(error.find("is refused: it is 16384 x 16384 pixels"), std::string::npos) << error;

    // A chunk whose length runs past the end (found by fuzzing): the picture
    // library would read on past the end for ever; it is refused unread.
    std::vector<std::uint8_t> overrun = RealPng(dir, 12, 7);
    // The length field says 0x4004, or 16388 bytes, while only a few follow. Inserted at 33, the
    // chunk comes right after the image header, which stays intact.
    const std::vector<std::uint8_t> longChunk = {0x00, 0x00, 0x40, 0x04, 'g', 'A', 'M', 'A', 0x00, 0x00, 0xB1, 0x8F};
    overrun.insert(overrun.begin() + 33, longChunk.begin(), longChunk.end());
    EXPECT_FALSE(DecodePicture(overrun, "overrun.png", limits, &error).has_value());
    EXPECT_NE(error.find("its PNG chunks run past the end of the data"), std::string::npos) << error;
    std::vector<std::uint8_t> noEnd = RealPng(dir, 12, 7);
    // The end chunk has no data: 4 bytes of length, 4 of type and 4 of checksum make 12.
    noEnd.resize(noEnd.size() - 12);  // without its end chunk
    EXPECT_FALSE(DecodePicture(noEnd, "no-end.png", limits, &error).has_value());

    // Damaged data after a sound header is the decoder's to refuse.
    std::vector<std::uint8_t> damaged = RealPng(dir, 16, 16);
    // Starts past the 33 bytes of signature and image header, so the size still reads as 16 x 16
    // and passes the limits.
    for (std::size_t i = 40; i < damaged.size(); ++i) damaged[i] ^= 0x5A;
    EXPECT_FALSE(DecodePicture(damaged, "damaged.png", limits, &error).has_value());
    EXPECT_NE(error.find("cannot decode picture 'damaged.png'"), std::string::npos) << error;
}

TEST(PictureDecodeTest, FilesAreCheckedByTheirHeaderAndLoadedWithinTheLimits) {
    const TempDir dir;
    const PictureLimits limits{.maxSide = 64, .maxPixelBytes = 64 * 64 * 4, .maxFileBytes = 4096};
    WriteBytes(dir / "small.png", RealPng(dir, 10, 10));
    WriteBytes(dir / "huge.png", PngHeaderClaiming(16384, 16384));
    WriteBytes(dir / "photo.jpg", RealJpeg(dir, 30, 20));
    std::vector<std::uint8_t> padded = RealPng(dir, 4, 4);
    // The 4 x 4 picture is well within the pixel limits; only the 5000 bytes of the file exceed
    // maxFileBytes.
    padded.resize(5000, 0);  // a small picture in an oversized file
    WriteBytes(dir / "padded.png", padded);

    std::string error;
    const std::optional<PictureHeader> header = CheckPictureFile(dir / "photo.jpg", limits, &error);
    ASSERT_TRUE(header.has_value()) << error;
    EXPECT_EQ(header->width, 30);
    ASSERT_TRUE(LoadPicture(dir / "small.png", limits, &error).has_value()) << error;

    // Three different reasons for refusal: the claimed size, no file at all, and a file that is
    // too long.
    for (const char* name : {"huge.png", "missing.png", "padded.png"}) {
        error.clear();
        EXPECT_FALSE(LoadPicture(dir / name, limits, &error).has_value()) << name;
        EXPECT_NE(error.find((dir / name).string()), std::string::npos) << "the file is named: " << error;
    }
    EXPECT_FALSE(CheckPictureFile(dir / "huge.png", limits, &error).has_value());
    EXPECT_NE(error.find("16384 x 16384"), std::string::npos) << error;

    // Image::LoadPng is held to the game's limits.
    WriteBytes(dir / "wide.png", RealPng(dir, PictureLimits::kDefaultMaxSide + 1, 1));
    // LoadPng takes no limits from its caller. At one pixel high the picture needs only about 16
    // KB, so it is the side limit that refuses it.
    EXPECT_FALSE(Image::LoadPng(dir / "wide.png", &error).has_value());
    EXPECT_NE(error.find("4097 x 1 pixels"), std::string::npos) << error;
}

}  // namespace
}  // namespace engine
