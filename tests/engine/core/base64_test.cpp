// Base64 for pictures carried in JSON documents.
#include <gtest/gtest.h>

#include "engine/core/Base64.h"

namespace engine {
namespace {

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

TEST(Base64, EncodesTheStandardVectorsAndReadsThemBack) {
    const std::pair<const char*, const char*> cases[] = {{"", ""},
                                                         {"f", "Zg=="},
                                                         {"fo", "Zm8="},
                                                         {"foo", "Zm9v"},
                                                         {"foob", "Zm9vYg=="},
                                                         {"fooba", "Zm9vYmE="},
                                                         {"foobar", "Zm9vYmFy"}};
    for (const auto& [plain, coded] : cases) {
        EXPECT_EQ(EncodeBase64(Bytes(plain)), coded);
        EXPECT_EQ(DecodeBase64(coded, 100), Bytes(plain));
    }
    // Each byte value once. 256 is 85 groups of three plus one byte, so the padded ending is
    // covered, and the limit of 256 is met exactly.
    std::vector<uint8_t> all(256);
    for (int i = 0; i < 256; ++i) all[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
    EXPECT_EQ(DecodeBase64(EncodeBase64(all), 256), all);
}

TEST(Base64, RefusesWhatIsNotCanonicalOrTooLarge) {
    // In turn: a length of three, padding before the end, one digit too short for a byte, a
    // character outside the alphabet, a space, and data after padding.
    for (const char* bad : {"Zg=", "Zg==Zg==", "Z===", "Zm9v!A==", "Zm 9v", "Zg=a"}) {
        EXPECT_FALSE(DecodeBase64(bad, 100)) << bad;
    }
    // The text decodes to the six bytes of "foobar": the limit counts decoded bytes and is
    // inclusive.
    EXPECT_FALSE(DecodeBase64("Zm9vYmFy", 5));
    EXPECT_TRUE(DecodeBase64("Zm9vYmFy", 6));
}

}  // namespace
}  // namespace engine
