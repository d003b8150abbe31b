#pragma once
// Particle systems loaded from our XML particle files (docs/particle-format.md). Each system draws its
// randomness from a generator of its own, so nothing else's random sequence depends on particles.
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/base/Result.h"
#include "engine/core/Node.h"

namespace eng {

struct ParticleConfig;

class ParticleSystem : public Node {
public:
    // A missing or unreadable file gives an empty system that emits nothing (one log line).
    static std::unique_ptr<ParticleSystem> create(const std::string& file);
    static Result<std::shared_ptr<const ParticleConfig>> loadConfig(const std::string& file);
    // TEXT read as loadConfig reads a file, without the search paths or the cache.
    static Result<std::shared_ptr<const ParticleConfig>> configFromText(const std::string& text);
    ~ParticleSystem() override;

    // Clears live particles and emits again from the start.
    void resetSystem();
    // Stops emitting; live particles finish their lives.
    void stopSystem();
    // Emitting, or particles still alive.
    bool isActive() const;
    size_t liveCount() const;

    void draw(Renderer& renderer, const Affine& world, float alpha) const override;

private:
    struct Emitter;
    ParticleSystem();
    std::shared_ptr<const ParticleConfig> config_;
    Emitter* emitter_ = nullptr;  // an animator owned by this node
};

}  // namespace eng
