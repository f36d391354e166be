#pragma once
// Named physics layers and the matrix of which layers touch which.
//
// A game object's layer (GameObject::layer(), 0..31) picks its row. Layer 0
// is named "Default"; other names are given by the game. Every pair of layers
// touches until the matrix says otherwise. The matrix is read when two
// colliders come near each other (and at every query): set it up before the
// colliders meet. Contacts that already exist carry on until they end, and
// two colliders that were kept apart while already overlapping are looked
// at again once one of them moves.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

using LayerMask = uint32_t;
inline constexpr LayerMask kAllLayers = 0xFFFFFFFFu;

class PhysicsLayers {
public:
    static constexpr int kCount = 32;

    PhysicsLayers();

    // Names `layer` (0..31). An empty name frees it. Out of range: logged, ignored.
    void SetName(int layer, std::string name);
    // The name of `layer`, or "" when it has none or is out of range.
    const std::string& Name(int layer) const;
    // The layer called `name`, or -1.
    int NameToLayer(std::string_view name) const;
    // The layer called `name`; names the first free layer when there is none
    // yet. -1 (logged) when all 32 are taken.
    int Define(std::string_view name);
    // The mask of the named layers. Unknown names are logged and left out.
    LayerMask Mask(std::initializer_list<std::string_view> names) const;
    static constexpr LayerMask MaskOf(int layer) {
        return layer >= 0 && layer < kCount ? (LayerMask{1} << layer) : LayerMask{0};
    }

    bool Collides(int a, int b) const;
    void SetCollides(int a, int b, bool collide);
    // Grows whenever the collision matrix changes.
    uint64_t revision() const { return revision_; }
    // Layers outside 0..31 are treated as layer 0.
    static int Normalize(int layer) { return layer >= 0 && layer < kCount ? layer : 0; }

private:
    std::array<std::string, kCount> names_;
    std::array<LayerMask, kCount> matrix_;
    uint64_t revision_ = 0;
};

}  // namespace engine
