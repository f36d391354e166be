#pragma once
// A list that keeps the bookkeeping of the .NET generic list as it appears in
// a binary-serialized stream, so that a list read from a save file and written
// back (or built up by the same steps) gives the same bytes:
//  - capacity: the length of the item array. 0 for a list never added to, then
//    4, doubling whenever an Add finds it full; Clear keeps it.
//  - version: the modification counter raised by every Add and every Clear
//    (wrapping like a 32-bit counter); changing an item in place leaves it.
// The capacity is only a number: no storage is reserved for unused slots, so a
// large capacity read from a file costs nothing.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace zb {

template <typename T> class SerializedList {
public:
    // Largest item array the .NET runtime allows.
    static constexpr int32_t kMaxCapacity = 0x7FFFFFC7;
    static constexpr int32_t kDefaultCapacity = 4;

    SerializedList() = default;

    // Rebuilds a list from its serialized parts. Fails when the items do not
    // fit in the capacity or the capacity is out of range.
    static std::optional<SerializedList> FromParts(std::vector<T> items, int32_t capacity, int32_t version) {
        if (capacity < 0 || capacity > kMaxCapacity || items.size() > static_cast<size_t>(capacity)) {
            return std::nullopt;
        }
        SerializedList list;
        list.items_ = std::move(items);
        list.capacity_ = capacity;
        list.version_ = version;
        return list;
    }

    void Add(T item) {
        BumpVersion();
        if (items_.size() == static_cast<size_t>(capacity_)) {
            Grow();
        }
        items_.push_back(std::move(item));
    }

    void Clear() {
        BumpVersion();
        items_.clear();
    }

    size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    int32_t capacity() const { return capacity_; }
    int32_t version() const { return version_; }

    // In-place access: changing an item does not count as a modification.
    T& operator[](size_t index) { return items_[index]; }
    const T& operator[](size_t index) const { return items_[index]; }

    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

    const std::vector<T>& items() const { return items_; }

    bool operator==(const SerializedList&) const = default;

private:
    void BumpVersion() { version_ = static_cast<int32_t>(static_cast<uint32_t>(version_) + 1u); }

    void Grow() {
        const int64_t doubled = capacity_ == 0 ? kDefaultCapacity : int64_t{capacity_} * 2;
        const int64_t needed = static_cast<int64_t>(items_.size()) + 1;
        capacity_ = static_cast<int32_t>(std::max(std::min<int64_t>(doubled, kMaxCapacity), needed));
    }

    std::vector<T> items_;
    int32_t capacity_ = 0;
    int32_t version_ = 0;
};

}  // namespace zb
