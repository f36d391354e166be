#include "engine/graphics/Image.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <unistd.h>
#include <climits>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace engine {
namespace {

// A pixel whose channels tell where it sits, so a misplaced read shows.
Color32 Marker(int x, int y) {
    // Channels are 8 bits wide, so coordinates must stay small: alpha wraps once x + y passes 55.
    // The largest image painted here is 16 by 16, whose last pixel gives 25, 115, 7, 230.
    return {static_cast<std::uint8_t>(10 + x), static_cast<std::uint8_t>(100 + y), 7,
            static_cast<std::uint8_t>(200 + x + y)};
}

Image MarkedImage(int width, int height) {
    Image image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.SetPixel(x, y, Marker(x, y));
    // Painting marks the pixels as changed. Taking the rectangle here lets a test start with
    // nothing dirty, so a later take reports just the test's own writes.
    image.TakeDirtyRect();
    return image;
}

// A scratch folder under the system temp folder, removed at the end.
class TempDir {
public:
    // Needs a running test, since current_test_info() is null outside one. The process id and test
    // name keep parallel runs and different tests out of each other's folders.
    TempDir() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        path_ = std::filesystem::temp_directory_path() /
                ("zb_image_test_" + std::to_string(::getpid()) + "_" + info->name());
        // A process id can come round again, so leftovers of an earlier run are cleared before the
        // folder is made.
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        // The overload taking an error code reports a failed removal through it instead of
        // throwing, which in a destructor would end the program.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

// x and y are the coordinates asked for; the expected pair is the pixel of a 5 by 4 image they
// must land on.
struct ClampCase {
    int x;
    int y;
    int expectedX;
    int expectedY;
};

class ImageClampTest : public ::testing::TestWithParam<ClampCase> {};

TEST_P(ImageClampTest, OutOfRangeAccessLandsOnNearestEdgePixel) {
    const ClampCase c = GetParam();
    Image image = MarkedImage(5, 4);

    EXPECT_EQ(image.GetPixel(c.x, c.y), Marker(c.expectedX, c.expectedY));

    // Cannot be mistaken for a marker, whose third channel is 7, so a stray write shows up in the
    // scan below.
    const Color32 written{1, 2, 3, 4};
    image.SetPixel(c.x, c.y, written);
    // Scans the whole image, not just the target, to catch a write that lands elsewhere or touches
    // a second pixel.
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 5; ++x) {
            const bool target = x == c.expectedX && y == c.expectedY;
            EXPECT_EQ(image.GetPixel(x, y), target ? written : Marker(x, y)) << "pixel " << x << "," << y;
        }
    }
    // The dirty rectangle must hold the clamped position, not the one asked for: writing at (7,
    // -3) reports (4, 0) with size 1 by 1.
    EXPECT_EQ(image.TakeDirtyRect(), (PixelRect{c.expectedX, c.expectedY, 1, 1}));
}

// Each axis is clamped on its own, to 0..4 for x and 0..3 for y, so (2, 10) becomes (2, 3). The
// INT_MIN and INT_MAX cases catch arithmetic on the raw coordinate that would overflow before
// clamping.
INSTANTIATE_TEST_SUITE_P(Coordinates, ImageClampTest,
                         ::testing::Values(ClampCase{2, 1, 2, 1}, ClampCase{-1, -1, 0, 0}, ClampCase{5, 0, 4, 0},
                                           ClampCase{2, 10, 2, 3}, ClampCase{-100, 2, 0, 2}, ClampCase{7, -3, 4, 0},
                                           ClampCase{INT_MIN, INT_MAX, 0, 3}, ClampCase{INT_MAX, INT_MIN, 4, 0}));

TEST(ImageTest, EmptyImageIsSafeToUse) {
    std::vector<Image> images;
    images.emplace_back();
    images.emplace_back(0, 5);
    // One bad dimension empties both: the height must read 0 although 4 was asked for.
    images.emplace_back(-3, 4);
    Image source(6, 6, {1, 2, 3, 4});
    // The first move is by construction, the second below by assignment; both must leave their
    // source as empty as a default image.
    Image moved(std::move(source));
    images.push_back(std::move(source));  // NOLINT(bugprone-use-after-move): a moved-from image is empty
    Image assignedFrom(2, 2, {5, 5, 5, 5});
    moved = std::move(assignedFrom);
    images.push_back(std::move(assignedFrom));  // NOLINT(bugprone-use-after-move)
    EXPECT_EQ(moved.Width(), 2);
    // (9, 9) clamps to (1, 1) of the 2 by 2 image, which shows that size and pixels arrived
    // together and replaced the 6 by 6 ones.
    EXPECT_EQ(moved.GetPixel(9, 9), (Color32{5, 5, 5, 5}));
    for (Image& image : images) {
        EXPECT_TRUE(image.Empty());
        EXPECT_EQ(image.Width(), 0);
        EXPECT_EQ(image.Height(), 0);
        EXPECT_EQ(image.GetPixel(0, 0), Color32{});
        // With no edge pixel to clamp to, the write must be dropped and leave no dirty area
        // behind.
        image.SetPixel(3, -2, {9, 9, 9, 9});
        EXPECT_TRUE(image.GetPixels().empty());
        EXPECT_TRUE(image.TakeDirtyRect().Empty());
        EXPECT_EQ(image.Region({0, 0, 4, 4}).data, nullptr);
        EXPECT_TRUE(image.Copy().Empty());
    }
}

