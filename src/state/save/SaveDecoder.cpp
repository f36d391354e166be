// Reads a save file in two passes. The first walks the records, checking each
// against the save file's own classes (names, members, member types, library)
// and keeps the objects by identifier. The second follows the references from
// the root and rebuilds DatosAGuardar, checking that each one points at an
// object of the kind its member declares.
//
// Nothing is sized from a number in the input: objects and array elements are
// stored only as their records are read, so memory stays proportional to the
// input. Null runs in arrays are counted, not stored.

#include <array>
#include <iterator>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <variant>
#include <vector>

#include "state/save/NrbfReader.h"
#include "state/save/SaveCodec.h"
#include "state/save/SaveSchema.h"

namespace zb {

namespace {

using nrbf::BinaryArrayType;
using nrbf::BinaryType;
using nrbf::ClassLayout;
using nrbf::MemberLayout;
using nrbf::NrbfReader;
using nrbf::PrimitiveType;
using nrbf::Printable;
using nrbf::RecordType;

// The save record between the two passes: its plain values are already in fields, while the lists
// are known only by the object ids that Resolve follows later. An id of 0 stands for a null
// reference.
struct RecordObject {
    DatosAGuardar fields;  // everything except the two lists
    int32_t levelsId = 0;
    int32_t keyLevelsUnlockedId = 0;
};

// A list as stored: the id of its item array, the number of slots in use and the modification
// counter. size is compared with the array only in ResolveList, because the array's record may
// come later in the stream.
struct ListObject {
    int32_t itemsId = 0;
    int32_t size = 0;
    int32_t version = 0;
};

// A reference found in one array slot. The slot index is kept because nulls are not stored, and
// ResolveList needs it to notice a gap among the items.
struct ArrayElement {
    int32_t index = 0;
    int32_t objectId = 0;
};

// length counts all slots, nulls included, and later becomes the list's capacity. An array of
// length 4 with two items has two references, at indexes 0 and 1.
struct ArrayObject {
    int32_t length = 0;
    std::vector<ArrayElement> references;  // the non-null elements, in index order
};

using StoredObject = std::variant<RecordObject, ListObject, ArrayObject, Level>;

// One member value as read from a class record; reference members keep the
// referenced object id instead (0 for null).
struct ReadMember {
    // monostate for a reference member; otherwise the alternative follows the member's declared
    // primitive type, which the std::get calls in ReadClassValues rely on.
    std::variant<std::monostate, bool, int32_t, DotNetDateTime> value;
    int32_t referenceId = 0;
};

// Names the stored kind for the wrong-type message in Find. The last return stands for Level, the
// one alternative left, so a new alternative needs its own test above it.
const char* KindName(const StoredObject& object) {
    if (std::holds_alternative<RecordObject>(object)) {
        return "the save record";
    }
    if (std::holds_alternative<ListObject>(object)) {
        return "a list";
    }
    if (std::holds_alternative<ArrayObject>(object)) {
        return "an array";
    }
    return "a Level";
}

// Runs both passes over one input and serves a single Decode call, since the read offset and the
// object tables are not reset. Errors of the first pass are kept in the reader with a byte offset;
// those of the second are plain text that names the member and the object id.
class SaveDecoder {
public:
    explicit SaveDecoder(std::span<const uint8_t> bytes) : in_(bytes) {}

    SaveResult<DatosAGuardar> Decode(size_t* trailingBytes) {
        // All records are read before any reference is followed, because an object may refer to
        // one that comes later in the stream.
        if (!ReadRecords()) {
            return SaveResult<DatosAGuardar>::Fail("save file: " + in_.error());
        }
        std::string error;
        DatosAGuardar data;
        if (!Resolve(data, error)) {
            return SaveResult<DatosAGuardar>::Fail("save file: " + error);
        }
        // Written only on success; after a failure the caller's variable keeps its old value.
        if (trailingBytes != nullptr) {
            *trailingBytes = trailingBytes_;
        }
        return data;
    }

private:
    // ---------------------------------------------------------------- records

