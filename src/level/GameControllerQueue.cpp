// The bomb queue beside the launcher and the hook: moving bombs to their
// slots, hooking and unhooking the first one, advancing when a bomb is spent,
// switching the first two, making room for won bombs, and the rubber bands.

#include <algorithm>
#include <string>
#include <string_view>

#include "bombs/Bomb.h"
#include "bombs/BombKind.h"
#include "bombs/BombNotifications.h"
#include "bombs/BombPowerBehaviour.h"
#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/graphics/Animator.h"
#include "engine/graphics/LineRenderer.h"
#include "engine/ui/Button.h"
#include "level/GameController.h"
#include "level/ObjectSwitches.h"
#include "support/NotificationCenter.h"

namespace zb {

namespace {

constexpr float kQueueStepDelay = 0.1f;
// SetFirstBomb waits this twice, so a bomb counts as ready half a real second after that sequence
// starts.
constexpr float kHookSettleDelay = 0.25f;
constexpr float kSwitchSpeed = 10.f;
constexpr float kSwitchDelay = 0.3f;
constexpr float kAdvanceSpeed = 10.f;
constexpr float kStepBackSpeed = 9.f;
constexpr float kStepBackDelay = 0.05f;
constexpr float kWonBombSpeed = 10.f;
constexpr float kWonTrainDelay = 0.2f;
// The won bombs fly in as a train behind the first: its speed, and how much
// slower each follower goes than the one ahead (the second and third by
// more, the rest by less, so the train closes up).
constexpr float kWonTrainSpeed = 8.f;
constexpr float kSecondFollowerSlowdown = 2.f;
constexpr float kThirdFollowerSlowdown = 1.2f;
constexpr float kLaterFollowerSlowdown = 0.8f;

// `follower` is the bomb's index in the queue, and the slowdowns add up along the train. In the
// first pass followers 2, 3 and 4 go at 8 - 2 = 6, then 6 - 1.2 = 4.8, then 4.8 - 0.8 = 4 units
// per second.
float FollowerSlowdown(int follower) {
    if (follower >= 4) return kLaterFollowerSlowdown;
    return follower == 3 ? kThirdFollowerSlowdown : kSecondFollowerSlowdown;
}

void SetUniformScale(engine::GameObject& object, float scale) {
    object.transform().SetLocalScale({scale, scale, scale});
}

// Plays a state on the animator of a bomb's picture (its first child).
void PlayPictureState(engine::GameObject& bomb, std::string_view state) {
    // A bomb without a child, or whose first child has no animator, is passed over silently.
    engine::GameObject* picture = bomb.GetChild(0);
    engine::Animator* animator = picture ? picture->GetComponent<engine::Animator>() : nullptr;
    if (animator) animator->Play(state);
}

}  // namespace

engine::Sequence GameController::MoveToPosition(ObjectRef bombToMove, ObjectRef posObjetive, float speed) {
    for (;;) {
        // Both references are looked up again each frame, since the bomb or the slot may be
        // destroyed while the sequence waits; the move then simply ends.
        engine::GameObject* bomb = bombToMove.Get();
        engine::GameObject* slot = posObjetive.Get();
        if (!bomb || !slot) co_return;
        const engine::Vec3 target = slot->transform().position();
        const engine::Vec3 current = bomb->transform().position();
        if (current == target) co_return;
        bomb->transform().SetPosition(
            engine::math::MoveTowards(current, target, speed * bomb->runtime().time().deltaTime));
        co_await engine::Wait::ScaledFrame();
    }
}

// Sends each bomb to the slot of its own index, so after the first has left the queue the same
// call moves all the others up one place. Bombs beyond the last slot are not touched. The bounds
// are tested again on each pass because the queue can change during the delay between bombs.
engine::Sequence GameController::SetBombs(float speed) {
    if (score_.AllDestroyed()) co_return;  // nothing more goes on the hook
    ShowReloading(!levelBombs.empty());
    for (size_t i = 0; i < levelBombs.size() && i < bombPositions.size(); ++i) {
        engine::GameObject* bomb = levelBombs[i].Get();
        if (!bomb) continue;
        bomb->SetActive(true);
        // The name is cleared by the first live bomb the loop meets, so just that one skips the
        // slot's scale and the ones after it are scaled as usual.
        if (fields_.awardedBombName) {
            fields_.awardedBombName.reset();  // the awarded bomb keeps the scale it grows to
        } else if (i < bombScales.size()) {
            SetUniformScale(*bomb, bombScales[i]);
        }
        Run(MoveToPosition(levelBombs[i], bombPositions[i], speed));
        // Runs beside the move rather than after it: the first bomb is hooked by a timer, not by
        // its arrival at the slot.
        if (i == 0) Run(SetFirstBomb());
        co_await engine::Wait::Seconds(kQueueStepDelay);
    }
}

// Readies the first bomb in two steps: after the first wait it becomes launchable and its picture
// is armed, after the second the buttons and the listeners are told.
engine::Sequence GameController::SetFirstBomb() {
    co_await engine::Wait::RealSeconds(kHookSettleDelay);
    // The queue may have emptied, or its first bomb been destroyed, during the wait.
    if (levelBombs.empty() || !levelBombs[0]) co_return;
    SetBombOnHook(*levelBombs[0], true);
    CheckPurpleBombOn();
    co_await engine::Wait::RealSeconds(kHookSettleDelay);
    IsBombOnTheHook(true);
}

void GameController::IsBombOnTheHook(bool value) {
    queue_.SetOnHook(value);
    if (value) ShowReloading(false);
    if (engine::GameObject* extra = extraBombButton.Get()) {
        if (auto* button = extra->GetComponent<engine::ui::Button>()) button->SetInteractable(value);
    }
    // isBombOnTheHook is a view of the queue's flag, so this must come after SetOnHook. A lone
    // bomb has nothing to switch with, hence the size test.
    if (engine::ui::Button* button = switchButton.Get())
        button->SetInteractable(isBombOnTheHook && levelBombs.size() > 1);
    if (value) NotificationCenter::DefaultCenter().PostNotification(*this, notify::kIsBombOnTheHook);
}

void GameController::ShowReloading(bool shown) { SetActive(reloadIndicator, shown); }

// The bomb keeps its place at the front of the queue; it just stops being launchable, and its
// picture, the arrow and the buttons follow.
void GameController::ResetBombToQueue() {
    if (levelBombs.empty()) return;
    if (engine::GameObject* first = levelBombs[0].Get()) SetBombOnHook(*first, false);
    CheckPurpleBombOff();
    HideArrow();
    IsBombOnTheHook(false);
}

void GameController::RemoveBomb(engine::GameObject& bomb) {
    // The blast of this bomb caught the extra bomb: it stays first in the
    // queue until the won bombs have arrived (AddExtraBombsCoroutine).
    if (queue_.TakeCapture()) return;
    // The bomb leaves the queue before the emptiness test below, which decides between the level's
    // end and the next bomb: with one bomb left the queue is now empty and the level finishes.
    queue_.Remove(bomb);
    runtime().Destroy(bomb);
    if (levelBombs.empty()) {
        Run(FinishedLevel());
    } else {
        Run(SetBombs(kAdvanceSpeed));
    }
}

void GameController::AddExtraBombs(const engine::Template& prefabExtraBomb, int32_t numExtraBombs,
                                   engine::Transform& transformExraBomb) {
    // The won bombs all start from the point where the extra bomb stood, which is hidden once they
    // exist.
    const engine::Vec3 at = transformExraBomb.position();
    for (int32_t i = 0; i < numExtraBombs; ++i) {
        engine::InstantiateParams params;
        params.parent = baseGame.Get();
        params.position = at;
        params.rotation = 0.f;
        // Bomb templates are stored hidden; the won bombs are seen flying in.
        params.active = true;
        engine::GameObject& won = runtime().Instantiate(prefabExtraBomb, params);
        queue_.InsertWon(ObjectRef(&won));
    }
    transformExraBomb.gameObject().SetActive(false);
    Run(AddExtraBombsCoroutine(numExtraBombs));
}

// Makes room and flies the won bombs in at the same time, but waits for the won ones alone. With
// two won, a queue of spent, W, W, A, B becomes W, W, A, B once the spent bomb is dropped, and
// SetBombs then moves everyone up one slot.
engine::Sequence GameController::AddExtraBombsCoroutine(int32_t numExtraBombs) {
    Run(MoveBombsBack(numExtraBombs));
    const engine::SequenceHandle train = Run(MoveExtraBombs(numExtraBombs));
    co_await engine::Wait::For(train);
    if (!levelBombs.empty()) {
        // The spent bomb whose blast caught the extra bomb. If it has not
        // reported yet it never will (it is destroyed here), so the capture
        // flag must not wait for it and hold back the next spent bomb.
        queue_.SetExtraBombCaptured(false);
        // Destroyed before DropFirst, which takes away the entry it is reached through. An entry
        // whose bomb is already gone is still dropped, or it would keep the first slot.
        if (engine::GameObject* spent = levelBombs[0].Get()) runtime().Destroy(*spent);
        queue_.DropFirst();
    }
    Run(SetBombs(kAdvanceSpeed));
}

engine::Sequence GameController::MoveBombsBack(int32_t numExtraBombs) {
    const int lastSlot = static_cast<int>(bombPositions.size()) - 1;
    // Works from the back to the first bomb behind the won ones, as index 0 is the spent bomb and
    // 1 to numExtraBombs are the won. With two won, six in the queue and five slots, it visits 5,
    // 4 and 3: bomb 5 is hidden, 4 and 3 go to their own slots.
    for (int i = static_cast<int>(levelBombs.size()) - 1; i >= numExtraBombs + 1; --i) {
        if (i >= static_cast<int>(levelBombs.size())) continue;  // the queue shrank meanwhile
        engine::GameObject* bomb = levelBombs[static_cast<size_t>(i)].Get();
        if (bomb) {
            if (i > lastSlot) {
                if (lastSlot >= 0 && bombPositions[static_cast<size_t>(lastSlot)]) {
                    // A bomb without a slot waits hidden half a unit to the left of the last one,
                    // so that it comes in from there when SetBombs shows it again.
                    bomb->transform().SetPosition(bombPositions[static_cast<size_t>(lastSlot)]->transform().position() +
                                                  engine::Vec3{-0.5f, 0.f, 0.f});
                }
                bomb->SetActive(false);
            } else {
                if (static_cast<size_t>(i) < bombScales.size())
                    SetUniformScale(*bomb, bombScales[static_cast<size_t>(i)]);
                Run(MoveToPosition(levelBombs[static_cast<size_t>(i)], bombPositions[static_cast<size_t>(i)],
                                   kStepBackSpeed));
            }
        }
        co_await engine::Wait::Seconds(kStepBackDelay);
    }
}

// Each pass brings the whole remaining train to one slot, and its leader stays there. With three
// won, the first pass takes bombs 1, 2 and 3 to slot 1, the next takes 2 and 3 on to slot 2, and
// the last takes 3 to slot 3.
engine::Sequence GameController::MoveExtraBombs(int32_t numExtraBombs) {
    const int slots = static_cast<int>(bombPositions.size());
    for (int i = 1; i <= numExtraBombs; ++i) {
        if (i >= slots || i >= static_cast<int>(levelBombs.size())) {
            engine::Log::Warning("won bomb " + std::to_string(i) + " has no queue slot to go to");
            break;
        }
        // Starts afresh on each pass, so in the second pass follower 3 goes at 8 - 1.2 = 6.8 units
        // per second instead of 4.8.
        float followerSpeed = kWonTrainSpeed;
        const size_t slot = static_cast<size_t>(i);
        const float slotScale = slot < bombScales.size() ? bombScales[slot] : 1.f;
        if (engine::GameObject* bomb = levelBombs[slot].Get()) SetUniformScale(*bomb, slotScale);
        const engine::SequenceHandle lead = Run(MoveToPosition(levelBombs[slot], bombPositions[slot], kWonBombSpeed));
        // A lone won bomb has no follower to wait for below, so its own move is awaited here.
        if (numExtraBombs <= 1) co_await engine::Wait::For(lead);
        for (int j = i + 1; j <= numExtraBombs && j < static_cast<int>(levelBombs.size()); ++j) {
            followerSpeed -= FollowerSlowdown(j);
            const size_t follower = static_cast<size_t>(j);
            // Followers take the scale of the slot they are heading for, not of their final one,
            // and are scaled again on the next pass.
            if (engine::GameObject* bomb = levelBombs[follower].Get()) SetUniformScale(*bomb, slotScale);
            const engine::SequenceHandle move =
                Run(MoveToPosition(levelBombs[follower], bombPositions[slot], followerSpeed));
            // The last follower is the slowest, so waiting for it alone covers those ahead of it.
            if (j == numExtraBombs) co_await engine::Wait::For(move);
        }
        co_await engine::Wait::Seconds(kWonTrainDelay);
    }
}

void GameController::SwitchBomb() {
    if (levelBombs.size() < 2) return;
    // The two bombs trade their slots' scales as well as their places.
    ZB_ASSERT(bombScales.size() >= 2, "the queue's scales table has fewer than two slots");
    // Disabled at once, so that a second press cannot start another switch while the bombs are
    // still crossing.
    if (engine::ui::Button* button = switchButton.Get()) button->SetInteractable(false);
    HideArrow();
    // Must come before the switch, because it acts on whichever bomb is first and that has to be
    // the one leaving the hook.
    CheckPurpleBombOff();
    Run(SwitchingBombs());
}

engine::Sequence GameController::SwitchingBombs() {
    if (levelBombs.size() < 2 || bombPositions.size() < 2) co_return;
    DisableHangs();
    if (engine::GameObject* first = levelBombs[0].Get()) {
        SetBombOnHook(*first, false);
        Run(MoveToPosition(levelBombs[0], bombPositions[1], kSwitchSpeed));
        SetUniformScale(*first, bombScales[1]);
    }
    if (engine::GameObject* second = levelBombs[1].Get()) {
        Run(MoveToPosition(levelBombs[1], bombPositions[0], kSwitchSpeed));
        SetUniformScale(*second, bombScales[0]);
    }
    // The moves already running hold their own references to bomb and slot, so reordering the
    // queue does not redirect them.
    queue_.SwapFirstTwo();
    PlaySfx(woosh, 1.f);

    co_await engine::Wait::Seconds(kSwitchDelay);

    // Index 0 is now the bomb that came from the second slot. The queue is tested again because it
    // may have changed during the delay.
    if (!levelBombs.empty()) {
        if (engine::GameObject* first = levelBombs[0].Get()) SetBombOnHook(*first, true);
        CheckPurpleBombOn();
    }
    EnableHangs();
    if (engine::ui::Button* button = switchButton.Get()) button->SetInteractable(true);
}

void GameController::EnableHangs() {
    if (engine::LineRenderer* band = rightHang.Get()) band->SetEnabled(true);
    if (engine::LineRenderer* band = leftHang.Get()) band->SetEnabled(true);
}

void GameController::DisableHangs() {
    if (engine::LineRenderer* band = rightHang.Get()) band->SetEnabled(false);
    if (engine::LineRenderer* band = leftHang.Get()) band->SetEnabled(false);
}

engine::LineRenderer* GameController::GetRightHang() const { return rightHang.Get(); }
engine::LineRenderer* GameController::GetLeftHang() const { return leftHang.Get(); }

// Works for the first bomb of any kind: the kind is read from the object's name, its power, if it
// has one, is told, and the picture changes only when the kind's facts name an armed state.
void GameController::CheckPurpleBombOn() {
    if (levelBombs.empty() || !levelBombs[0]) return;
    engine::GameObject& first = *levelBombs[0];
    const BombKind kind = KindOfBomb(first.name());
    if (BombPowerBehaviour* power = PowerOf(kind)) power->BombComesFirst(first);
    const BombKindFacts& facts = FactsOf(kind);
    if (!facts.armedState.empty()) PlayPictureState(first, facts.armedState);
}

// Undoes just the picture; the power gets no call here. It has to run while the bomb concerned is
// still first in the queue.
void GameController::CheckPurpleBombOff() {
    if (levelBombs.empty() || !levelBombs[0]) return;
    engine::GameObject& first = *levelBombs[0];
    const BombKindFacts& facts = FactsOfBomb(first.name());
    if (!facts.disarmedState.empty()) PlayPictureState(first, facts.disarmedState);
}

}  // namespace zb
