/*
 * Decodes numbers, booleans, date-times and strings by moving one offset forward through a
 * borrowed byte span. The typed readers build on ReadByte and ReadLittleEndian, which test the
 * failed state and the bytes left before touching the input. A value that is read but then refused
 * has already moved the offset, so its error is reported at the value's start.
 */
#include "state/save/NrbfReader.h"

namespace zb::nrbf {

bool NrbfReader::FailAt(size_t offset, std::string_view message) {
    // Later errors are often consequences of the first, so they do not replace its message.
    if (!failed_) {
        failed_ = true;
        error_ = "at byte " + std::to_string(offset) + ": " + std::string(message);
    }
    return false;
}

bool NrbfReader::ReadByte(uint8_t& out) {
    if (failed_) {
        return false;
    }
    if (remaining() < 1) {
        return Fail("unexpected end of data");
    }
    out = bytes_[offset_++];
    return true;
}

bool NrbfReader::ReadLittleEndian(size_t width, uint64_t& bits) {
    if (failed_) {
        return false;
    }
    if (remaining() < width) {
        return Fail("unexpected end of data (need " + std::to_string(width) + " bytes)");
    }
    bits = 0;
    for (size_t i = 0; i < width; ++i) {
        // Widening to 64 bits before the shift keeps bytes 4 to 7 from being lost. Bytes 2C 01 00
        // 00 give 0x2C + (1 << 8) = 300.
        bits |= uint64_t{bytes_[offset_ + i]} << (8 * i);
    }
    offset_ += width;
    return true;
}

bool NrbfReader::ReadInt32(int32_t& out) {
    uint64_t bits = 0;
    if (!ReadLittleEndian(4, bits)) {
        return false;
    }
    out = static_cast<int32_t>(static_cast<uint32_t>(bits));
    return true;
}

bool NrbfReader::ReadUInt64(uint64_t& out) { return ReadLittleEndian(8, out); }

bool NrbfReader::ReadBoolean(bool& out) {
    uint8_t value = 0;
    if (!ReadByte(value)) {
        return false;
    }
    if (value > 1) {
        return FailAt(offset_ - 1, "Boolean value " + std::to_string(value) + " is neither 0 nor 1");
    }
    out = value == 1;
    return true;
}

bool NrbfReader::ReadDateTime(DotNetDateTime& out) {
    uint64_t raw = 0;
    if (!ReadUInt64(raw)) {
        return false;
    }
    const auto value = DotNetDateTime::FromRaw(raw);
    if (!value) {
        return FailAt(offset_ - 8, "DateTime ticks beyond the maximum date");
    }
    out = *value;
    return true;
}

bool NrbfReader::ReadString(std::string_view& out) {
    if (failed_) {
        return false;
    }
    const size_t start = offset_;
    // The length: at most five 7-bit groups, and at most 2^31 - 1.
    uint64_t length = 0;
    for (int group = 0;; ++group) {
        uint8_t byte = 0;
        if (!ReadByte(byte)) {
            return false;
        }
        // Bytes AC 02 give 0x2C | (2 << 7) = 300. A fifth group is shifted by 28 and can reach
        // past 32 bits, so the sum is kept in 64 bits until the range check below.
        length |= uint64_t{byte & 0x7Fu} << (7 * group);
        if ((byte & 0x80) == 0) {
            break;
        }
        if (group == 4) {
            return FailAt(start, "string length prefix longer than 5 bytes");
        }
    }
    if (length > 0x7FFFFFFF) {
        return FailAt(start, "string length out of range");
    }
    if (length > remaining()) {
        return FailAt(start, "string of " + std::to_string(length) + " bytes but only " + std::to_string(remaining()) +
                                 " bytes left");
    }
    out = std::string_view(reinterpret_cast<const char*>(bytes_.data() + offset_), static_cast<size_t>(length));
    offset_ += static_cast<size_t>(length);
    return true;
}

std::string Printable(std::string_view text) {
    constexpr size_t kMaxShown = 80;
    std::string shown;
    for (const char c : text.substr(0, kMaxShown)) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes outside ASCII become '?' one by one, so a multi-byte character shows as several.
        shown += (byte >= 0x20 && byte < 0x7F) ? c : '?';
    }
    if (text.size() > kMaxShown) {
        shown += "...";
    }
    return shown;
}

}  // namespace zb::nrbf