    bool ReadRecords() {
        if (!ReadStreamHeader()) {
            return false;
        }
        for (;;) {
            uint8_t type = 0;
            // Input that runs out before an end record fails here, so a file cut exactly between
            // two records is still refused.
            if (!in_.ReadByte(type)) {
                return false;
            }
            bool read = false;
            // Each case reads its record to the end, including a class's values or an array's
            // elements, so the next byte is again a record type.
            switch (static_cast<RecordType>(type)) {
            case RecordType::BinaryLibrary:
                read = ReadLibrary();
                break;
            case RecordType::ClassWithMembersAndTypes:
                read = ReadClassRecord(/*systemClass=*/false);
                break;
            case RecordType::SystemClassWithMembersAndTypes:
                read = ReadClassRecord(/*systemClass=*/true);
                break;
            case RecordType::ClassWithId:
                read = ReadClassWithId();
                break;
            case RecordType::BinaryArray:
                read = ReadArray();
                break;
            case RecordType::MessageEnd:
                // The .NET reader stops at the end record too: what follows
                // it is not part of the save.
                trailingBytes_ = in_.remaining();
                return true;
            default:
                // References and nulls also end up here: they are accepted only as member values
                // or array elements, where ReadReference and ReadArray read them.
                return FailBack(1, "unexpected record type " + std::to_string(type));
            }
            if (!read) {
                return false;
            }
        }
    }

    bool ReadStreamHeader() {
        uint8_t type = 0;
        if (!in_.ReadByte(type)) {
            return false;
        }
        if (type != static_cast<uint8_t>(RecordType::SerializedStreamHeader)) {
            return FailBack(1, "not a serialized stream (no stream header)");
        }
        int32_t headerId = 0;
        int32_t major = 0;
        int32_t minor = 0;
        if (!in_.ReadInt32(rootId_) || !in_.ReadInt32(headerId) || !in_.ReadInt32(major) || !in_.ReadInt32(minor)) {
            return false;
        }
        // Four 4-byte fields have been read by now. The two version numbers are the last 8 bytes
        // and the root id starts 16 bytes back, which explains the distances given to FailBack.
        if (major != nrbf::kMajorVersion || minor != nrbf::kMinorVersion) {
            return FailBack(8, "unsupported format version " + std::to_string(major) + "." + std::to_string(minor));
        }
        if (rootId_ <= 0) {
            return FailBack(16, "invalid root object id " + std::to_string(rootId_));
        }
        return true;
    }

    bool ReadLibrary() {
        int32_t id = 0;
        std::string_view name;
        if (!in_.ReadInt32(id) || !in_.ReadString(name)) {
            return false;
        }
        // The name must equal the schema's byte for byte. Printable bounds it in the message,
        // because its length comes from the input.
        if (name != save_schema::kLibraryName) {
            return in_.Fail("foreign library '" + Printable(name) + "'");
        }
        if (!libraries_.insert(id).second) {
            return in_.Fail("library id " + std::to_string(id) + " declared twice");
        }
        return true;
    }

    // A record may name only a library declared before it, so the order of records matters here,
    // unlike for object references.
    bool ReadLibraryReference() {
        int32_t id = 0;
        if (!in_.ReadInt32(id)) {
            return false;
        }
        if (!libraries_.contains(id)) {
            return FailBack(4, "undeclared library id " + std::to_string(id));
        }
        return true;
    }

    // Reads a class record that carries its own layout: object id, class name, member count, all
    // names, all type bytes, extra type information, library id, then the values. Each part of the
    // layout is compared with the schema's, so the values can afterwards be read by position from
    // the schema alone. A difference in member order is an error too.
    bool ReadClassRecord(bool systemClass) {
        int32_t objectId = 0;
        std::string_view name;
        if (!ReadNewObjectId(objectId)) {
            return false;
        }
        // A string's stored length varies, so its start is noted here for the error message
        // instead of being counted back.
        const size_t nameOffset = in_.offset();
        if (!in_.ReadString(name)) {
            return false;
        }
        const ClassLayout* layout = FindClass(name, systemClass);
        if (layout == nullptr) {
            return in_.FailAt(nameOffset, std::string("unexpected ") + (systemClass ? "system " : "") + "class '" +
                                              Printable(name) + "'");
        }
        const std::string className = Printable(layout->name);

        int32_t memberCount = 0;
        if (!in_.ReadInt32(memberCount)) {
            return false;
        }
        // Once the count equals the schema's, the loops below run over the schema's members and
        // not up to a number from the input.
        if (memberCount < 0 || static_cast<size_t>(memberCount) != layout->members.size()) {
            return FailBack(4, "class " + className + " has " + std::to_string(memberCount) + " members, expected " +
                                   std::to_string(layout->members.size()));
        }
        for (const MemberLayout& member : layout->members) {
            std::string_view memberName;
            if (!in_.ReadString(memberName)) {
                return false;
            }
            if (memberName != member.name) {
                return in_.Fail("class " + className + ": member '" + Printable(memberName) + "' where '" +
                                std::string(member.name) + "' was expected");
            }
        }
        for (const MemberLayout& member : layout->members) {
            uint8_t type = 0;
            if (!in_.ReadByte(type)) {
                return false;
            }
            if (type != static_cast<uint8_t>(member.type)) {
                return FailBack(1, "class " + className + ": member " + std::string(member.name) + " has type kind " +
                                       std::to_string(type) + ", expected " +
                                       std::to_string(static_cast<int>(member.type)));
            }
        }
        for (const MemberLayout& member : layout->members) {
            if (!ReadMemberTypeInfo(className, member)) {
                return false;
            }
        }
        // A system class record has no library id at this place; reading one would swallow the
        // first bytes of its values.
        if (!systemClass && !ReadLibraryReference()) {
            return false;
        }
        // The object id doubles as the metadata id that later ClassWithId records name.
        // Registering it before the values are read does no harm, since a failure there ends the
        // whole decoding.
        metadata_.emplace(objectId, layout);
        return ReadClassValues(objectId, *layout);
    }

