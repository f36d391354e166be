// Minimal RIFF/WAVE codec for 16-bit PCM. Header-only so that tests can read
// the generated clips without linking the generator.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace zb::soundgen {

// Turns 16-bit samples into a complete WAVE image in memory and back again, without touching the
// disk. The encoder appends fields to a growing byte vector through the put helpers, while the
// decoder walks the chunks by offset, reads them through the get helpers and fills a clip. Both
// directions handle multi-byte values one byte at a time, lowest first, so the host's byte order
// does not matter. Encoding is mono only, whereas decoding also accepts interleaved channels.
struct WavClip {
  int sampleRate = 0;
  int channels = 0;
  int bitsPerSample = 0;
  std::vector<std::int16_t> samples;  // interleaved when channels > 1
};

namespace wav_detail {

inline void put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v & 0xFF));
  out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

inline void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  put16(out, v & 0xFFFF);
  put16(out, v >> 16);
}

inline void putTag(std::vector<std::uint8_t>& out, std::string_view tag) {
  for (const char c : tag) out.push_back(static_cast<std::uint8_t>(c));
}

// Has no bounds check, so the caller must know that at + 1 lies inside the span; decodeWav tests
// the sizes first.
inline std::uint32_t get16(std::span<const std::uint8_t> in, std::size_t at) {
  return static_cast<std::uint32_t>(in[at]) | (static_cast<std::uint32_t>(in[at + 1]) << 8);
}

inline std::uint32_t get32(std::span<const std::uint8_t> in, std::size_t at) {
  return get16(in, at) | (get16(in, at + 2) << 16);
}

inline bool tagAt(std::span<const std::uint8_t> in, std::size_t at, std::string_view tag) {
  if (at + tag.size() > in.size()) return false;
  for (std::size_t i = 0; i < tag.size(); ++i) {
    if (in[at + i] != static_cast<std::uint8_t>(tag[i])) return false;
  }
  return true;
}

}  // namespace wav_detail

// Mono 16-bit PCM file image.
inline std::vector<std::uint8_t> encodeWav(std::span<const std::int16_t> samples, int sampleRate) {
  using namespace wav_detail;
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  std::vector<std::uint8_t> out;
  out.reserve(44 + dataBytes);
  putTag(out, "RIFF");
  // The RIFF size leaves out its own tag and size field, 8 of the 44 header bytes: 100 samples
  // make 200 data bytes and a value of 236.
  put32(out, 36 + dataBytes);
  putTag(out, "WAVE");
  putTag(out, "fmt ");
  put32(out, 16);
  put16(out, 1);  // PCM
  put16(out, 1);  // mono
  put32(out, static_cast<std::uint32_t>(sampleRate));
  put32(out, static_cast<std::uint32_t>(sampleRate) * 2);  // byte rate
  put16(out, 2);                                           // block align
  put16(out, 16);                                          // bits per sample
  putTag(out, "data");
  put32(out, dataBytes);
  for (const std::int16_t s : samples) put16(out, static_cast<std::uint16_t>(s));
  return out;
}

// Reads a 16-bit PCM file; unknown chunks are skipped. Empty on anything
// malformed or in another sample format.
inline std::optional<WavClip> decodeWav(std::span<const std::uint8_t> in) {
  using namespace wav_detail;
  if (in.size() < 12 || !tagAt(in, 0, "RIFF") || !tagAt(in, 8, "WAVE")) return std::nullopt;
  WavClip clip;
  bool haveFormat = false;
  std::size_t at = 12;
  while (at + 8 <= in.size()) {
    const std::size_t size = get32(in, at + 4);
    const std::size_t body = at + 8;
    // The loop condition guarantees body <= in.size(), so this subtraction cannot wrap, while body
    // + size could where size_t has 32 bits.
    if (size > in.size() - body) return std::nullopt;
    if (tagAt(in, at, "fmt ")) {
      if (size < 16 || get16(in, body) != 1) return std::nullopt;
      clip.channels = static_cast<int>(get16(in, body + 2));
      clip.sampleRate = static_cast<int>(get32(in, body + 4));
      clip.bitsPerSample = static_cast<int>(get16(in, body + 14));
      if (clip.bitsPerSample != 16 || clip.channels < 1) return std::nullopt;
      haveFormat = true;
    } else if (tagAt(in, at, "data")) {
      if (!haveFormat) return std::nullopt;
      // Halving rounds down, so an odd last byte is dropped: a size of 5 gives 2 samples.
      clip.samples.resize(size / 2);
      for (std::size_t i = 0; i < clip.samples.size(); ++i) {
        clip.samples[i] = static_cast<std::int16_t>(get16(in, body + 2 * i));
      }
      return clip;
    }
    // With at = 12 and size = 5, body is 20 and the next chunk starts at 26.
    at = body + size + (size & 1);  // chunks are padded to even sizes
  }
  return std::nullopt;
}

}  // namespace zb::soundgen
