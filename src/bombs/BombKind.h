#pragma once
// The bomb kinds and everything that differs between them, in one table.
//
// A bomb's kind is told only by its object's name (level files and the
// queue's instances carry the template's name): a name containing a kind's
// mark is of that kind, the marks tried in table order; anything else is
// plain; mini bombs and their explosions also carry kMiniMark. KindOfBomb
// and IsMiniName are the only places that read a name for what it is.
//
// Adding a kind: a row here (its template is then registered, built and
// listed by the level scene from this row), its art under the row's names,
// and its behaviour.

#include <array>
#include <cstddef>
#include <string_view>

#include "engine/core/Math.h"

namespace zb {

enum class BombKind { Plain, Ghost, Green, Purple };

// What the player's finger on the play area does to a bomb of the kind in flight.
enum class BombPower {
    None,
    Steer,  // a drag pushes it toward the finger
    Split,  // a tap splits it into three mini bombs that stick and go off in a chain
    Drop,   // each tap drops one of its mini bombs where it is (up to `marks`)
};

struct BombKindFacts {
    BombKind kind;
    // The word in an object's name that marks the kind; empty for the plain kind.
    std::string_view nameMark;
    // The bomb template's name, as level files list it.
    std::string_view templateName;
    // The bomb's frames: art/bomb_<art>_idle0.png ... and bomb_<art>_explode0.png ...
    std::string_view art;
    engine::Color trail;
    // The success panel's icon of a bomb not spent: its template's name and its art.
    std::string_view scoreIconTemplate;
    std::string_view scoreIconArt;
    // Spin given at release, degrees per second.
    float releaseSpin;
    // Marks on the bomb's picture, one per mini bomb its power still holds,
    // shown (animator state `armedState`) while it is first in the queue and
    // hidden (`disarmedState`) otherwise. None for kinds without marks.
    int marks;
    std::string_view armedState;
    std::string_view disarmedState;
    BombPower power;
    // Linear drag of the bomb's body at release.
    float linearDrag;
    // The kind's mini bombs: their template's name (it carries kMiniMark and
    // the kind's mark) and their art (art/<miniArt>.png); empty without minis.
    std::string_view miniTemplateName;
    std::string_view miniArt;
};

// Plain first: level templates and the controller's bomb templates keep this order.
inline constexpr std::array<BombKindFacts, 4> kBombKinds{{
    {.kind = BombKind::Plain,
     .nameMark = "",
     .templateName = "Bomb",
     .art = "plain",
     .trail = {1.f, 0.85f, 0.55f, 0.8f},
     .scoreIconTemplate = "ScoreBomb",
     .scoreIconArt = "icon_bomb_plain",
     .releaseSpin = 500.f,
     .marks = 0,
     .armedState = "",
     .disarmedState = "",
     .power = BombPower::None,
     .linearDrag = 0.05f,
     .miniTemplateName = "",
     .miniArt = ""},
    {.kind = BombKind::Ghost,
     .nameMark = "Ghost",
     .templateName = "GhostBomb",
     .art = "ghost",
     .trail = {0.85f, 0.9f, 1.f, 0.8f},
     .scoreIconTemplate = "ScoreGhostBomb",
     .scoreIconArt = "icon_bomb_ghost",
     .releaseSpin = 500.f,
     .marks = 0,
     .armedState = "",
     .disarmedState = "",
     .power = BombPower::Steer,
     // Each steering update adds 0.01; from 0.1 a player steering every frame
     // of the flight gathers about 1.5 more before the spin dies down (2.5 s),
     // so the push stays useful the whole way while the growing drag brakes a
     // bomb held aloft.
     .linearDrag = 0.1f,
     .miniTemplateName = "",
     .miniArt = ""},
    {.kind = BombKind::Green,
     .nameMark = "Green",
     .templateName = "GreenBomb",
     .art = "green",
     .trail = {0.55f, 1.f, 0.5f, 0.8f},
     .scoreIconTemplate = "ScoreGreenBomb",
     .scoreIconArt = "icon_bomb_green",
     .releaseSpin = 500.f,
     .marks = 0,
     .armedState = "",
     .disarmedState = "",
     .power = BombPower::Split,
     .linearDrag = 0.05f,
     .miniTemplateName = "MiniGreenBomb",
     .miniArt = "mini_green"},
    // A purple bomb turns at half the speed of the others.
    {.kind = BombKind::Purple,
     .nameMark = "Purple",
     .templateName = "PurpleBomb",
     .art = "purple",
     .trail = {0.8f, 0.55f, 1.f, 0.8f},
     .scoreIconTemplate = "ScorePurpleBomb",
     .scoreIconArt = "icon_bomb_purple",
     .releaseSpin = 250.f,
     .marks = 3,
     .armedState = "PurpleON",
     .disarmedState = "PurpleOff",
     .power = BombPower::Drop,
     .linearDrag = 0.05f,
     .miniTemplateName = "MiniPurpleBomb",
     .miniArt = "mini_purple"},
}};

// The rows stand in the enumeration's order, so a kind is also its row's index.
constexpr bool RowsFollowTheEnumeration() {
    for (size_t i = 0; i < kBombKinds.size(); ++i) {
        if (static_cast<size_t>(kBombKinds[i].kind) != i) return false;
    }
    return true;
}
static_assert(RowsFollowTheEnumeration(), "kBombKinds must list the kinds in BombKind's order");

constexpr size_t IndexOf(BombKind kind) { return static_cast<size_t>(kind); }

// The row of `kind`.
constexpr const BombKindFacts& FactsOf(BombKind kind) { return kBombKinds[IndexOf(kind)]; }

// The kind of the bomb (or mini bomb) whose object is called `name`.
constexpr BombKind KindOfBomb(std::string_view name) {
    for (const BombKindFacts& facts : kBombKinds) {
        if (!facts.nameMark.empty() && name.find(facts.nameMark) != std::string_view::npos) return facts.kind;
    }
    return BombKind::Plain;
}

// Mini bombs, and the explosion objects of their pool, carry this word in
// their names besides their kind's mark.
inline constexpr std::string_view kMiniMark = "Mini";

constexpr bool IsMiniName(std::string_view name) { return name.find(kMiniMark) != std::string_view::npos; }

// The row of the bomb whose object is called `name`.
constexpr const BombKindFacts& FactsOfBomb(std::string_view name) { return FactsOf(KindOfBomb(name)); }

}  // namespace zb
