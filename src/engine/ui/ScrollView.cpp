/*
 * Turns drags into moves of a content rectangle and, once released, carries it on by speed or
 * springs it back to the edge. The drag handlers move the content at once, from positions stored
 * when the drag began. LateUpdate then measures the speed of a running drag, or uses that speed to
 * glide, and at the end tells listeners of any change. Edges are judged in the viewport's local
 * space by OutOfBounds, and moves end in MoveContentTo, which holds locked axes still.
 */
#include "engine/ui/ScrollView.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {
// Resistance of a drag past the edge: the further out, the less it follows.
float RubberDelta(float overStretch, float viewSize) {
    if (viewSize <= 0.f) return 0.f;
    // The result keeps the sign of the stretch and stays below the view size however far the drag
    // goes: 100 past the edge of a 200 view gives (1 - 1/1.275) * 200, about 43.
    return (1.f - 1.f / (std::fabs(overStretch) * 0.55f / viewSize + 1.f)) * viewSize *
           (overStretch < 0.f ? -1.f : 1.f);
}

// A critically damped spring towards `target` that takes about `smoothTime`.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // Keeps the division below finite when elasticity is set to 0.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.f / smoothTime;
    const float x = omega * dt;
    // Stands in for exp(-x) and stays between 0 and 1 for long frames too, so the spring cannot
    // blow up. With smoothTime 0.1 and dt 0.02, x is 0.4 and decay about 0.67; from rest, 100
    // away, the first step covers about 6.
    const float decay = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float result = target + (change + temp) * decay;
    // Never past the target.
    if ((target - current > 0.f) == (result > target)) {
        result = target;
        velocity = 0.f;
    }
    return result;
}

bool Approximately(Vec2 a, Vec2 b) { return std::fabs(a.x - b.x) < 1e-4f && std::fabs(a.y - b.y) < 1e-4f; }
}  // namespace

void ScrollView::Awake() { EnsureMask(); }

void ScrollView::SetViewport(RectTransform* viewport) {
    viewport_.Reset(viewport);
    EnsureMask();
}

void ScrollView::EnsureMask() {
    // The call from Awake covers a viewport that was set while this still returned early.
    if (!IsAlive()) return;
    if (RectTransform* v = viewport(); v && !v->gameObject().GetComponent<RectMask>()) {
        v->gameObject().AddComponent<RectMask>();
    }
}

RectTransform* ScrollView::viewport() const {
    // An unset viewport falls back to this element's own rectangle, so setting it to null also
    // means "this element".
    if (RectTransform* v = viewport_.Get()) return v;
    return RectTransform::Of(gameObject());
}

ScrollView::Bounds ScrollView::ViewBounds() const {
    const RectTransform* v = viewport();
    if (!v) return {};
    const Rect r = v->rect();
    return {{r.x, r.y}, {r.x + r.width, r.y + r.height}};
}

ScrollView::Bounds ScrollView::ContentBounds() const {
    const RectTransform* c = content_.Get();
    const RectTransform* v = viewport();
    if (!c || !v) return {};
    // Measured in the viewport's space, so the result can be compared directly with ViewBounds.
    const Rect r = c->RectIn(*v);
    Bounds b{{r.x, r.y}, {r.x + r.width, r.y + r.height}};
    // Content smaller than the view counts as view-sized, placed by its pivot.
    const Bounds view = ViewBounds();
    // After this the bounds are at least view-sized, so content cannot lie inside both edges at
    // once. Content 60 high in a 100 view with pivot y 1 has 40 added below it and none above,
    // which holds its top to the view's top.
    const Vec2 excess = view.Size() - b.Size();
    const Vec2 pivot = c->pivot();
    if (excess.x > 0.f) {
        b.min.x -= excess.x * pivot.x;
        b.max.x += excess.x * (1.f - pivot.x);
    }
    if (excess.y > 0.f) {
        b.min.y -= excess.y * pivot.y;
        b.max.y += excess.y * (1.f - pivot.y);
    }
    return b;
}

