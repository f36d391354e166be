#pragma once
// The random source of the daily level's generator: SplitMix64 and integer
// mappings of its output onto ranges. Unlike the standard distributions,
// whose results differ between library implementations, every number here
// is fixed by the seed alone, so a seed makes the same level everywhere.

#include <cstdint>

namespace zb {

class DailyRandom {
public:
    explicit DailyRandom(uint64_t seed) : state_(seed) {}

    uint64_t Next() {
        state_ += 0x9e3779b97f4a7c15ull;
        uint64_t z = state_;
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    // 0 .. n-1 (0 when n <= 0), by the high half of a 128-bit product.
    int Below(int n) {
        if (n <= 0) return 0;
        return static_cast<int>((static_cast<unsigned __int128>(Next()) * static_cast<uint64_t>(n)) >> 64);
    }
    // lo .. hi, both included.
    int Between(int lo, int hi) { return hi <= lo ? lo : lo + Below(hi - lo + 1); }
    bool Chance(int percent) { return Below(100) < percent; }

private:
    uint64_t state_;
};

// A well-mixed number of `value` alone (the hash of the pixel noise).
inline uint32_t MixBits(uint64_t value) {
    value = (value ^ (value >> 33)) * 0xff51afd7ed558ccdull;
    value = (value ^ (value >> 33)) * 0xc4ceb9fe1a85ec53ull;
    return static_cast<uint32_t>(value ^ (value >> 33));
}

}  // namespace zb
