#pragma once
// Reads MS-NRBF primitives from outside bytes. Every read checks what is left
// of the input first; a failed read records one error message (with the byte
// offset where it happened) and returns false. After the first error the
// reader stays failed and the first message is kept.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "state/save/DotNetDateTime.h"

namespace zb::nrbf {

class NrbfReader {
public:
    explicit NrbfReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    size_t offset() const { return offset_; }
    size_t remaining() const { return bytes_.size() - offset_; }
    bool failed() const { return failed_; }
    const std::string& error() const { return error_; }

    bool ReadByte(uint8_t& out);
    bool ReadInt32(int32_t& out);
    bool ReadUInt64(uint64_t& out);
    // A Boolean must be stored as 0 or 1.
    bool ReadBoolean(bool& out);
    // A DateTime whose ticks lie beyond the maximum date is refused.
    bool ReadDateTime(DotNetDateTime& out);
    // Length-prefixed string; the view points into the input.
    bool ReadString(std::string_view& out);

    // Records an error at the current offset (or the given one) and returns false.
    bool Fail(std::string_view message) { return FailAt(offset_, message); }
    bool FailAt(size_t offset, std::string_view message);

private:
    // The next `width` bytes (at most 8) as an unsigned little-endian number.
    bool ReadLittleEndian(size_t width, uint64_t& bits);

    std::span<const uint8_t> bytes_;
    size_t offset_ = 0;
    bool failed_ = false;
    std::string error_;
};

// A bounded, printable rendering of text taken from the input, for messages.
std::string Printable(std::string_view text);

}  // namespace zb::nrbf