Vec2 ScrollView::OutOfBounds(Vec2 delta) const {
    if (movement == ScrollMovement::Unrestricted) return {};
    const Bounds view = ViewBounds();
    const Bounds content = ContentBounds();
    Vec2 offset{};
    if (horizontal) {
        const float min = content.min.x + delta.x, max = content.max.x + delta.x;
        if (min > view.min.x)
            offset.x = view.min.x - min;
        else if (max < view.max.x)
            offset.x = view.max.x - max;
    }
    if (vertical) {
        const float min = content.min.y + delta.y, max = content.max.y + delta.y;
        if (max < view.max.y)
            offset.y = view.max.y - max;
        else if (min > view.min.y)
            offset.y = view.min.y - min;
    }
    return offset;
}

Vec2 ScrollView::normalizedPosition() const {
    const Bounds view = ViewBounds();
    const Bounds content = ContentBounds();
    auto axis = [](float viewMin, float viewSize, float contentMin, float contentSize) {
        const float hidden = contentSize - viewSize;
        // With nothing hidden there is no range to divide by, so the answer is one of the two
        // ends.
        if (hidden <= 1e-4f) return viewMin > contentMin ? 1.f : 0.f;
        // A view of 0..100 over content of -50..250 hides 200 and gives 50 / 200 = 0.25. The value
        // is not clamped: content pulled past an edge reads below 0 or above 1.
        return (viewMin - contentMin) / hidden;
    };
    return {axis(view.min.x, view.Size().x, content.min.x, content.Size().x),
            axis(view.min.y, view.Size().y, content.min.y, content.Size().y)};
}

// The inverse of normalizedPosition: finds where the content's lower left corner has to be and
// shifts the anchored position by the difference. With 200 hidden, 0.25 puts that corner 50 before
// the view's. Axes with nothing hidden stay put. Listeners hear of it in the next LateUpdate, not
// from here.
void ScrollView::SetNormalizedPosition(Vec2 position) {
    RectTransform* c = content_.Get();
    if (!c) return;
    const Bounds view = ViewBounds();
    const Bounds content = ContentBounds();
    const Vec2 hidden = content.Size() - view.Size();
    Vec2 delta{};
    if (hidden.x > 0.f) delta.x = (view.min.x - position.x * hidden.x) - content.min.x;
    if (hidden.y > 0.f) delta.y = (view.min.y - position.y * hidden.y) - content.min.y;
    MoveContentTo(c->anchoredPosition() + delta);
    // Otherwise an earlier glide would carry the content off the position just set.
    velocity_ = {};
}

void ScrollView::MoveContentTo(Vec2 anchored) {
    RectTransform* c = content_.Get();
    if (!c) return;
    const Vec2 now = c->anchoredPosition();
    if (!horizontal) anchored.x = now.x;
    if (!vertical) anchored.y = now.y;
    if (anchored != now) c->SetAnchoredPosition(anchored);
}

void ScrollView::OnUiBeginDrag(const PointerEvent& e) {
    RectTransform* c = content_.Get();
    RectTransform* v = viewport();
    if (!c || !v) return;
    // From where the finger went down, so the content keeps under it.
    const auto local = v->ScreenPointToLocal(e.pressPosition);
    // Without a start point dragging_ stays unset, and OnUiDrag ignores the moves that follow.
    if (!local) return;
    dragging_ = true;
    pointerStart_ = *local;
    contentStart_ = c->anchoredPosition();
}

