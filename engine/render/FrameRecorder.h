#pragma once
// Stands in for the renderer while the tree draws, so that the frame is known whole before any of it
// is drawn (its pictures made ready together, an unchanged frame skipped). Pictures made meanwhile
// (a page's text) are made by the real renderer.
#include "engine/render/Renderer.h"

namespace eng {

class FrameRecorder : public Renderer {
public:
    FrameRecorder(Renderer& real, Frame& frame) : real_(real), frame_(frame) {}

    void beginFrame(Color clear) override { frame_.clearAll(clear); }
    void drawTriangles(const Texture* texture, const Vertex* vertices, int count) override {
        if (count >= 3) frame_.add(texture, vertices, count - count % 3);
    }
    void endFrame() override {}

    Result<std::shared_ptr<Texture>> loadTexture(const std::string& path) override { return real_.loadTexture(path); }
    std::shared_ptr<Texture> createTexture(int width, int height, const uint8_t* rgba) override {
        return real_.createTexture(width, height, rgba);
    }
    Result<void> savePng(const std::string& path) override { return real_.savePng(path); }
    SaveJob savePngLater(const std::string& path, Durability durability) override {
        return real_.savePngLater(path, durability);
    }

private:
    Renderer& real_;
    Frame& frame_;
};

}  // namespace eng
