#pragma once
// Makes one candidate daily level from a seed: a ground composed of the
// level language's shapes in the materials of one of the three worlds, the
// bombs on offer in launch order (twelve, of the four kinds; the proof keeps
// as many of the first as the level needs), sometimes a level-image object
// and a floating extra bomb. The record and the picture's bytes follow from the seed alone
// (integer arithmetic and DailyRandom), the same on every machine; whether
// the candidate is winnable and how hard it is is DailyProof's to find out.

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace zb {

struct DailyCandidate {
    int32_t world = 1;              // whose materials and backdrop it has
    std::string idea;               // what the ground shows, for the logs
    nlohmann::ordered_json record;  // the level record (bombs/LevelContent.h)
    std::vector<uint8_t> picture;   // the ground picture, PNG bytes
    int64_t opaquePixels = 0;
};

// `groundAsset` is the asset path the record names the picture by.
DailyCandidate MakeDailyCandidate(uint64_t seed, const std::string& groundAsset);

}  // namespace zb
