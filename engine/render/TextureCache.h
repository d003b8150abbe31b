#pragma once
// Pictures by asset name, loaded once. Emptying the cache drops its own references only:
// pictures still shown by sprites stay alive.
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "engine/render/Renderer.h"

namespace eng {

class TextureCache {
public:
    TextureCache(Files& files, Renderer& renderer, Log& log) : files_(files), renderer_(renderer), log_(log) {}

    // The picture for an asset name (or absolute path), or null if it is missing or unreadable,
    // in which case one log line says so (once per name).
    std::shared_ptr<Texture> get(const std::string& name);
    // Why the last get of NAME gave null (naming the picture), or "" if it did not.
    std::string failure(const std::string& name) const;
    void removeAll();
    size_t size() const { return cache_.size(); }

private:
    Files& files_;
    Renderer& renderer_;
    Log& log_;
    std::unordered_map<std::string, std::shared_ptr<Texture>> cache_;
    std::unordered_map<std::string, std::string> failures_;  // logged once each
};

}  // namespace eng
