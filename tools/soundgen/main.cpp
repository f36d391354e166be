// zb_soundgen OUTPUT_DIR [EXPECTED_NAME...]
//
// Synthesises every sound clip of the game into OUTPUT_DIR as 16-bit mono
// PCM WAV files named <name>.wav, plus clips.txt with one "name seconds"
// line per clip. When expected names are given (the build passes the list
// it declared as outputs) the run fails unless the catalogue holds exactly
// those clips, so the build and the generator cannot drift apart.
// The output is the same, byte for byte, on every run.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "catalogue.hpp"
#include "wav.hpp"

namespace {

using zb::soundgen::clipCatalogue;

bool writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

bool catalogueMatches(const std::set<std::string>& expected) {
  std::set<std::string> actual;
  for (const auto& recipe : clipCatalogue()) actual.emplace(recipe.name);
  bool matches = true;
  for (const auto& name : expected) {
    if (!actual.contains(name)) {
      std::cerr << "zb_soundgen: no recipe for expected clip '" << name << "'\n";
      matches = false;
    }
  }
  for (const auto& name : actual) {
    if (!expected.contains(name)) {
      std::cerr << "zb_soundgen: clip '" << name << "' is not in the build's output list\n";
      matches = false;
    }
  }
  return matches;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: zb_soundgen OUTPUT_DIR [EXPECTED_NAME...]\n";
    return 2;
  }
  const std::filesystem::path outDir = argv[1];
  if (argc > 2 && !catalogueMatches(std::set<std::string>(argv + 2, argv + argc))) return 1;

  std::error_code error;
  std::filesystem::create_directories(outDir, error);
  if (error) {
    std::cerr << "zb_soundgen: cannot create " << outDir << ": " << error.message() << '\n';
    return 1;
  }

  std::string manifest;
  for (const auto& recipe : clipCatalogue()) {
    const std::vector<std::int16_t> pcm = zb::soundgen::finishClip(recipe.render(), recipe);
    const std::filesystem::path path = outDir / (std::string(recipe.name) + ".wav");
    if (!writeFile(path, zb::soundgen::encodeWav(pcm, zb::soundgen::kSampleRate))) {
      std::cerr << "zb_soundgen: cannot write " << path << '\n';
      return 1;
    }
    char line[96];
    std::snprintf(line, sizeof line, "%.*s %.3f\n", static_cast<int>(recipe.name.size()),
                  recipe.name.data(), static_cast<double>(pcm.size()) / zb::soundgen::kSampleRate);
    manifest += line;
  }
  const std::vector<std::uint8_t> manifestBytes(manifest.begin(), manifest.end());
  if (!writeFile(outDir / "clips.txt", manifestBytes)) {
    std::cerr << "zb_soundgen: cannot write " << outDir / "clips.txt" << '\n';
    return 1;
  }
  return 0;
}