TEST(ImageTest, DirtyRectIsBoundingBoxOfChangesSinceLastTake) {
    Image image(64, 32, {0, 0, 0, 255});
    EXPECT_EQ(image.TakeDirtyRect(), (PixelRect{0, 0, 64, 32})) << "a new image needs a full upload";
    EXPECT_TRUE(image.TakeDirtyRect().Empty());

    // The three writes span x 20 to 23 and y 7 to 12. Both ends count, so the box is 23 - 20 + 1 =
    // 4 wide and 12 - 7 + 1 = 6 high.
    image.SetPixel(20, 10, {});
    image.SetPixel(23, 7, {});
    image.SetPixel(21, 12, {});
    // DirtyRect only looks; the take on the next line must still find the same box.
    EXPECT_EQ(image.DirtyRect(), (PixelRect{20, 7, 4, 6}));
    EXPECT_EQ(image.TakeDirtyRect(), (PixelRect{20, 7, 4, 6}));

    // Writing a value a pixel already has changes nothing.
    image.SetPixel(20, 10, {});
    image.SetPixel(0, 0, {0, 0, 0, 255});
    EXPECT_TRUE(image.TakeDirtyRect().Empty());

    // The last pixel alone: the box starts afresh after a take and does not grow from the earlier
    // one.
    image.SetPixel(63, 31, {1, 1, 1, 1});
    EXPECT_EQ(image.TakeDirtyRect(), (PixelRect{63, 31, 1, 1}));
}

TEST(ImageTest, SetPixelsChecksSizeAndReplacesEverything) {
    Image image = MarkedImage(3, 2);
    // One short of the 3 * 2 = 6 needed. A refused call must leave both the pixels and the dirty
    // rectangle as they were.
    const std::vector<Color32> tooShort(5, Color32{1, 1, 1, 1});
    EXPECT_FALSE(image.SetPixels(tooShort));
    EXPECT_EQ(image.GetPixel(2, 1), Marker(2, 1));
    EXPECT_TRUE(image.TakeDirtyRect().Empty());

    std::vector<Color32> replacement(6);
    for (std::size_t i = 0; i < replacement.size(); ++i) replacement[i] = {static_cast<std::uint8_t>(i), 0, 0, 255};
    EXPECT_TRUE(image.SetPixels(replacement));
    // Bottom row first: index 4 is column 1 of row 1.
    EXPECT_EQ(image.GetPixel(1, 1), replacement[4]);
    EXPECT_EQ(image.TakeDirtyRect(), (PixelRect{0, 0, 3, 2}));
    ASSERT_EQ(image.GetPixels().size(), 6u);
    EXPECT_EQ(image.GetPixels()[3], replacement[3]);
}

TEST(ImageTest, RegionGivesPointerAndPitchOfClippedRectangle) {
    const Image image = MarkedImage(10, 6);

    const PixelRegion inside = image.Region({2, 1, 3, 4});
    ASSERT_NE(inside.data, nullptr);
    // The pitch is that of the full image row, 10 pixels of 4 bytes, not of the 3 pixels asked
    // for. Stepping by it leads to the same column one row up.
    EXPECT_EQ(inside.pitchBytes, 10 * 4);
    EXPECT_EQ(inside.rect, (PixelRect{2, 1, 3, 4}));
    // The pitch counts bytes, so rows are stepped on a byte pointer and only then columns on a
    // pixel pointer.
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(inside.data);
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 3; ++column) {
            const auto* pixel = reinterpret_cast<const Color32*>(bytes + row * inside.pitchBytes) + column;
            EXPECT_EQ(*pixel, Marker(2 + column, 1 + row));
        }
    }

    // x runs from -4 to 2 and is cut to 0..2; y runs from 4 to 104 and is cut to 4..6. That leaves
    // a 2 by 2 rectangle.
    const PixelRegion clipped = image.Region({-4, 4, 6, 100});
    EXPECT_EQ(clipped.rect, (PixelRect{0, 4, 2, 2}));
    EXPECT_EQ(*clipped.data, Marker(0, 4));

    // Nothing is left in these three: column 10 is one past the last, a width of 0 covers nothing,
    // and in the third x + width exceeds the int range, so clipping must not add them as plain
    // ints.
    EXPECT_EQ(image.Region({10, 0, 5, 5}).data, nullptr);
    EXPECT_EQ(image.Region({3, 3, 0, 2}).data, nullptr);
    EXPECT_EQ(image.Region({INT_MAX - 1, 0, INT_MAX, 2}).data, nullptr);
}