    // Reads what follows the type bytes for one member. The size depends on the kind: one byte for
    // a primitive, a type name for a system class, a type name and a library id for a class.
    bool ReadMemberTypeInfo(const std::string& className, const MemberLayout& member) {
        switch (member.type) {
        case BinaryType::Primitive: {
            uint8_t primitive = 0;
            if (!in_.ReadByte(primitive)) {
                return false;
            }
            if (primitive != static_cast<uint8_t>(member.primitive)) {
                return FailBack(1, "class " + className + ": member " + std::string(member.name) +
                                       " has primitive type " + std::to_string(primitive) + ", expected " +
                                       std::to_string(static_cast<int>(member.primitive)));
            }
            return true;
        }
        case BinaryType::SystemClass:
        case BinaryType::Class: {
            std::string_view typeName;
            if (!in_.ReadString(typeName)) {
                return false;
            }
            if (typeName != member.typeName) {
                return in_.Fail("class " + className + ": member " + std::string(member.name) + " has type '" +
                                Printable(typeName) + "'");
            }
            // The short circuit matters: no library id follows a system class name, and reading
            // one would take bytes that belong to the next member.
            return member.type == BinaryType::SystemClass || ReadLibraryReference();
        }
        default:
            // The save file's classes use no other member kinds.
            return in_.Fail("class " + className + ": unsupported member kind");
        }
    }

    // Reads a further object of a class whose layout came earlier. If object 5 was a Level with
    // full layout, a record with ids 6 and 5 is followed directly by the four values of Level 6.
    // Object 6 is not registered as metadata, so later records must name 5 again.
    bool ReadClassWithId() {
        int32_t objectId = 0;
        int32_t metadataId = 0;
        if (!ReadNewObjectId(objectId) || !in_.ReadInt32(metadataId)) {
            return false;
        }
        const auto found = metadata_.find(metadataId);
        if (found == metadata_.end()) {
            return FailBack(4, "object " + std::to_string(objectId) + " refers to undeclared class metadata " +
                                   std::to_string(metadataId));
        }
        return ReadClassValues(objectId, *found->second);
    }

    // Reads the members in layout order, then moves them by index into the matching object. The
    // indexes repeat the order in save_schema: a member moved or added there needs the same change
    // here. Otherwise std::get throws on a differing type, or two members of equal type swap their
    // values unnoticed.
    bool ReadClassValues(int32_t objectId, const ClassLayout& layout) {
        // The largest class has ten members.
        std::array<ReadMember, std::size(save_schema::kRecordMembers)> values{};
        for (size_t i = 0; i < layout.members.size(); ++i) {
            if (!ReadMemberValue(layout.members[i], values[i])) {
                return false;
            }
        }
        // Layouts are compared by address. This works because FindClass returns pointers to these
        // schema objects and metadata_ keeps those pointers; a copied layout would match neither
        // test and be taken for Level.
        if (&layout == &save_schema::kRecordClass) {
            RecordObject record;
            DatosAGuardar& f = record.fields;
            f.muteMusic = std::get<bool>(values[0].value);
            f.muteSfx = std::get<bool>(values[1].value);
            record.levelsId = values[2].referenceId;
            f.nextPromo = std::get<int32_t>(values[3].value);
            f.notificationsEnabled = std::get<bool>(values[4].value);
            f.levelKeys = std::get<int32_t>(values[5].value);
            f.concurrentDays = std::get<int32_t>(values[6].value);
            f.lastConnection = std::get<DotNetDateTime>(values[7].value);
            f.totalScore = std::get<int32_t>(values[8].value);
            record.keyLevelsUnlockedId = values[9].referenceId;
            return Store(objectId, std::move(record));
        }
        if (&layout == &save_schema::kLevelListClass) {
            return Store(objectId, ListObject{values[0].referenceId, std::get<int32_t>(values[1].value),
                                              std::get<int32_t>(values[2].value)});
        }
        // The only other class is Level.
        return Store(objectId, Level{std::get<int32_t>(values[0].value), std::get<int32_t>(values[1].value),
                                     std::get<int32_t>(values[2].value), std::get<int32_t>(values[3].value)});
    }

