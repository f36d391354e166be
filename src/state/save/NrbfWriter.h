#pragma once
// Appends MS-NRBF records to a byte buffer. It writes what it is told, in the
// order it is told; object identifiers and record order are the caller's.

#include <cstdint>
#include <string_view>
#include <vector>

#include "state/save/DotNetDateTime.h"
#include "state/save/NrbfFormat.h"

namespace zb::nrbf {

class NrbfWriter {
public:
    void StreamHeader(int32_t rootId, int32_t headerId = kHeaderIdNone);
    void Library(int32_t libraryId, std::string_view name);
    // A class record with its full member layout. Members of kind Class name
    // their type in libraryId, as does the record itself.
    void ClassWithMembersAndTypes(int32_t objectId, const ClassLayout& layout, int32_t libraryId);
    // The same for a class of the runtime's own library (no library of its own).
    void SystemClassWithMembersAndTypes(int32_t objectId, const ClassLayout& layout, int32_t libraryId);
    // A further object of a class already described by record metadataId.
    void ClassWithId(int32_t objectId, int32_t metadataId);
    // Header of a one-dimensional, zero-based array of a class; its length
    // element values follow (references and nulls).
    void SingleClassArray(int32_t objectId, int32_t length, std::string_view elementClass, int32_t libraryId);

    // Member and element values.
    void Boolean(bool value);
    void Int32(int32_t value);
    void DateTime(DotNetDateTime value);
    void MemberReference(int32_t objectId);
    // count null values as one record (nothing for count <= 0).
    void Nulls(int32_t count);

    void MessageEnd();

    size_t size() const { return bytes_.size(); }
    void Reserve(size_t bytes) { bytes_.reserve(bytes); }
    std::vector<uint8_t> Take() { return std::move(bytes_); }

private:
    void Byte(uint8_t value);
    void Record(RecordType type) { Byte(static_cast<uint8_t>(type)); }
    void RawInt32(int32_t value);
    void RawUInt64(uint64_t value);
    void String(std::string_view text);
    void MemberTypes(const ClassLayout& layout, int32_t libraryId);

    std::vector<uint8_t> bytes_;
};

}  // namespace zb::nrbf
