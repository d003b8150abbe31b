/*
 * Looks a name up in the cache, then resolves and loads it; only successes are cached, so a failed
 * name is tried again at each request.
 */
#include "engine/render/TextureCache.h"

namespace eng {

std::shared_ptr<Texture> TextureCache::get(const std::string& name) {
    if (auto it = cache_.find(name); it != cache_.end()) return it->second;
    auto path = files_.resolve(name);
    auto texture = path ? renderer_.loadTexture(*path)
                        : Result<std::shared_ptr<Texture>>::failure("missing picture: " + name);
    if (!texture) {
        // True only for a newly inserted name, so repeated failures update the reason without
        // logging again.
        if (failures_.insert_or_assign(name, texture.error()).second) log_.debug("Textures", texture.error());
        return nullptr;
    }
    failures_.erase(name);
    cache_.emplace(name, *texture);
    return texture.take();
}

std::string TextureCache::failure(const std::string& name) const {
    auto it = failures_.find(name);
    return it == failures_.end() ? std::string() : it->second;
}

void TextureCache::removeAll() { cache_.clear(); }

}  // namespace eng
