#pragma once
#include <memory>
#include <string>

#include "engine/core/Sprite.h"

namespace eng {

// A bar that shows a part of its picture. Horizontal type: midpoint (0, 0.5) with change rate (1, 0)
// grows from the left edge to the right as the percentage goes from 0 to 100.
class ProgressBar : public Node {
public:
    static std::unique_ptr<ProgressBar> create(const std::string& file);
    void setMidpoint(Vec2 m) { midpoint_ = m; }
    void setBarChangeRate(Vec2 r) { rate_ = r; }
    float percentage() const { return percent_; }
    void setPercentage(float p);  // clamped to 0..100
    void draw(Renderer& renderer, const Affine& world, float alpha) const override;

private:
    std::shared_ptr<Texture> texture_;
    Vec2 midpoint_{0, 0.5f};
    Vec2 rate_{1, 0};
    float percent_ = 0;
};

}  // namespace eng