    // Reads one value in the form its declared kind calls for. A member that is not primitive must
    // be a reference or a null; an object written in place is refused by ReadReference.
    bool ReadMemberValue(const MemberLayout& member, ReadMember& out) {
        if (member.type != BinaryType::Primitive) {
            out.value = std::monostate{};
            return ReadReference(out.referenceId);
        }
        switch (member.primitive) {
        case PrimitiveType::Boolean:
            // The assignment selects the variant's alternative, so that std::get can hand the
            // reader a reference to it. Without it std::get would throw, as the variant starts as
            // monostate. The cases below do the same.
            out.value = false;
            return in_.ReadBoolean(std::get<bool>(out.value));
        case PrimitiveType::Int32:
            out.value = int32_t{0};
            return in_.ReadInt32(std::get<int32_t>(out.value));
        case PrimitiveType::DateTime:
            out.value = DotNetDateTime{};
            return in_.ReadDateTime(std::get<DotNetDateTime>(out.value));
        default:
            return in_.Fail("unsupported primitive member");
        }
    }

    // A reference value: MemberReference (id > 0) or ObjectNull (id 0).
    bool ReadReference(int32_t& objectId) {
        uint8_t type = 0;
        if (!in_.ReadByte(type)) {
            return false;
        }
        if (type == static_cast<uint8_t>(RecordType::ObjectNull)) {
            objectId = 0;
            return true;
        }
        if (type != static_cast<uint8_t>(RecordType::MemberReference)) {
            return FailBack(1, "record type " + std::to_string(type) + " where a reference was expected");
        }
        return ReadObjectId(objectId);
    }

    // Reads a one-dimensional array of Level references: a header, then element records until each
    // slot is accounted for. Every header field is checked before the next one is read, because
    // FailBack counts back from the current offset.
    bool ReadArray() {
        int32_t objectId = 0;
        uint8_t shape = 0;
        int32_t rank = 0;
        int32_t length = 0;
        uint8_t elementKind = 0;
        std::string_view elementClass;
        if (!ReadNewObjectId(objectId) || !in_.ReadByte(shape)) {
            return false;
        }
        if (shape != static_cast<uint8_t>(BinaryArrayType::Single)) {
            return FailBack(1, "unsupported array shape " + std::to_string(shape));
        }
        if (!in_.ReadInt32(rank)) {
            return false;
        }
        if (rank != 1) {
            return FailBack(4, "unsupported array rank " + std::to_string(rank));
        }
        if (!in_.ReadInt32(length)) {
            return false;
        }
        // The upper limit is that of SerializedList, which later receives this length as its
        // capacity. A length of 0 is accepted and has no element records.
        if (length < 0 || length > SerializedList<Level>::kMaxCapacity) {
            return FailBack(4, "invalid array length " + std::to_string(length));
        }
        if (!in_.ReadByte(elementKind)) {
            return false;
        }
        if (elementKind != static_cast<uint8_t>(BinaryType::Class)) {
            return FailBack(1, "unsupported array element kind " + std::to_string(elementKind));
        }
        if (!in_.ReadString(elementClass)) {
            return false;
        }
        if (elementClass != save_schema::kLevelClassName) {
            return in_.Fail("array of unexpected class '" + Printable(elementClass) + "'");
        }
        if (!ReadLibraryReference()) {
            return false;
        }

        ArrayObject array;
        array.length = length;
        int32_t index = 0;
        // index is the next slot to fill, and a null run moves it several slots at once. With
        // length 4, two references and a run of 2 take it to 1, 2 and then 4, which ends the loop.
        while (index < length) {
            uint8_t type = 0;
            if (!in_.ReadByte(type)) {
                return false;
            }
            const int32_t slotsLeft = length - index;
            switch (static_cast<RecordType>(type)) {
            case RecordType::MemberReference: {
                int32_t elementId = 0;
                if (!ReadObjectId(elementId)) {
                    return false;
                }
                array.references.push_back(ArrayElement{index, elementId});
                ++index;
                break;
            }
            case RecordType::ObjectNull:
                ++index;
                break;
            case RecordType::ObjectNullMultiple256: {
                uint8_t count = 0;
                if (!in_.ReadByte(count)) {
                    return false;
                }
                // An empty run or one longer than the slots left is refused, so index ends exactly
                // at length.
                if (count == 0 || count > slotsLeft) {
                    return FailBack(1, "null run of " + std::to_string(count) + " with " + std::to_string(slotsLeft) +
                                           " array slots left");
                }
                index += count;
                break;
            }
            case RecordType::ObjectNullMultiple: {
                int32_t count = 0;
                if (!in_.ReadInt32(count)) {
                    return false;
                }
                // Comparing with slotsLeft before adding keeps index from overflowing: at index 1,
                // a count of 2147483647 would not fit in the sum.
                if (count <= 0 || count > slotsLeft) {
                    return FailBack(4, "null run of " + std::to_string(count) + " with " + std::to_string(slotsLeft) +
                                           " array slots left");
                }
                index += count;
                break;
            }
            default:
                return FailBack(1, "record type " + std::to_string(type) + " inside an array");
            }
        }
        return Store(objectId, std::move(array));
    }