TEST(ImageTest, AnEditedRectangleIsClippedAndCountsAsChangedOnce) {
    Image image = MarkedImage(10, 6);
    image.TakeDirtyRect();
    const std::uint64_t revision = image.Revision();

    const Image::PixelEdit edit = image.EditRect({-2, 3, 5, 10});
    ASSERT_NE(edit.data, nullptr);
    EXPECT_EQ(edit.rect, (PixelRect{0, 3, 3, 3}));
    EXPECT_EQ(edit.pitch, 10);
    EXPECT_EQ(edit.data[0], Marker(0, 3));
    edit.data[2 * edit.pitch + 2] = Color32{1, 2, 3, 4};
    EXPECT_EQ(image.GetPixel(2, 5), (Color32{1, 2, 3, 4}));
    EXPECT_EQ(image.TakeDirtyRect(), (PixelRect{0, 3, 3, 3}));
    EXPECT_NE(image.Revision(), revision);

    EXPECT_EQ(image.EditRect({10, 0, 4, 4}).data, nullptr);
    EXPECT_TRUE(image.TakeDirtyRect().Empty());
}

TEST(ImageTest, CopyIsIndependentAndKeepsSettings) {
    Image original = MarkedImage(4, 3);
    original.SetFormat(PixelFormat::Other);
    original.SetEdges(EdgeMode::Repeat);

    Image copy = original.Copy();
    EXPECT_EQ(copy.Format(), PixelFormat::Other);
    EXPECT_EQ(copy.Edges(), EdgeMode::Repeat);
    // A copy counts as wholly changed, like a new image, even though the original had nothing
    // dirty.
    EXPECT_EQ(copy.TakeDirtyRect(), (PixelRect{0, 0, 4, 3}));

    copy.SetPixel(1, 1, {});
    EXPECT_EQ(original.GetPixel(1, 1), Marker(1, 1));
    EXPECT_TRUE(original.TakeDirtyRect().Empty());
    EXPECT_EQ(copy.GetPixel(2, 2), Marker(2, 2));
}

TEST(ImageTest, NewImageIsClampedRgba32) {
    const Image image(2, 2);
    EXPECT_EQ(image.Format(), PixelFormat::RGBA32);
    EXPECT_EQ(image.Edges(), EdgeMode::Clamp);
}

