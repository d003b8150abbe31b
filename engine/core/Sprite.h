#pragma once
#include <memory>
#include <string>

#include "engine/core/Node.h"
#include "engine/render/Renderer.h"

namespace eng {

// A picture. Its content size is the picture's size; anchor defaults to the centre.
class Sprite : public Node {
public:
    Sprite();
    // From an asset name through the texture cache. A missing picture gives an empty sprite
    // (size 0, draws nothing) and one log line.
    static std::unique_ptr<Sprite> create(const std::string& file);
    static std::unique_ptr<Sprite> createWithTexture(std::shared_ptr<Texture> texture);

    void setTexture(std::shared_ptr<Texture> texture);  // also sets the content size
    // Swaps the picture by asset name (keeps position, anchor, scale).
    void setImage(const std::string& file);
    const std::shared_ptr<Texture>& texture() const { return texture_; }
    const std::string& imageName() const { return image_; }
    void setFlipX(bool f) { flipX_ = f; }
    bool flipX() const { return flipX_; }

    void draw(Renderer& renderer, const Affine& world, float alpha) const override;

private:
    std::shared_ptr<Texture> texture_;
    std::string image_;
    bool flipX_ = false;
};

// Draws a textured or flat quad for RECT (node space) with WORLD transform: shared by sprites and bars.
void drawQuad(Renderer& renderer, const Texture* texture, const Affine& world, Rect rect, float u0, float v0,
              float u1, float v1, Color color, float alpha);

}  // namespace eng
