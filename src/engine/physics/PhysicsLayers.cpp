/*
 * Keeps two tables for the 32 layers: a name per layer, where an empty string marks a free slot,
 * and a row of 32 bits per layer saying which layers it touches. Lookups by name scan the first
 * table, and Define and Mask build on that scan. SetCollides writes both rows of a pair, so
 * Collides needs to read just one.
 */
#include "engine/physics/PhysicsLayers.h"

#include "engine/core/Log.h"

namespace engine {

PhysicsLayers::PhysicsLayers() {
    names_[0] = "Default";
    matrix_.fill(kAllLayers);
}

void PhysicsLayers::SetName(int layer, std::string name) {
    if (layer < 0 || layer >= kCount) {
        Log::Warning("physics layer " + std::to_string(layer) + " is out of range 0..31; name '" + name + "' ignored");
        return;
    }
    names_[static_cast<size_t>(layer)] = std::move(name);
}

const std::string& PhysicsLayers::Name(int layer) const {
    static const std::string kNone;
    return layer >= 0 && layer < kCount ? names_[static_cast<size_t>(layer)] : kNone;
}

int PhysicsLayers::NameToLayer(std::string_view name) const {
    if (name.empty()) return -1;
    for (int i = 0; i < kCount; ++i) {
        // Names are not checked for duplicates, so the lowest layer wins when two share a name.
        if (names_[static_cast<size_t>(i)] == name) return i;
    }
    return -1;
}

int PhysicsLayers::Define(std::string_view name) {
    if (const int existing = NameToLayer(name); existing >= 0) return existing;
    if (name.empty()) return -1;
    for (int i = 0; i < kCount; ++i) {
        if (names_[static_cast<size_t>(i)].empty()) {
            names_[static_cast<size_t>(i)] = std::string(name);
            return i;
        }
    }
    Log::Warning("no free physics layer for '" + std::string(name) + "'");
    return -1;
}

LayerMask PhysicsLayers::Mask(std::initializer_list<std::string_view> names) const {
    LayerMask mask = 0;
    for (std::string_view name : names) {
        const int layer = NameToLayer(name);
        if (layer < 0) {
            Log::Warning("unknown physics layer '" + std::string(name) + "' left out of a layer mask");
            continue;
        }
        mask |= MaskOf(layer);
    }
    return mask;
}

bool PhysicsLayers::Collides(int a, int b) const {
    a = Normalize(a);
    b = Normalize(b);
    return (matrix_[static_cast<size_t>(a)] & MaskOf(b)) != 0;
}

void PhysicsLayers::SetCollides(int a, int b, bool collide) {
    if (a < 0 || a >= kCount || b < 0 || b >= kCount) {
        Log::Warning("physics layer pair " + std::to_string(a) + "/" + std::to_string(b) + " is out of range; ignored");
        return;
    }
    // Grows even when the bits already had this value; PhysicsWorld then tests its kept trigger
    // overlaps afresh.
    ++revision_;
    // For the pair 3/5 this changes bit 5 (0x20) of row 3 and bit 3 (0x08) of row 5.
    auto set = [&](int row, int column) {
        LayerMask& m = matrix_[static_cast<size_t>(row)];
        m = collide ? (m | MaskOf(column)) : (m & ~MaskOf(column));
    };
    set(a, b);
    set(b, a);
}

}  // namespace engine
