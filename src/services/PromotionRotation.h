#pragma once
// The cross-promotion's rotation: which promoted game the one-video panel
// shows. The game state keeps the counter (`nextPromo`, written by the
// game's next save) and serves this interface (see support/ServedInterface.h).

#include <cstdint>

namespace zb {

class PromotionRotation {
public:
    // The rotation of the running game, or nullptr while no game state lives.
    static PromotionRotation* Current();

    // The panel is shown: the rotation moves on by one game.
    virtual void AdvancePromotion() = 0;
    // The counter brought within `count` promoted games (count is at least
    // one) and returned: the game whose turn it is, 0 to count - 1.
    virtual int32_t PromotionTurnAmong(int32_t count) = 0;

protected:
    PromotionRotation() = default;
    ~PromotionRotation() = default;
};

}  // namespace zb
