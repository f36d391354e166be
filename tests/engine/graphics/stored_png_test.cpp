// The PNG encoder whose bytes depend only on the pixels: what it writes is
// read back pixel for pixel, also past one stored block.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/graphics/Image.h"
#include "engine/graphics/StoredPng.h"
#include "tests/state/StateTestFolders.h"

namespace engine {
namespace {

TEST(StoredPng, ReadsBackPixelForPixel) {
    zb::testing::TempFolder folder("stored-png");
    for (const auto& [w, h] : {std::pair{3, 2}, std::pair{200, 130}}) {  // 200 x 130 needs two stored blocks
        std::vector<uint8_t> rgba(static_cast<size_t>(w * h * 4));
        for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<uint8_t>(i * 7 + i / 5);
        const std::vector<uint8_t> png = EncodeStoredPng(w, h, rgba);
        EXPECT_EQ(png, EncodeStoredPng(w, h, rgba));
        zb::testing::WriteFile(folder / "p.png", png);
        std::string error;
        const std::optional<Image> image = Image::LoadPng(folder / "p.png", &error);
        ASSERT_TRUE(image) << error;
        ASSERT_EQ(image->Width(), w);
        ASSERT_EQ(image->Height(), h);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // The file's first row is the image's top row (y up).
                const Color32 p = image->GetPixel(x, h - 1 - y);
                const size_t at = static_cast<size_t>((y * w + x) * 4);
                ASSERT_EQ(p.r, rgba[at]);
                ASSERT_EQ(p.g, rgba[at + 1]);
                ASSERT_EQ(p.b, rgba[at + 2]);
                ASSERT_EQ(p.a, rgba[at + 3]);
            }
        }
    }
    EXPECT_TRUE(EncodeStoredPng(2, 2, std::vector<uint8_t>(15)).empty());
    EXPECT_TRUE(EncodeStoredPng(0, 2, {}).empty());
}

}  // namespace
}  // namespace engine