    // Accepts ids from 1 up, which leaves 0 free as the mark for null in the stored objects.
    // Whether the object exists is not tested here, since its record may still follow.
    bool ReadObjectId(int32_t& id) {
        if (!in_.ReadInt32(id)) {
            return false;
        }
        if (id <= 0) {
            return FailBack(4, "invalid object id " + std::to_string(id));
        }
        return true;
    }

    // The id of the object a record defines: positive and not used before.
    bool ReadNewObjectId(int32_t& id) {
        if (!ReadObjectId(id)) {
            return false;
        }
        // Tested before the record's body is read. No other object is stored between this test and
        // Store, so the emplace there does insert.
        if (objects_.contains(id)) {
            return FailBack(4, "object id " + std::to_string(id) + " used twice");
        }
        return true;
    }

    // Returns true so that the record readers can end with it. emplace would leave an existing
    // entry unchanged, which is why the id must have passed ReadNewObjectId.
    bool Store(int32_t objectId, StoredObject object) {
        objects_.emplace(objectId, std::move(object));
        return true;
    }

    // System classes and the save's own classes are looked up apart, so a known name in the wrong
    // record type gives null: the Level class in a system class record is refused. The address
    // returned also identifies the class in ReadClassValues.
    static const ClassLayout* FindClass(std::string_view name, bool systemClass) {
        if (systemClass) {
            return name == save_schema::kLevelListClassName ? &save_schema::kLevelListClass : nullptr;
        }
        if (name == save_schema::kRecordClassName) {
            return &save_schema::kRecordClass;
        }
        if (name == save_schema::kLevelClassName) {
            return &save_schema::kLevelClass;
        }
        return nullptr;
    }

    // Fails with the offset of the field just read (fieldBytes long).
    bool FailBack(size_t fieldBytes, const std::string& message) {
        // Valid only before anything further is read. fieldBytes must not exceed the bytes already
        // consumed, or the unsigned subtraction wraps.
        return in_.FailAt(in_.offset() - fieldBytes, message);
    }

    // ---------------------------------------------------------------- references

    // The object id refers to, if it is a T; otherwise sets error, naming the
    // referring member by what() (called only then).
    template <typename T, typename What> const T* Find(int32_t id, const What& what, std::string& error) const {
        const auto found = objects_.find(id);
        if (found == objects_.end()) {
            error = what() + " refers to missing object " + std::to_string(id);
            return nullptr;
        }
        // get_if gives null for any other alternative, so a null result comes with error set on
        // both paths. The pointer leads into objects_, which the second pass does not change, so
        // it stays usable while resolving.
        const T* object = std::get_if<T>(&found->second);
        if (object == nullptr) {
            error = what() + " refers to object " + std::to_string(id) + ", which is " + KindName(found->second);
        }
        return object;
    }

