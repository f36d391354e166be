#include "bombs/GroundPixels.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zb {
namespace {

using engine::Color32;
using engine::Image;

constexpr Color32 kSoil{120, 80, 40, 255};

// The picture as rows of text, top row first: '#' opaque, '.' transparent.
std::vector<std::string> Picture(const Image& image) {
    std::vector<std::string> rows;
    for (int y = image.Height() - 1; y >= 0; --y) {
        std::string row;
        for (int x = 0; x < image.Width(); ++x) row += IsOpaque(image.GetPixel(x, y)) ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

struct DiscCase {
    int radius;
    std::vector<std::string> expected;  // 9x9 picture, hole centred at (4, 4)
};

class CarveDiscShape : public ::testing::TestWithParam<DiscCase> {};

TEST_P(CarveDiscShape, ClearsExactlyTheDisc) {
    Image ground(9, 9, kSoil);
    CarveDisc(ground, {4, 4}, GetParam().radius);
    EXPECT_EQ(Picture(ground), GetParam().expected);
    EXPECT_EQ(ground.GetPixel(4, 4), (Color32{0, 0, 0, 0}));
}

INSTANTIATE_TEST_SUITE_P(SmallRadii, CarveDiscShape,
                         ::testing::Values(DiscCase{0,
                                                    {"#########", "#########", "#########", "#########", "####.####",
                                                     "#########", "#########", "#########", "#########"}},
                                           // h = 1 on the centre column, round(sqrt 0) = 0 beside it: a plus
                                           DiscCase{1,
                                                    {"#########", "#########", "#########", "####.####", "###...###",
                                                     "####.####", "#########", "#########", "#########"}},
                                           // columns 0 and +-1 clear rows -2..2; columns +-2 the centre row only
                                           DiscCase{2,
                                                    {"#########", "#########", "###...###", "###...###", "##.....##",
                                                     "###...###", "###...###", "#########", "#########"}},
                                           // h = 3, round(sqrt 8) = 3, round(sqrt 5) = 2, 0
                                           DiscCase{3,
                                                    {"#########", "###...###", "##.....##", "##.....##", "#.......#",
                                                     "##.....##", "##.....##", "###...###", "#########"}}));

TEST(CarveDisc, BeyondTheBorderLandsOnEdgePixels) {
    Image ground(6, 4, kSoil);
    // Centre one pixel left of the picture and one above its bottom row:
    // everything left of column 0 and below row 0 lands on those edges, so
    // column 0 is cleared whole and column 1 only where the disc reaches it.
    CarveDisc(ground, {-1, 1}, 2);
    EXPECT_EQ(Picture(ground), (std::vector<std::string>{".#####", ".#####", "..####", ".#####"}));
}

TEST(CarveDisc, NegativeRadiusClearsNothing) {
    Image ground(5, 5, kSoil);
    CarveDisc(ground, {2, 2}, -1);
    EXPECT_EQ(CountTransparentPixels(ground), 0);
}

TEST(GroundPixels, EveryAlphaValueIsCountedByTheThreshold) {
    // Each alpha 0..255 once per row, beside colour bytes that would fool a
    // test of the wrong byte; 255 pixels a row, so pixels pair up across rows.
    Image picture(255, 3);
    const Color32 colours[] = {{255, 255, 255, 0}, {0, 0, 0, 0}, {49, 50, 200, 0}};
    for (int y = 0; y < 3; ++y)
        for (int a = 0; a < 255; ++a) {
            Color32 c = colours[y];
            c.a = static_cast<std::uint8_t>(a + (y == 2 ? 1 : 0));
            picture.SetPixel(a, y, c);
        }
    EXPECT_EQ(CountTransparentPixels(picture), 50 + 50 + 49);
    EXPECT_EQ(CountTransparentPixels(Image(1, 1)), 1);
}

TEST(GroundPixels, CountsUseTheAlphaThresholdOf50) {
    Image ground(4, 2, kSoil);
    EXPECT_EQ(CountOpaquePixels(ground), 8);  // intact ground: every pixel
    ground.SetPixel(0, 0, {255, 255, 255, 49});
    ground.SetPixel(1, 0, {255, 255, 255, 50});
    ground.SetPixel(2, 0, {0, 0, 0, 0});
    EXPECT_EQ(CountTransparentPixels(ground), 2);
    EXPECT_EQ(CountOpaquePixels(ground), 6);
    EXPECT_EQ(CountOpaquePixels(Image{}), 0);
}

}  // namespace
}  // namespace zb
