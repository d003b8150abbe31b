/*
 * Draws the part of a picture that a percentage selects, by cutting the same fraction out of the
 * node's rectangle and the texture. Without a texture the bar keeps its size and draws nothing.
 */
#include "engine/core/ProgressBar.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace eng {

std::unique_ptr<ProgressBar> ProgressBar::create(const std::string& file) {
    auto bar = std::make_unique<ProgressBar>();
    bar->setAnchor({0.5f, 0.5f});
    bar->texture_ = engine().textures().get(file);
    if (bar->texture_) bar->setContentSize({float(bar->texture_->width()), float(bar->texture_->height())});
    return bar;
}

void ProgressBar::setPercentage(float p) { percent_ = std::clamp(p, 0.0f, 100.0f); }

void ProgressBar::draw(Renderer& renderer, const Affine& world, float alpha) const {
    if (!texture_) return;
    float f = percent_ / 100.0f;
    // Along an axis with a change rate the shown part grows from the midpoint; other axes show whole.
    float fx = rate_.x != 0 ? f : 1.0f, fy = rate_.y != 0 ? f : 1.0f;
    // At 50% with midpoint x 0.5 and rate x 1, fx is 0.5, so the shown span is 0.25 to 0.75. The
    // rate only switches an axis on; its size is not used.
    float ux0 = midpoint_.x * (1 - fx), uy0 = midpoint_.y * (1 - fy);
    float ux1 = ux0 + fx, uy1 = uy0 + fy;
    Size s = contentSize();
    Rect rect{ux0 * s.width, uy0 * s.height, (ux1 - ux0) * s.width, (uy1 - uy0) * s.height};
    drawQuad(renderer, texture_.get(), world, rect, ux0, 1 - uy1, ux1, 1 - uy0, color(), alpha);
}

}  // namespace eng
