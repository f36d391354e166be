#pragma once
// The textures of one renderer, one per image: an image gets its texture on
// first use and from then on only its changed rectangle is sent, once per
// change, whoever draws it. Entries of images that no longer exist are
// dropped by Prune().

#include <memory>
#include <unordered_map>

#include "engine/graphics/Image.h"
#include "engine/graphics/Texture.h"

struct SDL_Renderer;

namespace engine {

class TextureCache {
public:
    explicit TextureCache(SDL_Renderer* renderer) : renderer_(renderer) {}

    // The image's texture with its pending changes uploaded; nullptr without
    // a renderer, for an empty image, or when SDL refuses the texture.
    Texture* TextureFor(const std::shared_ptr<Image>& image);
    // The image's texture if it already has one, without uploading anything.
    Texture* Peek(const Image& image) const;

    // Frees the textures of images that have been destroyed.
    void Prune();
    void Clear() { entries_.clear(); }
    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        std::weak_ptr<Image> image;
        std::unique_ptr<Texture> texture;
        int width = 0;
        int height = 0;
    };
    SDL_Renderer* renderer_;
    std::unordered_map<const Image*, Entry> entries_;
};

}  // namespace engine