    // Goes from the root to the save record, its two lists, their arrays and the Level objects.
    // Each step demands a different kind, so a loop of references cannot keep it running. Objects
    // that nothing refers to are left out without an error. data may be partly filled when this
    // returns false; Decode then drops it.
    bool Resolve(DatosAGuardar& data, std::string& error) const {
        const RecordObject* record = Find<RecordObject>(
            rootId_, [] { return std::string("the stream header's root"); }, error);
        if (record == nullptr) {
            return false;
        }
        // Brings over the plain values; the first pass did not set the lists inside fields, and
        // the two calls below replace them.
        data = record->fields;
        return ResolveList(record->levelsId, "levels", data.levels, error) &&
               ResolveList(record->keyLevelsUnlockedId, "keyLevelsUnlocked", data.keyLevelsUnlocked, error);
    }

    // Rebuilds one list from its list object, item array and items. Levels are copied, so two
    // members that refer to the same list each get their own.
    bool ResolveList(int32_t listId, const std::string& name, SerializedList<Level>& out, std::string& error) const {
        // Tested ahead of Find, which would otherwise report a null member as a missing object 0.
        if (listId == 0) {
            error = name + " is null";
            return false;
        }
        const ListObject* list = Find<ListObject>(
            listId, [&] { return name; }, error);
        if (list == nullptr) {
            return false;
        }
        if (list->itemsId == 0) {
            error = name + ": item array is null";
            return false;
        }
        const ArrayObject* array = Find<ArrayObject>(
            list->itemsId, [&] { return name + " item array"; }, error);
        if (array == nullptr) {
            return false;
        }
        // Spare capacity is allowed: size 2 in an array of length 4 passes, while size 5 does not.
        if (list->size < 0 || list->size > array->length) {
            error = name + ": size " + std::to_string(list->size) + " outside the item array of length " +
                    std::to_string(array->length);
            return false;
        }
        // The first size slots hold the items, the rest are empty.
        if (array->references.size() != static_cast<size_t>(list->size)) {
            error = name + ": " + std::to_string(array->references.size()) + " items in the array for size " +
                    std::to_string(list->size);
            return false;
        }
        std::vector<Level> items;
        items.reserve(array->references.size());
        for (size_t i = 0; i < array->references.size(); ++i) {
            const ArrayElement& element = array->references[i];
            const auto what = [&] { return name + " item " + std::to_string(i); };
            // The indexes rise strictly, so the first one that differs from i shows that slot i is
            // null. With size 2 and references in slots 0 and 2 the counts agree, but at i = 1 the
            // index is 2 and the list is refused.
            if (element.index != static_cast<int32_t>(i)) {
                error = what() + " is null";
                return false;
            }
            const Level* level = Find<Level>(element.objectId, what, error);
            if (level == nullptr) {
                return false;
            }
            items.push_back(*level);
        }
        // The array length is handed over as the capacity. The item count and length have been
        // checked against each other above, while version goes in just as it was read.
        auto rebuilt = SerializedList<Level>::FromParts(std::move(items), array->length, list->version);
        if (!rebuilt) {
            error = name + ": inconsistent list";
            return false;
        }
        // Assigned after the last check, so a list that fails leaves out as it was.
        out = std::move(*rebuilt);
        return true;
    }

    // Holds the read position and the first error. It refers to the caller's bytes without copying
    // them, so they must outlive the decoder.
    NrbfReader in_;
    size_t trailingBytes_ = 0;
    // Positive once the stream header has been read; that it names an existing save record is
    // checked in Resolve.
    int32_t rootId_ = 0;
    // Ids declared so far. Their name is not kept, because ReadLibrary accepts just one.
    std::unordered_set<int32_t> libraries_;
    // Objects that carry class metadata, by id (for ClassWithId records).
    std::unordered_map<int32_t, const ClassLayout*> metadata_;
    // Completed objects by id, filled in the first pass and only read in the second.
    std::unordered_map<int32_t, StoredObject> objects_;
};

}  // namespace

// Each call uses a fresh decoder, so nothing carries over from one save to the next.
SaveResult<DatosAGuardar> DecodeSave(std::span<const uint8_t> bytes, size_t* trailingBytes) {
    return SaveDecoder(bytes).Decode(trailingBytes);
}

}  // namespace zb
