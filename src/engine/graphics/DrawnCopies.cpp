/*
 * Keeps scaled, mirrored and tinted pixel copies of parts of a picture and draws them in tiles.
 * Find returns a ready copy or notes the request, and makes a copy once the request repeats at an
 * unchanged revision. Changed repaints or drops copies when the picture changes, and DrawTiles
 * puts one on the output. Painting goes through Paint, which keeps the pixels, the tile marks and
 * the texture in step. The pointer Find returns points into copies_, so a later Find or Changed
 * may invalidate it.
 */
#include "engine/graphics/DrawnCopies.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/graphics/FrameRehearsal.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/SoftwareBlend.h"
#include "engine/graphics/SoftwareTargets.h"

namespace engine {

namespace {

// The texel sampled for output pixel `i` of `count` covering `texels`
// texels from `first`, mirrored when asked: the nearest texel to the
// pixel's centre, in the 16.16 fixed point steps SDL's scaled blits take, so
// that a copy shows what a direct drawing shows.
int Sample(int i, int count, int first, int texels, bool mirrored) {
    // Two texels over four pixels give a step of 32768, half a texel. Sampling starts half a step
    // in, so pixels 0 to 3 read texels 0, 0, 1 and 1. `count` must not be zero, which Find sees
    // to.
    const std::uint64_t step = (static_cast<std::uint64_t>(texels) << 16) / static_cast<std::uint64_t>(count);
    int t = static_cast<int>((step / 2 + static_cast<std::uint64_t>(i) * step) >> 16);
    t = std::clamp(t, 0, texels - 1);
    return first + (mirrored ? texels - 1 - t : t);
}

// The output pixels [from, to) whose samples fall in texels [t0, t1) of a
// drawing of `count` pixels over `texels` texels from `first`.
void Cover(int t0, int t1, int count, int first, int texels, bool mirrored, int& from, int& to) {
    // Works in the opposite direction to Sample: from texels back to the pixels that may show
    // them.
    int a = t0 - first, b = t1 - first;
    // Mirrored, the range is counted from the other end: texels [2, 3) of 4 become [1, 2).
    if (mirrored) {
        const int m = texels - b;
        b = texels - a;
        a = m;
    }
    // The range is widened by one pixel on either side, as the rounding here and in Sample need
    // not agree, and then cut to the drawing. Texels [2, 3) of 4 over 8 pixels give [3, 7), though
    // only pixels 4 and 5 sample texel 2.
    from = std::clamp(static_cast<int>(std::floor(static_cast<double>(a) * count / texels)) - 1, 0, count);
    to = std::clamp(static_cast<int>(std::ceil(static_cast<double>(b) * count / texels)) + 1, 0, count);
}

}  // namespace

// Every field must match exactly, so a drawing one pixel wider is a different drawing with a
// request and a copy of its own.
bool DrawnCopies::Drawing::operator==(const Drawing& other) const {
    return source.x == other.source.x && source.y == other.source.y && source.w == other.source.w &&
           source.h == other.source.h && width == other.width && height == other.height && flip == other.flip &&
           tint == other.tint;
}

// SDL frees a renderer's textures together with the renderer, so copies that hold a texture must
// be destroyed before it.
DrawnCopies::~DrawnCopies() {
    NoteTexturesChanged();
    for (Copy& copy : copies_)
        if (copy.texture) SDL_DestroyTexture(copy.texture);
}

// Copy holds its texture as a plain handle and does not free it, so it is destroyed here before
// the entry goes. Erasing moves the later copies down by one, which changes their indices and ends
// pointers to them.
void DrawnCopies::Drop(std::size_t index) {
    NoteTexturesChanged();
    if (copies_[index].texture) SDL_DestroyTexture(copies_[index].texture);
    copies_.erase(copies_.begin() + static_cast<std::ptrdiff_t>(index));
}

// A null result is an ordinary answer, not an error. Requests for one drawing at revisions 7, 7
// give null and then a copy; at 7, 8, 8 they give null, null and then a copy.
DrawnCopies::Copy* DrawnCopies::Find(SDL_Renderer* renderer, const Image& picture, std::uint64_t revision,
                                     const Drawing& drawing) {
    // Empty sizes would make Sample and Cover divide by zero.
    if (!renderer || drawing.width <= 0 || drawing.height <= 0 || drawing.source.w <= 0 || drawing.source.h <= 0)
        return nullptr;
    // Paint reads the picture without bounds checks, so the source must lie wholly inside it.
    if (drawing.source.x < 0 || drawing.source.y < 0 || drawing.source.x + drawing.source.w > picture.Width() ||
        drawing.source.y + drawing.source.h > picture.Height())
        return nullptr;
    if (static_cast<long>(drawing.width) * drawing.height > kMostPixels) return nullptr;
    if (RehearsalOf(renderer)) {
        // A rehearsal draws nothing: it finds the copies there are and
        // leaves the counting of requests to the frame that is drawn.
        for (Copy& copy : copies_) {
            if (copy.drawing == drawing) return &copy;
        }
        return nullptr;
    }
    // Whether the picture stayed the same since the texture was last drawn.
    const bool steady = seen_ && revision == lastRevision_;
    // Updated only after `steady` has been taken from the old values. The revision is shared by
    // all drawings of the texture, so `steady` compares with the last counted request, whichever
    // drawing that was.
    seen_ = true;
    lastRevision_ = revision;
    ++uses_;
    for (Copy& copy : copies_) {
        if (!(copy.drawing == drawing)) continue;
        copy.lastUse = uses_;
        return &copy;
    }
    const auto asked = std::find(pending_.begin(), pending_.end(), drawing);
    if (asked == pending_.end()) {
        // The oldest request makes room. Seven uncopied drawings asked for in turn therefore push
        // one another out before they repeat, and none of them gets a copy.
        if (pending_.size() == kMostPending) pending_.erase(pending_.begin());
        pending_.push_back(drawing);
        return nullptr;
    }
    // The request stays pending, so the next one at an unchanged revision can still make the copy.
    if (!steady) return nullptr;
    // Once the copy exists the request is forgotten; if the copy is dropped later, the drawing has
    // to be asked for twice again.
    pending_.erase(asked);

    Copy copy;
    copy.drawing = drawing;
    copy.pixels.resize(static_cast<std::size_t>(drawing.width) * static_cast<std::size_t>(drawing.height));
    copy.lastUse = uses_;
    // Rounded up, so that a partial tile at the edge counts: a width of 100 gives 4 columns, the
    // last one 4 pixels wide.
    copy.columns = (drawing.width + kTile - 1) / kTile;
    copy.rows = (drawing.height + kTile - 1) / kTile;
    // There is no texture yet, so this fills only the pixels and marks; DrawTiles uploads them if
    // it needs a texture.
    Paint(picture, copy, 0, 0, drawing.width, drawing.height);
    // Room is made before the new copy is added, so the new one cannot be chosen as the oldest and
    // the list never exceeds its limit.
    if (copies_.size() == kMostCopies) {
        const auto oldest = std::min_element(copies_.begin(), copies_.end(),
                                             [](const Copy& a, const Copy& b) { return a.lastUse < b.lastUse; });
        Drop(static_cast<std::size_t>(oldest - copies_.begin()));
    }
    copies_.push_back(std::move(copy));
    ++made_;
    return &copies_.back();
}

void DrawnCopies::Changed(const Image& picture, const SDL_Rect& changed) {
    // In texture rows, from the top of the picture.
    const int top = picture.Height() - (changed.y + changed.h);
    // In a picture 100 rows high, a change at y 10 with height 20 covers texture rows 70 to 89.
    const SDL_Rect rows{changed.x, top, changed.w, changed.h};
    // Walked from the back, because Drop shifts only the entries after the dropped one, and those
    // have been visited already.
    for (std::size_t i = copies_.size(); i-- > 0;) {
        Copy& copy = copies_[i];
        const Drawing& d = copy.drawing;
        SDL_Rect hit{};
        if (!SDL_IntersectRect(&rows, &d.source, &hit)) continue;
        // Exactly a quarter is still repainted: of a 64 x 64 source, a change of 32 x 32 texels
        // repaints and one of 33 x 32 drops the copy.
        if (4L * hit.w * hit.h > static_cast<long>(d.source.w) * d.source.h) {
            Drop(i);
            continue;
        }
        int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
        Cover(hit.x, hit.x + hit.w, d.width, d.source.x, d.source.w, (d.flip & SDL_FLIP_HORIZONTAL) != 0, x0, x1);
        Cover(hit.y, hit.y + hit.h, d.height, d.source.y, d.source.h, (d.flip & SDL_FLIP_VERTICAL) != 0, y0, y1);
        if (x0 < x1 && y0 < y1) {
            Paint(picture, copy, x0, y0, x1, y1);
            ++repainted_;
        }
    }
}

// The range must be non-empty and inside the drawing, and the copy's pixels and tile counts must
// be set beforehand, as Find does.
void DrawnCopies::Paint(const Image& picture, Copy& copy, int x0, int y0, int x1, int y1) {
    NoteTexturesChanged();
    const Drawing& d = copy.drawing;
    const bool mirrorX = (d.flip & SDL_FLIP_HORIZONTAL) != 0;
    const bool mirrorY = (d.flip & SDL_FLIP_VERTICAL) != 0;
    const std::uint32_t tr = d.tint >> 24, tg = (d.tint >> 16) & 0xffu, tb = (d.tint >> 8) & 0xffu, ta = d.tint & 0xffu;
    const int width = x1 - x0;
    // The column mapping is the same for every row, so it is sampled once into this buffer, which
    // is a member to keep its memory between paints.
    columns_.resize(static_cast<std::size_t>(width));
    for (int i = 0; i < width; ++i)
        columns_[static_cast<std::size_t>(i)] = Sample(x0 + i, d.width, d.source.x, d.source.w, mirrorX);
    const bool whole = x0 == 0 && y0 == 0 && x1 == d.width && y1 == d.height;
    // The marks start at the values that claim nothing seen yet, and painting only moves them the
    // other way. A partial paint must not reset them, as it does not read the rest of the tile. A
    // tile that has been cleared bit by bit may thus stay marked visible, which costs a blend but
    // shows the same pixels.
    if (whole || copy.visible.empty()) {
        const std::size_t tiles = static_cast<std::size_t>(copy.columns) * static_cast<std::size_t>(copy.rows);
        copy.visible.assign(tiles, false);
        copy.opaque.assign(tiles, true);
    }
    const std::span<const Color32> pixels = picture.GetPixels();
    const int pictureWidth = picture.Width();
    for (int j = y0; j < y1; ++j) {
        const int textureRow = Sample(j, d.height, d.source.y, d.source.h, mirrorY);
        // Image rows run from the bottom up, so texture row 0 is the last image row.
        const std::size_t imageRow = static_cast<std::size_t>(picture.Height() - 1 - textureRow);
        const Color32* from = pixels.data() + imageRow * static_cast<std::size_t>(pictureWidth);
        std::uint32_t* to = copy.pixels.data() + static_cast<std::size_t>(j) * static_cast<std::size_t>(d.width) +
                            static_cast<std::size_t>(x0);
        // Each tile's part of the row, painted while it is read for the
        // tile's marks: a visible pixel, a pixel not fully opaque.
        const std::size_t tileRow = static_cast<std::size_t>(j / kTile) * static_cast<std::size_t>(copy.columns);
        for (int i = 0; i < width;) {
            // Cuts the row at tile borders, counted from x0. With x0 = 40 and width 50 the parts
            // are [0, 24) and [24, 50), since output column 64 begins a new tile.
            const int tileEnd = std::min(width, ((x0 + i) / kTile + 1) * kTile - x0);
            // ORed and ANDed over the part's alphas: `any` stays 0 only if every pixel is clear,
            // and `all` stays 255 only if every pixel is opaque.
            std::uint32_t any = 0, all = 0xffu;
            if (d.tint == 0xffffffffu) {
                for (int k = i; k < tileEnd; ++k) {
                    const Color32 p = from[columns_[static_cast<std::size_t>(k)]];
                    any |= p.a;
                    all &= p.a;
                    to[k] = ToArgb8888(p);
                }
            } else {
                for (int k = i; k < tileEnd; ++k) {
                    const Color32 p = from[columns_[static_cast<std::size_t>(k)]];
                    // The colour modulation SDL applies when it draws: channel x tint / 255.
                    const std::uint32_t a = p.a * ta / 255u, r = p.r * tr / 255u, g = p.g * tg / 255u,
                                        b = p.b * tb / 255u;
                    // The marks follow the tinted alpha: an opaque pixel under a tint alpha of 128
                    // counts as 128, so its tile is blended.
                    any |= a;
                    all &= a;
                    to[k] = (a << 24) | (r << 16) | (g << 8) | b;
                }
            }
            const std::size_t tile = tileRow + static_cast<std::size_t>((x0 + i) / kTile);
            if (any) copy.visible[tile] = true;
            if (all != 0xffu) copy.opaque[tile] = false;
            i = tileEnd;
        }
    }
    if (copy.texture) {
        const SDL_Rect target{x0, y0, width, y1 - y0};
        // The pitch is that of the copy's full row, not of the rectangle, because the painted part
        // lies inside the larger pixel array.
        SDL_UpdateTexture(copy.texture, &target,
                          copy.pixels.data() + static_cast<std::size_t>(y0) * static_cast<std::size_t>(d.width) +
                              static_cast<std::size_t>(x0),
                          d.width * 4);
    }
}

bool DrawnCopies::DrawTiles(SDL_Renderer* renderer, Copy& copy, float x, float y, float scaleX, float scaleY) {
    if (FrameDigest* digest = RehearsalOf(renderer)) {
        // The copy's pixels are the picture's at the textures' revision.
        const Drawing& d = copy.drawing;
        digest->Add(5);
        // The buffer keeps its address when copies_ moves its elements, so it identifies the copy
        // even where no texture has been made.
        digest->AddPointer(copy.pixels.data());
        digest->AddPair(d.source.x, d.source.y);
        digest->AddPair(d.source.w, d.source.h);
        digest->AddPair(d.width, d.height);
        digest->AddPair(d.flip, static_cast<int>(d.tint));
        digest->AddFloat(x);
        digest->AddFloat(y);
        AddClip(*digest, renderer);
        return true;
    }
    SDL_Surface* const surface = DirectSoftwareTarget(renderer);
    if (surface) {
        // Whatever the renderer still holds is drawn first.
        SDL_RenderFlush(renderer);
        // From here to the unlock at the end nothing may return early, or the surface would stay
        // locked.
        if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
    } else if (!copy.texture) {
        // Made on the first draw that needs it and filled from all the pixels; later repaints
        // update it in Paint.
        copy.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                         copy.drawing.width, copy.drawing.height);
        if (!copy.texture) return false;
        SDL_UpdateTexture(copy.texture, nullptr, copy.pixels.data(), copy.drawing.width * 4);
    }
    const auto tile = [&copy](int row, int column) {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(copy.columns) +
               static_cast<std::size_t>(column);
    };
    // Runs of shown tiles of one kind, row by row, each drawn at its own
    // size: opaque runs as plain copies, the rest blended.
    for (int row = 0; row < copy.rows; ++row) {
        for (int column = 0; column < copy.columns;) {
            if (!copy.visible[tile(row, column)]) {
                ++column;
                continue;
            }
            const bool opaque = copy.opaque[tile(row, column)];
            int end = column + 1;
            while (end < copy.columns && copy.visible[tile(row, end)] && copy.opaque[tile(row, end)] == opaque) ++end;
            // The last column and row are cut to the drawing: at width 100, a run over tiles 2 and
            // 3 starts at 64 and is 36 pixels wide.
            const SDL_Rect part{column * kTile, row * kTile, std::min(copy.drawing.width, end * kTile) - column * kTile,
                                std::min(copy.drawing.height, (row + 1) * kTile) - row * kTile};
            // SDL multiplies logical positions by the output scale, so pixel offsets are divided
            // by it first: at scale 2, a run starting at pixel 32 lies 16 units from x.
            const SDL_FRect at{x + static_cast<float>(part.x) / scaleX, y + static_cast<float>(part.y) / scaleY,
                               static_cast<float>(part.w) / scaleX, static_cast<float>(part.h) / scaleY};
            // Advanced before the `continue`s below, so the loop moves on whether or not the run
            // is drawn.
            column = end;
            if (!surface) {
                SDL_SetTextureBlendMode(copy.texture, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
                SDL_RenderCopyF(renderer, copy.texture, &part, &at);
                continue;
            }
            // Placed as the software renderer places a copy (it truncates),
            // and cut to the surface.
            const SDL_Rect placed{static_cast<int>(at.x), static_cast<int>(at.y), part.w, part.h};
            const SDL_Rect bounds{0, 0, surface->w, surface->h};
            SDL_Rect shown{};
            if (!SDL_IntersectRect(&placed, &bounds, &shown)) continue;
            // SDL gives the pitch in bytes; the pointers here step in four-byte pixels.
            const int pitch = surface->pitch / 4;
            // Skips what the surface's edge cuts off: a run placed at x = -10 is read from its
            // eleventh pixel.
            const std::uint32_t* from = copy.pixels.data() +
                                        static_cast<std::size_t>(part.y + shown.y - placed.y) * copy.drawing.width +
                                        static_cast<std::size_t>(part.x + shown.x - placed.x);
            auto* to = static_cast<std::uint32_t*>(surface->pixels) + static_cast<std::size_t>(shown.y) * pitch +
                       static_cast<std::size_t>(shown.x);
            if (opaque) {
                for (int r = 0; r < shown.h; ++r)
                    std::copy_n(from + static_cast<std::size_t>(r) * copy.drawing.width, shown.w,
                                to + static_cast<std::size_t>(r) * pitch);
            } else {
                BlendPixels(from, copy.drawing.width, to, pitch, shown.w, shown.h);
            }
        }
    }
    if (surface && SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    return true;
}

}  // namespace engine
