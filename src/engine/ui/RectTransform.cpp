/*
 * Keeps an element's anchored position and its Transform's local position in step. Setters first
 * absorb any direct move of the Transform, then change their value, then Resync writes the new
 * local position. The fields anchored_, writtenLocal_ and written_ are mutable because a const
 * read such as anchoredPosition may have to absorb a move too. Sizes come from the current values
 * up the parent chain, whereas the screen conversions also use the corners stored by the last
 * SetPlacement.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/Input.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {

namespace {
Vec2 Mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
}  // namespace

RectTransform* RectTransform::Of(const GameObject& object) {
    // Elements are made with their RectTransform first, so this is usually
    // settled by the first component.
    for (const auto& c : object.components()) {
        if (!c->IsAlive()) continue;
        if (auto* rt = dynamic_cast<RectTransform*>(c.get())) return rt;
    }
    return nullptr;
}

RectTransform& RectTransform::Create(Runtime& runtime, std::string name, GameObject* parent) {
    GameObject& o = runtime.CreateObject(std::move(name), parent);
    return o.AddComponent<RectTransform>();
}

RectTransform& RectTransform::CreateAt(Runtime& runtime, std::string name, GameObject& parent, Vec2 anchor, Vec2 size,
                                       Vec2 position) {
    RectTransform& rect = Create(runtime, std::move(name), &parent);
    rect.SetAnchors(anchor, anchor);
    // With the pivot on the anchor, `position` is the gap between matching points: anchor (1, 1)
    // and position (-10, -10) put the upper-right corner 10 units inside the parent's.
    rect.SetPivot(anchor);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    return rect;
}

void RectTransform::SetOwnCanvas(Canvas* canvas) { ownCanvas_.Reset(canvas); }

void RectTransform::SetPlacement(const ElementPlacement& p, Canvas* canvas) {
    placement_ = p;
    if (canvas_.Get() != canvas) canvas_.Reset(canvas);
}

Canvas* RectTransform::canvas() const { return canvas_.Get(); }

RectTransform* RectTransform::ParentElement() const {
    GameObject* p = gameObject().parent();
    return p ? Of(*p) : nullptr;
}

Vec2 RectTransform::SizeIn(Vec2 parentSize) const {
    if (const Canvas* c = ownCanvas_.Get()) return c->size();
    // The anchored share of the parent plus the extra: in a parent 800 wide, anchors 0 to 1 with a
    // delta of -40 give 760.
    return Mul(parentSize, anchorMax_ - anchorMin_) + sizeDelta_;
}

// Climbs the parents until one has its own canvas or there is no parent element, where the
// reference size stands in.
Vec2 RectTransform::size() const {
    if (const Canvas* c = ownCanvas_.Get()) return c->size();
    const RectTransform* parent = ParentElement();
    return SizeIn(parent ? parent->size() : Input::kReferenceSize);
}

Rect RectTransform::rect() const {
    const Vec2 s = size();
    return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

// Measured from the parent's pivot: in a parent 800 wide with pivot 0.5, an anchor point at 0 lies
// at 800 * (0 - 0.5) = -400.
Vec2 RectTransform::AnchorOffset(Vec2 parentSize, Vec2 parentPivot) const {
    // The anchors' reference point for the pivot, as a fraction of the parent.
    const Vec2 anchorRef = anchorMin_ + Mul(anchorMax_ - anchorMin_, pivot_);
    return Mul(parentSize, anchorRef - parentPivot);
}

void RectTransform::AdoptTransform(Vec2 parentSize, Vec2 parentPivot) const {
    // Until now nothing tied the two together: the Transform may have been
    // placed before this element was added, or moved before anything laid it
    // out. Its place stands, and the anchored position is read from it.
    const Vec2 now = transform().localPosition().xy();
    anchored_ = now - AnchorOffset(parentSize, parentPivot);
    writtenLocal_ = now;
    written_ = true;
}

void RectTransform::AbsorbTransformMoves() const {
    if (ownCanvas_) return;
    if (!written_) {
        const RectTransform* parent = ParentElement();
        AdoptTransform(parent ? parent->size() : Input::kReferenceSize, parent ? parent->pivot() : Vec2{0.f, 0.f});
        return;
    }
    const Vec2 now = transform().localPosition().xy();
    // A difference from the last written value means that the Transform was moved directly; the
    // same step is added to the anchored position.
    if (now != writtenLocal_) {
        anchored_ += now - writtenLocal_;
        writtenLocal_ = now;
    }
}

void RectTransform::SyncTransform(Vec2 parentSize, Vec2 parentPivot) {
    if (ownCanvas_) return;  // the canvas places its own root
    if (!written_) {
        AdoptTransform(parentSize, parentPivot);
    } else {
        // Must come before the local position is recomputed, or a direct move would be overwritten
        // and lost.
        AbsorbTransformMoves();
    }
    const Vec2 local = AnchorOffset(parentSize, parentPivot) + anchored_;
    const Vec3 current = transform().localPosition();
    // Depth is not part of the layout, so z is kept.
    if (current.xy() != local) transform().SetLocalPosition({local.x, local.y, current.z});
    // Recorded so that this write is not taken for a direct move next time.
    writtenLocal_ = local;
}

void RectTransform::Resync() {
    if (ownCanvas_) return;
    const RectTransform* parent = ParentElement();
    SyncTransform(parent ? parent->size() : Input::kReferenceSize, parent ? parent->pivot() : Vec2{0.f, 0.f});
}

Vec2 RectTransform::anchoredPosition() const {
    AbsorbTransformMoves();
    return anchored_;
}

// The pending move is absorbed while the Transform still matches the old anchors. The anchored
// position itself stays, so the element shifts with its anchor point.
void RectTransform::SetAnchorMin(Vec2 a) {
    AbsorbTransformMoves();
    anchorMin_ = a;
    Resync();
}

void RectTransform::SetAnchorMax(Vec2 a) {
    AbsorbTransformMoves();
    anchorMax_ = a;
    Resync();
}

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    AbsorbTransformMoves();
    anchorMin_ = min;
    anchorMax_ = max;
    Resync();
}

void RectTransform::SetPivot(Vec2 p) {
    AbsorbTransformMoves();
    pivot_ = p;
    Resync();
}

void RectTransform::SetAnchoredPosition(Vec2 p) {
    AbsorbTransformMoves();
    anchored_ = p;
    Resync();
}

void RectTransform::SetSizeDelta(Vec2 s) {
    AbsorbTransformMoves();
    sizeDelta_ = s;
    Resync();
}

void RectTransform::Stretch() {
    AbsorbTransformMoves();
    anchorMin_ = {0.f, 0.f};
    anchorMax_ = {1.f, 1.f};
    sizeDelta_ = {};
    anchored_ = {};
    Resync();
}

// Absorbing first uses up any pending move, which would otherwise be added to the driven position
// at the next sync. There is no Resync here: the Transform keeps its old place until SyncTransform
// runs.
void RectTransform::SetDriven(Vec2 anchorMin, Vec2 anchorMax, Vec2 anchoredPosition, Vec2 sizeDelta) {
    AbsorbTransformMoves();
    anchorMin_ = anchorMin;
    anchorMax_ = anchorMax;
    anchored_ = anchoredPosition;
    sizeDelta_ = sizeDelta;
}

void RectTransform::SetSizeKeepingAnchors(Vec2 size) {
    const RectTransform* parent = ParentElement();
    const Vec2 parentSize = parent ? parent->size() : Input::kReferenceSize;
    // Takes off what the anchors already give: for 500 in a parent 800 wide with anchors 0.25 to
    // 0.75, the delta is 500 - 400 = 100.
    SetSizeDelta(size - Mul(parentSize, anchorMax_ - anchorMin_));
}

void RectTransform::SetWidthKeepingAnchors(float width) { SetSizeKeepingAnchors({width, size().y}); }
void RectTransform::SetHeightKeepingAnchors(float height) { SetSizeKeepingAnchors({size().x, height}); }

Vec2 RectTransform::worldPosition() const {
    AbsorbTransformMoves();
    return transform().position().xy();
}

void RectTransform::SetWorldPosition(Vec2 world) {
    transform().SetPosition({world.x, world.y, transform().position().z});
    // Brings the anchored position up to date at once; on first use the new place is adopted.
    AbsorbTransformMoves();
}

std::optional<Vec2> RectTransform::ScreenPointToLocal(Vec2 screen) const {
    if (!placement_.valid) return std::nullopt;
    // The corners form a parallelogram: solve p = c0 + u * (c3 - c0) + v * (c1 - c0).
    const Vec2 origin = placement_.screen[0];
    const Vec2 ex = placement_.screen[3] - origin;
    const Vec2 ey = placement_.screen[1] - origin;
    const float det = ex.x * ey.y - ex.y * ey.x;
    // The edges are parallel or have no length, as with a scale of zero, so no unique local point
    // exists.
    if (std::fabs(det) < 1e-9f) return std::nullopt;
    const Vec2 d = screen - origin;
    // u runs along the lower edge and v up the left edge, both 0 to 1 inside, which also holds for
    // a rotated element.
    const float u = (d.x * ey.y - d.y * ey.x) / det;
    const float v = (ex.x * d.y - ex.y * d.x) / det;
    const Rect r = rect();
    return Vec2{r.x + u * r.width, r.y + v * r.height};
}

// The inverse of ScreenPointToLocal: the point becomes fractions of the rectangle, then moves
// along the two screen edges. A side of zero length uses fraction 0 to avoid dividing by zero.
Vec2 RectTransform::LocalToScreen(Vec2 local) const {
    const Rect r = rect();
    const float u = r.width != 0.f ? (local.x - r.x) / r.width : 0.f;
    const float v = r.height != 0.f ? (local.y - r.y) / r.height : 0.f;
    const Vec2 origin = placement_.screen[0];
    return origin + (placement_.screen[3] - origin) * u + (placement_.screen[1] - origin) * v;
}

std::array<Vec2, 4> RectTransform::LocalRectToScreen(const Rect& l) const {
    return {LocalToScreen({l.x, l.y}), LocalToScreen({l.x, l.y + l.height}),
            LocalToScreen({l.x + l.width, l.y + l.height}), LocalToScreen({l.x + l.width, l.y})};
}

bool RectTransform::ContainsScreenPoint(Vec2 screen) const {
    const std::optional<Vec2> local = ScreenPointToLocal(screen);
    return local && rect().Contains(*local);
}

// Carries the rectangle up one parent at a time. If `ancestor` is not among the parents, the
// result is in the coordinates of the topmost element reached.
Rect RectTransform::RectIn(const RectTransform& ancestor) const {
    Rect r = rect();
    for (const RectTransform* node = this; node && node != &ancestor;) {
        const RectTransform* parent = node->ParentElement();
        if (!parent) break;
        // Into the parent's coordinates: scale about the pivot, then offset.
        const Vec3 s = node->transform().localScale();
        const Vec2 pivotInParent = Mul(parent->size(), Mul(node->anchorMax_ - node->anchorMin_, node->pivot_) +
                                                           node->anchorMin_ - parent->pivot_) +
                                   node->anchoredPosition();
        r = {pivotInParent.x + r.x * s.x, pivotInParent.y + r.y * s.y, r.width * s.x, r.height * s.y};
        // A negative scale mirrors the rectangle; x 40 with width -80 becomes x -40 with width 80,
        // the same area with a positive size.
        if (r.width < 0.f) r = {r.x + r.width, r.y, -r.width, r.height};
        if (r.height < 0.f) r = {r.x, r.y + r.height, r.width, -r.height};
        node = parent;
    }
    return r;
}

}  // namespace engine::ui
