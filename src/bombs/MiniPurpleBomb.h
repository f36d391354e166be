#pragma once
// One of the three small bombs a purple bomb drops along its path, one per
// tap. A dropped bomb falls: it comes straight down under gravity until it
// touches the ground's opaque pixels or a level object, and rests there; one
// that falls past the bottom of the view with nothing under it is gone. Where
// it comes to rest it links itself, with drawn lines, to every mini bomb
// around it, green or purple, whatever their state; then it waits. When a
// full-size explosion reaches it, or a linked mini explodes, it explodes
// after its distance from what set it off divided by 10 seconds, carving its
// own hole with a mini explosion, and sets off every mini linked to it.

#include <vector>

#include "bombs/ChainMini.h"
#include "engine/core/Object.h"

namespace engine {
class Collider;
class GameObject;
}  // namespace engine

namespace zb {

class MiniPurpleBomb : public ChainMini {
public:
    // --- state ----------------------------------------------------------------------
    engine::Ref<engine::GameObject> miniPurpleBombLRClone;
    bool landed = false;  // at rest on the ground or a level object

    // --- operations --------------------------------------------------------------------
    // Comes to rest where it is: held still, then linked to the minis around.
    void Land();
    // Below this world height, falling, a mini has nothing left to land on.
    static constexpr float kGoneBelowWorldY = -5.5f;

    void FixedUpdate() override;

protected:
    // Every mini, whatever its kind or state: minis that come later link to
    // this one themselves.
    bool LinksTo(const engine::GameObject&) const override { return true; }
    engine::Ref<engine::GameObject>& LastLinkObject() override { return miniPurpleBombLRClone; }
    // A level object (a beam, a platform) is solid: the mini rests on it.
    void OnOtherTrigger(engine::Collider& other) override;

private:
    std::vector<engine::Ref<class GroundScript>> grounds_;  // found at the first tick
};

}  // namespace zb
