// Telling bomb kinds apart by their objects' names, and the facts of each kind.

#include "bombs/BombKind.h"

#include <gtest/gtest.h>

#include <string_view>

namespace zb {
namespace {

TEST(BombKind, NamesAreToldApartByTheirKindsMarkWhateverSurroundsIt) {
    struct Case {
        std::string_view name;
        BombKind kind;
        bool mini;
    };
    // Kind and mini are judged separately: "MiniExplosion3" carries no kind mark and falls back to
    // Plain, yet counts as mini. The empty name takes the same fallback.
    const Case cases[] = {
        {"Bomb", BombKind::Plain, false},
        {"GhostBomb", BombKind::Ghost, false},
        {"GreenBomb(Clone)", BombKind::Green, false},
        {"PurpleBomb", BombKind::Purple, false},
        {"MiniGreenBomb", BombKind::Green, true},
        {"MiniPurpleBomb 2", BombKind::Purple, true},
        {"MiniExplosion3", BombKind::Plain, true},
        {"", BombKind::Plain, false},
        {"purplebomb", BombKind::Plain, false},  // the marks are case-sensitive
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KindOfBomb(c.name), c.kind) << c.name;
        EXPECT_EQ(IsMiniName(c.name), c.mini) << c.name;
    }
}

TEST(BombKind, EachTemplateNameIsReadBackAsItsOwnKind) {
    for (const BombKindFacts& facts : kBombKinds) {
        EXPECT_EQ(KindOfBomb(facts.templateName), facts.kind) << facts.templateName;
        // Compares addresses, so FactsOfBomb must return a reference into kBombKinds; an equal
        // copy would fail.
        EXPECT_EQ(&FactsOfBomb(facts.templateName), &facts);
        // Both sides must agree: a kind with marks needs an armedState, and one without marks must
        // leave it empty.
        EXPECT_EQ(facts.armedState.empty(), facts.marks == 0) << "marks come with their animator states";
    }
    // Pins the spins that the release tests expect from a launched bomb.
    EXPECT_EQ(FactsOfBomb("PurpleBomb").releaseSpin, 250.f);
    EXPECT_EQ(FactsOfBomb("GhostBomb").releaseSpin, 500.f);
}

}  // namespace
}  // namespace zb
