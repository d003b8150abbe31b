/*
 * Shows a whole picture on a node, and holds the quad routine that turns a rectangle in node space
 * into two triangles in world space. Setting an image looks the texture up by name, and setting a
 * texture resizes the node, so the later draw needs only the content size.
 */
#include "engine/core/Sprite.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace eng {

Sprite::Sprite() { setAnchor({0.5f, 0.5f}); }

std::unique_ptr<Sprite> Sprite::create(const std::string& file) {
    auto sprite = std::make_unique<Sprite>();
    sprite->setImage(file);
    return sprite;
}

std::unique_ptr<Sprite> Sprite::createWithTexture(std::shared_ptr<Texture> texture) {
    auto sprite = std::make_unique<Sprite>();
    sprite->setTexture(std::move(texture));
    return sprite;
}

void Sprite::setTexture(std::shared_ptr<Texture> texture) {
    texture_ = std::move(texture);
    // A null texture resets the size to the default, so the old picture's bounds do not linger.
    setContentSize(texture_ ? Size{float(texture_->width()), float(texture_->height())} : Size{});
}

void Sprite::setImage(const std::string& file) {
    image_ = file;
    setTexture(engine().textures().get(file));
}

void Sprite::draw(Renderer& renderer, const Affine& world, float alpha) const {
    if (!texture_) return;
    Size s = contentSize();
    // Flipping swaps the u ends (1 to 0 instead of 0 to 1); the rectangle stays put.
    float u0 = flipX_ ? 1.0f : 0.0f;
    drawQuad(renderer, texture_.get(), world, {0, 0, s.width, s.height}, u0, 0, 1.0f - u0, 1, color(), alpha);
}

void drawQuad(Renderer& renderer, const Texture* texture, const Affine& world, Rect rect, float u0, float v0,
              float u1, float v1, Color color, float alpha) {
    if (rect.empty() || alpha <= 0) return;
    Color c = color;
    // Adding 0.5 rounds to nearest: alpha 0.5 on 255 gives 127.5, stored as 128. The clamp comes
    // first, so the largest sum, 255.5, still fits a byte.
    c.a = uint8_t(std::clamp(alpha * float(color.a), 0.0f, 255.0f) + 0.5f);
    // v runs from the picture's top, node space y from its bottom.
    Vertex bl{world.apply({rect.minX(), rect.minY()}), u0, v1, c};
    Vertex br{world.apply({rect.maxX(), rect.minY()}), u1, v1, c};
    Vertex tl{world.apply({rect.minX(), rect.maxY()}), u0, v0, c};
    Vertex tr{world.apply({rect.maxX(), rect.maxY()}), u1, v0, c};
    const Vertex quad[6] = {bl, br, tr, bl, tr, tl};
    renderer.drawTriangles(texture, quad, 6);
}

}  // namespace eng