void ScrollView::OnUiDrag(const PointerEvent& e) {
    RectTransform* c = content_.Get();
    RectTransform* v = viewport();
    if (!dragging_ || !c || !v) return;
    const auto local = v->ScreenPointToLocal(e.position);
    if (!local) return;
    // Worked out from the start of the drag, not from the last event, so the edge resistance below
    // is not applied on top of itself.
    Vec2 position = contentStart_ + (*local - pointerStart_);
    // OutOfBounds expects a move relative to where the content is now, hence the subtraction.
    const Vec2 offset = OutOfBounds(position - c->anchoredPosition());
    position += offset;
    // The offset has just put the content on the edge; elastic movement gives back part of the
    // overshoot. Clamped movement stays at the edge.
    if (movement == ScrollMovement::Elastic) {
        const Vec2 viewSize = ViewBounds().Size();
        if (offset.x != 0.f) position.x -= RubberDelta(offset.x, viewSize.x);
        if (offset.y != 0.f) position.y -= RubberDelta(offset.y, viewSize.y);
    }
    MoveContentTo(position);
}

void ScrollView::OnUiEndDrag(const PointerEvent&) { dragging_ = false; }

void ScrollView::OnDisable() {
    dragging_ = false;
    velocity_ = {};
}

void ScrollView::LateUpdate() {
    RectTransform* c = content_.Get();
    if (!c) return;
    const float dt = runtime().time().unscaledDeltaTime;
    // Taken before any movement, so a glide that crosses an edge in this frame is caught by the
    // spring in the next one, with its speed kept.
    const Vec2 offset = OutOfBounds({});
    if (!dragging_ && dt > 0.f && (offset != Vec2{} || velocity_ != Vec2{})) {
        Vec2 position = c->anchoredPosition();
        float* pos[2] = {&position.x, &position.y};
        float* vel[2] = {&velocity_.x, &velocity_.y};
        const float off[2] = {offset.x, offset.y};
        // Each axis chooses for itself: one can spring back while the other still glides. The
        // spring's target is the position plus the offset, which is the edge.
        for (int axis = 0; axis < 2; ++axis) {
            if (movement == ScrollMovement::Elastic && off[axis] != 0.f) {
                *pos[axis] = SmoothDamp(*pos[axis], *pos[axis] + off[axis], *vel[axis], elasticity, dt);
                if (std::fabs(*vel[axis]) < 1.f) *vel[axis] = 0.f;
            } else if (inertia) {
                *vel[axis] *= std::pow(decelerationRate, dt);
                // The power makes slowing independent of frame length: at 0.135, two half-second
                // frames keep the same share as one full second. It never reaches 0 by itself, so
                // slow speeds are cut off here.
                if (std::fabs(*vel[axis]) < 1.f) *vel[axis] = 0.f;
                *pos[axis] += *vel[axis] * dt;
            } else {
                *vel[axis] = 0.f;
            }
        }
        // Done after the step, so a clamped glide is never shown past the edge.
        if (movement == ScrollMovement::Clamped) position += OutOfBounds(position - c->anchoredPosition());
        MoveContentTo(position);
    }
    // The speed for the glide is gathered during the drag, from the distance moved since the last
    // frame. At dt 0.02 the new reading weighs 0.2, so one jerk does not decide it, and holding
    // still before release lets the speed fade. It needs a recorded position, and must run before
    // previousContent_ is updated below.
    if (dragging_ && inertia && dt > 0.f && hasPrevious_) {
        const Vec2 fresh = (c->anchoredPosition() - previousContent_) / dt;
        velocity_ = Vec2::Lerp(velocity_, fresh, std::min(1.f, dt * 10.f));
    }
    const Bounds bounds = ContentBounds();
    const Vec2 now = c->anchoredPosition();
    // Bounds are compared as well as position, since resized content can change the normalized
    // position without moving its anchor.
    if (!hasPrevious_ || !Approximately(now, previousContent_) || !Approximately(bounds.min, previousBounds_.min) ||
        !Approximately(bounds.max, previousBounds_.max)) {
        // The first pass just records a starting state. Position and bounds were read before this
        // call, so a listener that moves the content causes another notice next frame.
        if (hasPrevious_) onValueChanged.Invoke(normalizedPosition());
        previousContent_ = now;
        previousBounds_ = bounds;
        hasPrevious_ = true;
    }
}

}  // namespace engine::ui
