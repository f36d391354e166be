/*
 * Serializes records by appending to one growing byte vector. Each record method puts its type
 * byte first and its fields after it, while primitive values are written bare. Ids, lengths and
 * the match between values and layout are not checked here, so after a class or array header the
 * caller must write exactly the values it announced, in the declared order.
 */
#include "state/save/NrbfWriter.h"

namespace zb::nrbf {

void NrbfWriter::StreamHeader(int32_t rootId, int32_t headerId) {
    Record(RecordType::SerializedStreamHeader);
    RawInt32(rootId);
    RawInt32(headerId);
    RawInt32(kMajorVersion);
    RawInt32(kMinorVersion);
}

void NrbfWriter::Library(int32_t libraryId, std::string_view name) {
    Record(RecordType::BinaryLibrary);
    RawInt32(libraryId);
    String(name);
}

void NrbfWriter::ClassWithMembersAndTypes(int32_t objectId, const ClassLayout& layout, int32_t libraryId) {
    Record(RecordType::ClassWithMembersAndTypes);
    RawInt32(objectId);
    String(layout.name);
    MemberTypes(layout, libraryId);
    RawInt32(libraryId);
}

// libraryId is used only for members of kind Class; the record itself ends without a library id.
void NrbfWriter::SystemClassWithMembersAndTypes(int32_t objectId, const ClassLayout& layout, int32_t libraryId) {
    Record(RecordType::SystemClassWithMembersAndTypes);
    RawInt32(objectId);
    String(layout.name);
    MemberTypes(layout, libraryId);
}

void NrbfWriter::MemberTypes(const ClassLayout& layout, int32_t libraryId) {
    RawInt32(static_cast<int32_t>(layout.members.size()));
    // Three passes, because the format groups all names, then all type bytes, then the extra type
    // information. Joining the loops would interleave them and make the record unreadable.
    for (const MemberLayout& member : layout.members) {
        String(member.name);
    }
    for (const MemberLayout& member : layout.members) {
        Byte(static_cast<uint8_t>(member.type));
    }
    for (const MemberLayout& member : layout.members) {
        switch (member.type) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray:
            Byte(static_cast<uint8_t>(member.primitive));
            break;
        case BinaryType::SystemClass:
            String(member.typeName);
            break;
        case BinaryType::Class:
            String(member.typeName);
            RawInt32(libraryId);
            break;
        // The type byte already describes these kinds fully, so nothing is added for them.
        case BinaryType::String:
        case BinaryType::Object:
        case BinaryType::ObjectArray:
        case BinaryType::StringArray:
            break;
        }
    }
}

// Writes no layout: a reader takes it from the record whose object id is metadataId, so that
// record must come earlier in the stream.
void NrbfWriter::ClassWithId(int32_t objectId, int32_t metadataId) {
    Record(RecordType::ClassWithId);
    RawInt32(objectId);
    RawInt32(metadataId);
}

void NrbfWriter::SingleClassArray(int32_t objectId, int32_t length, std::string_view elementClass, int32_t libraryId) {
    Record(RecordType::BinaryArray);
    RawInt32(objectId);
    Byte(static_cast<uint8_t>(BinaryArrayType::Single));
    RawInt32(1);  // rank
    RawInt32(length);
    Byte(static_cast<uint8_t>(BinaryType::Class));
    String(elementClass);
    RawInt32(libraryId);
}

void NrbfWriter::Boolean(bool value) { Byte(value ? 1 : 0); }

void NrbfWriter::Int32(int32_t value) { RawInt32(value); }

void NrbfWriter::DateTime(DotNetDateTime value) { RawUInt64(value.Raw()); }

void NrbfWriter::MemberReference(int32_t objectId) {
    Record(RecordType::MemberReference);
    RawInt32(objectId);
}

// Picks the shortest record: one null takes 1 byte, 2 to 255 take 2 bytes, and 256 or more take 5.
void NrbfWriter::Nulls(int32_t count) {
    if (count <= 0) {
        return;
    }
    if (count == 1) {
        Record(RecordType::ObjectNull);
    } else if (count <= 255) {
        Record(RecordType::ObjectNullMultiple256);
        Byte(static_cast<uint8_t>(count));
    } else {
        Record(RecordType::ObjectNullMultiple);
        RawInt32(count);
    }
}

void NrbfWriter::MessageEnd() { Record(RecordType::MessageEnd); }

void NrbfWriter::Byte(uint8_t value) { bytes_.push_back(value); }

void NrbfWriter::RawInt32(int32_t value) {
    // Shifting the unsigned form writes negative numbers as two's complement, so -1 becomes FF FF
    // FF FF.
    const auto bits = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) {
        Byte(static_cast<uint8_t>(bits >> shift));
    }
}

void NrbfWriter::RawUInt64(uint64_t value) {
    for (int shift = 0; shift < 64; shift += 8) {
        Byte(static_cast<uint8_t>(value >> shift));
    }
}

// Length-prefixed string: UTF-8 bytes after their count in 7-bit groups,
// lowest group first, high bit set on every group but the last.
void NrbfWriter::String(std::string_view text) {
    auto length = static_cast<uint32_t>(text.size());
    while (length >= 0x80) {
        // The cast keeps the low eight bits and the OR sets the top one: 300 is written as AC 02.
        Byte(static_cast<uint8_t>(length | 0x80));
        length >>= 7;
    }
    Byte(static_cast<uint8_t>(length));
    bytes_.insert(bytes_.end(), text.begin(), text.end());
}

}  // namespace zb::nrbf