TEST(ImagePngTest, RoundTripKeepsPixelsAndOrientation) {
    const TempDir dir;
    const std::filesystem::path file = dir.Path() / "marked.png";
    const Image image = MarkedImage(3, 2);
    std::string error;
    ASSERT_TRUE(image.SavePng(file, &error)) << error;

    // In the file the top row comes first: its first pixel is our (0, 1).
    {
        // SDL_image reads the file independently of LoadPng. Without this, a save and a load that
        // both flipped the rows wrongly would cancel out and pass.
        const std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> raw(IMG_Load(file.string().c_str()),
                                                                       SDL_FreeSurface);
        ASSERT_NE(raw, nullptr) << SDL_GetError();
        // RGBA32 puts the bytes in r, g, b, a order on any machine, so a pixel can be read as a
        // Color32.
        const std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> rgba(
            SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
        ASSERT_NE(rgba, nullptr) << SDL_GetError();
        const auto* first = static_cast<const Color32*>(rgba->pixels);
        EXPECT_EQ(*first, Marker(0, 1));
    }

    const std::optional<Image> loaded = Image::LoadPng(file, &error);
    ASSERT_TRUE(loaded.has_value()) << error;
    EXPECT_EQ(loaded->Width(), 3);
    EXPECT_EQ(loaded->Height(), 2);
    EXPECT_EQ(loaded->Format(), PixelFormat::RGBA32);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(loaded->GetPixel(x, y), Marker(x, y)) << "pixel " << x << "," << y;
}

TEST(ImagePngTest, MissingOrBrokenFileGivesErrorNotImage) {
    const TempDir dir;
    const std::filesystem::path garbage = dir.Path() / "garbage.png";
    // The temporary stream closes at the end of the statement, so the bytes are on file before
    // anything reads them.
    std::ofstream(garbage, std::ios::binary) << "this is not a picture at all";

    // A valid PNG cut off after its header.
    const std::filesystem::path truncated = dir.Path() / "truncated.png";
    {
        const Image image = MarkedImage(16, 16);
        const std::filesystem::path whole = dir.Path() / "whole.png";
        ASSERT_TRUE(image.SavePng(whole));
        std::ifstream in(whole, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Makes sure the cut really drops something. The PNG signature and header chunk take 33
        // bytes, so 40 keeps them whole and breaks off in the next chunk.
        ASSERT_GT(bytes.size(), 40u);
        std::ofstream(truncated, std::ios::binary) << bytes.substr(0, 40);
    }

    for (const std::filesystem::path& path : {dir.Path() / "missing.png", garbage, truncated}) {
        std::string error;
        const std::optional<Image> image = Image::LoadPng(path, &error);
        EXPECT_FALSE(image.has_value()) << path;
        EXPECT_NE(error.find(path.string()), std::string::npos) << "error should name the file: " << error;
    }
    EXPECT_FALSE(Image::LoadPng(garbage).has_value()) << "no error sink needed";
}

TEST(ImagePngTest, OpenedPictureKnowsItsSizeAndDecodesOnFirstRead) {
    const TempDir dir;
    const std::filesystem::path file = dir.Path() / "marked.png";
    ASSERT_TRUE(MarkedImage(3, 2).SavePng(file));
    std::string error;
    std::optional<Image> opened = Image::OpenPicture(file, &error);
    ASSERT_TRUE(opened.has_value()) << error;
    EXPECT_EQ(opened->Width(), 3);
    EXPECT_EQ(opened->Height(), 2);
    EXPECT_TRUE(opened->PixelsPending());

    // A move keeps the pending file; the first read decodes it.
    const Image moved = std::move(*opened);
    EXPECT_TRUE(moved.PixelsPending());
    EXPECT_EQ(moved.GetPixel(2, 1), Marker(2, 1));
    EXPECT_FALSE(moved.PixelsPending());
    const PixelRegion region = moved.Region({0, 0, 3, 2});
    ASSERT_NE(region.data, nullptr);
    EXPECT_EQ(region.data[0], Marker(0, 0));
}

TEST(ImagePngTest, OpenedPictureThatBreaksBeforeItsFirstReadStaysTransparent) {
    const TempDir dir;
    const std::filesystem::path file = dir.Path() / "marked.png";
    ASSERT_TRUE(MarkedImage(4, 4).SavePng(file));
    std::optional<Image> opened = Image::OpenPicture(file);
    ASSERT_TRUE(opened.has_value());
    // Replaced by a picture of another size, then by one cut short.
    ASSERT_TRUE(MarkedImage(5, 5).SavePng(file));
    // Opened while the file holds 5 by 5 and left unread, so its first read below meets a 4 by 4
    // file.
    std::optional<Image> resized = Image::OpenPicture(file);
    ASSERT_TRUE(resized.has_value());
    ASSERT_TRUE(MarkedImage(4, 4).SavePng(file));
    EXPECT_EQ(resized->GetPixel(1, 1), Color32{}) << "a picture that changed its size is not taken";
    // The file is 4 by 4 again, matching what the first image was opened with, so the size check
    // cannot be what stops it; the missing pixel data is.
    std::filesystem::resize_file(file, 40);
    EXPECT_EQ(opened->GetPixel(1, 1), Color32{});
    // A failed decode keeps the promised size: 4 * 4 transparent pixels rather than an empty
    // image.
    EXPECT_EQ(opened->GetPixels().size(), 16u);

    // Refused at once: what LoadPng refuses.
    std::string error;
    EXPECT_FALSE(Image::OpenPicture(dir.Path() / "missing.png", &error).has_value());
    EXPECT_NE(error.find("missing.png"), std::string::npos) << error;
    std::ofstream(dir.Path() / "garbage.png", std::ios::binary) << "this is not a picture at all";
    EXPECT_FALSE(Image::OpenPicture(dir.Path() / "garbage.png").has_value());
}

TEST(ImagePngTest, SaveFailuresAreReported) {
    const TempDir dir;
    std::string error;
    EXPECT_FALSE(MarkedImage(2, 2).SavePng(dir.Path() / "no_such_folder" / "x.png", &error));
    EXPECT_FALSE(error.empty());

    // Cleared so that the second check cannot pass on the message left by the first failure.
    error.clear();
    EXPECT_FALSE(Image().SavePng(dir.Path() / "empty.png", &error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace engine
