// Writes a DatosAGuardar in the record order of the .NET serializer: objects
// are numbered when first referenced and written first-referenced first
// (root, the two lists, their item arrays, then the Level objects). Every list
// with an item array of length 0 shares one empty array object, as lists that
// were never added to do in .NET.

#include <array>

#include "state/save/NrbfWriter.h"
#include "state/save/SaveCodec.h"
#include "state/save/SaveSchema.h"

namespace zb {

namespace {

constexpr int32_t kRootId = 1;
constexpr int32_t kLibraryId = 2;
constexpr int32_t kFirstListId = 3;

// Bytes per Level object after the first (ClassWithId record and four Int32)
// and its array element reference; used to size the buffer once.
constexpr size_t kBytesPerLevel = 9 + 16 + 5;
constexpr size_t kFixedBytes = 1024;

struct ItemArray {
    int32_t id = 0;
    const SerializedList<Level>* list = nullptr;
};

}  // namespace

std::vector<uint8_t> EncodeSave(const DatosAGuardar& data) {
    namespace schema = save_schema;
    nrbf::NrbfWriter out;
    out.Reserve(kFixedBytes + (data.levels.size() + data.keyLevelsUnlocked.size()) * kBytesPerLevel);

    const std::array<const SerializedList<Level>*, 2> lists{&data.levels, &data.keyLevelsUnlocked};
    int32_t nextId = kFirstListId + static_cast<int32_t>(lists.size());

    // Number the item arrays in list order; the empty one is shared.
    std::array<int32_t, 2> arrayIdOfList{};
    std::array<ItemArray, 2> arrays{};
    size_t arrayCount = 0;
    int32_t emptyArrayId = 0;
    for (size_t i = 0; i < lists.size(); ++i) {
        if (lists[i]->capacity() == 0 && emptyArrayId != 0) {
            arrayIdOfList[i] = emptyArrayId;
            continue;
        }
        arrayIdOfList[i] = nextId++;
        if (lists[i]->capacity() == 0) {
            emptyArrayId = arrayIdOfList[i];
        }
        arrays[arrayCount++] = ItemArray{arrayIdOfList[i], lists[i]};
    }

    out.StreamHeader(kRootId);
    out.Library(kLibraryId, schema::kLibraryName);

    out.ClassWithMembersAndTypes(kRootId, schema::kRecordClass, kLibraryId);
    out.Boolean(data.muteMusic);
    out.Boolean(data.muteSfx);
    out.MemberReference(kFirstListId);
    out.Int32(data.nextPromo);
    out.Boolean(data.notificationsEnabled);
    out.Int32(data.levelKeys);
    out.Int32(data.concurrentDays);
    out.DateTime(data.lastConnection);
    out.Int32(data.totalScore);
    out.MemberReference(kFirstListId + 1);

    for (size_t i = 0; i < lists.size(); ++i) {
        const int32_t listId = kFirstListId + static_cast<int32_t>(i);
        if (i == 0) {
            out.SystemClassWithMembersAndTypes(listId, schema::kLevelListClass, kLibraryId);
        } else {
            out.ClassWithId(listId, kFirstListId);
        }
        out.MemberReference(arrayIdOfList[i]);
        out.Int32(static_cast<int32_t>(lists[i]->size()));
        out.Int32(lists[i]->version());
    }

    // The arrays number their Level objects as they reference them.
    const int32_t firstLevelId = nextId;
    for (size_t a = 0; a < arrayCount; ++a) {
        const SerializedList<Level>& list = *arrays[a].list;
        out.SingleClassArray(arrays[a].id, list.capacity(), schema::kLevelClassName, kLibraryId);
        for (size_t item = 0; item < list.size(); ++item) {
            out.MemberReference(nextId++);
        }
        out.Nulls(list.capacity() - static_cast<int32_t>(list.size()));
    }

    int32_t levelId = firstLevelId;
    for (size_t a = 0; a < arrayCount; ++a) {
        for (const Level& level : *arrays[a].list) {
            if (levelId == firstLevelId) {
                out.ClassWithMembersAndTypes(levelId, schema::kLevelClass, kLibraryId);
            } else {
                out.ClassWithId(levelId, firstLevelId);
            }
            out.Int32(level.numWorld);
            out.Int32(level.numLevel);
            out.Int32(level.numStars);
            out.Int32(level.highScore);
            ++levelId;
        }
    }

    out.MessageEnd();
    return out.Take();
}

}  // namespace zb
