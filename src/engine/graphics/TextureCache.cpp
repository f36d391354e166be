#include "engine/graphics/TextureCache.h"

namespace engine {

Texture* TextureCache::TextureFor(const std::shared_ptr<Image>& image) {
    if (!renderer_ || !image || image->Empty()) return nullptr;
    const auto it = entries_.find(image.get());
    if (it != entries_.end()) {
        Entry& entry = it->second;
        // A different image now living at the same address, or the same one
        // replaced by a picture of another size, needs a texture of its own.
        if (entry.image.lock() == image && entry.width == image->Width() && entry.height == image->Height()) {
            if (entry.texture) entry.texture->Upload(*image);
            return entry.texture.get();
        }
        entries_.erase(it);
    }
    // A refused texture is remembered as none, so that it is not retried
    // (and logged) every frame; it is tried again if the image changes size.
    Entry entry{image, Texture::Create(renderer_, *image), image->Width(), image->Height()};
    Texture* result = entry.texture.get();
    if (result) result->SetPicture(image);
    entries_.emplace(image.get(), std::move(entry));
    return result;
}

Texture* TextureCache::Peek(const Image& image) const {
    const auto it = entries_.find(&image);
    if (it == entries_.end() || it->second.image.expired()) return nullptr;
    return it->second.texture.get();
}

void TextureCache::Prune() {
    std::erase_if(entries_, [](const auto& item) { return item.second.image.expired(); });
}

}  // namespace engine
