/*
 * Reads particle files into configs, and runs and draws the systems made from them. parseConfig
 * turns the XML into a ParticleConfig, and loadConfig keeps it by file, so systems of the same
 * unchanged file share one. Each system has an Emitter, registered as its animator, which on every
 * update ages its particles, drops the dead and spawns new ones. Drawing changes nothing: it works
 * out each particle's place, size, spin and colour from its birth values and its age. A system
 * whose file could not be loaded has no config and stays empty.
 */
#include "engine/content/Particles.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <pugixml.hpp>

#include "engine/content/ParsedFiles.h"
#include "engine/core/Action.h"
#include "engine/core/Engine.h"
#include "engine/core/Sprite.h"

namespace eng {

namespace {

// value + variance * r, r uniform in [-1, 1].
struct Ranged {
    float value = 0, variance = 0;
};

// Channels run from 0 to 1. A file may give values outside that range, as each pick is clamped
// when a particle is born.
struct Rgba {
    float r = 1, g = 1, b = 1, a = 1;
};

// Every emitter starts from the same seed, so with the same steps and config it makes the same
// picks in each run of a build.
constexpr uint32_t kSeed = 20240617;
constexpr int kMaxParticles = 10000;
// Particles a second at most: a tick then spawns at most a few thousand, and a rate a float cannot
// step through never reaches the emitter.
constexpr float kMaxEmissionRate = 100000;
// Every other value is bounded to what can be drawn: a particle stays a few screens across at most,
// lives a minute at most, and its arithmetic stays far from a float's limits.
constexpr float kMaxSeconds = 3600;
constexpr float kMaxLife = 60;
constexpr float kMaxSize = 2048;
constexpr float kMaxDistance = 10000;  // points, points a second, points a second squared
constexpr float kMaxDegrees = 3600;
// What one system draws in a frame, in design points squared: eight screens' worth. Thousands of
// particles each as large as the screen would take a software renderer seconds a frame; the
// particles past this are left out of that frame.
constexpr float kMaxDrawnArea = 8 * kDesignSize.width * kDesignSize.height;
constexpr int kDotSize = 32;
constexpr double kPi = 3.14159265358979323846;

}  // namespace

// The defaults here hold for whatever a file leaves out. Once parsed it is shared as const, so
// nothing belonging to a single system may be kept in it.
struct ParticleConfig {
    std::string texture;  // empty: the soft white dot
    float duration = -1;
    int maxParticles = 100;
    float emissionRate = -1;  // below zero: maxParticles / life
    Ranged life{1, 0};
    Ranged angle{90, 0};
    Ranged speed{100, 0};
    Vec2 gravity;
    Vec2 positionVariance;
    Ranged startSize{20, 0}, endSize{20, 0};
    Ranged startSpin, endSpin;
    Rgba startColor, startColorVariance{0, 0, 0, 0}, endColor, endColorVariance{0, 0, 0, 0};
    bool additive = false;
};

namespace {

// Thrown by the reading functions below and caught in parseConfig, which turns it into a failed
// Result.
struct FormatError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The whole text must be one finite number: an empty text, "12px", "inf" and "nan" are refused.
// Later range checks rely on this, since every comparison with a NaN is false.
float parseFloat(const char* text, const std::string& where) {
    char* end = nullptr;
    float v = std::strtof(text, &end);
    if (end == text || *end != '\0' || !std::isfinite(v))
        throw FormatError(where + ": expected a number, got \"" + text + "\"");
    return v;
}

// A misspelt attribute becomes an error instead of silently leaving the default in force.
void checkAttributes(const pugi::xml_node& e, std::initializer_list<const char*> allowed) {
    for (const pugi::xml_attribute& a : e.attributes()) {
        bool known = false;
        for (const char* name : allowed) known = known || std::string(a.name()) == name;
        if (!known) throw FormatError(std::string("<") + e.name() + ">: unknown attribute \"" + a.name() + "\"");
    }
}

float attribute(const pugi::xml_node& e, const char* name, float fallback) {
    pugi::xml_attribute a = e.attribute(name);
    if (!a) return fallback;
    return parseFloat(a.value(), std::string("<") + e.name() + "> " + name);
}

std::string bound(float limit) { return std::to_string(static_cast<int>(limit)); }

// A value whose every pick, value ± variance, lies within ±LIMIT.
Ranged ranged(const pugi::xml_node& e, Ranged fallback, float limit) {
    checkAttributes(e, {"value", "variance"});
    // A missing value keeps the fallback's, but a missing variance is 0.
    Ranged r{attribute(e, "value", fallback.value), attribute(e, "variance", 0)};
    // Checks the sum, the farthest a pick can reach: with a limit of 3600, 3000 ± 700 is refused
    // because it could give 3700.
    if (std::fabs(r.value) + std::fabs(r.variance) > limit)
        throw FormatError(std::string("<") + e.name() + ">: value and variance must stay within ±" + bound(limit));
    return r;
}

Vec2 vec(const pugi::xml_node& e, float limit) {
    checkAttributes(e, {"x", "y"});
    Vec2 v{attribute(e, "x", 0), attribute(e, "y", 0)};
    if (std::fabs(v.x) > limit || std::fabs(v.y) > limit)
        throw FormatError(std::string("<") + e.name() + ">: x and y must stay within ±" + bound(limit));
    return v;
}

Rgba rgba(const pugi::xml_node& e, Rgba fallback) {
    checkAttributes(e, {"r", "g", "b", "a"});
    return {attribute(e, "r", fallback.r), attribute(e, "g", fallback.g), attribute(e, "b", fallback.b),
            attribute(e, "a", fallback.a)};
}

float text(const pugi::xml_node& e) {
    checkAttributes(e, {});
    return parseFloat(e.child_value(), std::string("<") + e.name() + ">");
}

// Reads one child of the root into C. Elements may come in any order, and those left out keep
// their defaults, so a rule that joins two of them has to wait until all are read.
void readElement(const pugi::xml_node& e, ParticleConfig& c) {
    const std::string n = e.name();
    if (n == "texture") {
        checkAttributes(e, {});
        c.texture = e.child_value();
    } else if (n == "duration") {
        c.duration = text(e);
        // -1 means no end. 0 closes the emission window at once.
        if ((c.duration < 0 && c.duration != -1) || c.duration > kMaxSeconds)
            throw FormatError("<duration>: expected -1 or seconds 0.." + bound(kMaxSeconds));
    } else if (n == "maxParticles") {
        float m = text(e);
        if (m != std::floor(m) || m < 1 || m > kMaxParticles)
            throw FormatError("<maxParticles>: expected a whole number 1.." + std::to_string(kMaxParticles));
        c.maxParticles = static_cast<int>(m);
    } else if (n == "emissionRate") {
        c.emissionRate = text(e);
        // A negative rate is refused because below zero marks a rate the file did not give. 0 is
        // allowed and emits nothing.
        if (c.emissionRate < 0 || c.emissionRate > kMaxEmissionRate)
            throw FormatError("<emissionRate>: expected particles a second, 0.." +
                              std::to_string(static_cast<int>(kMaxEmissionRate)));
    } else if (n == "life") {
        c.life = ranged(e, c.life, kMaxLife);
        // Only the middle value must be positive, as parseConfig divides by it. 1 ± 2 passes, and
        // spawn drops the picks that are not above 0.
        if (c.life.value <= 0) throw FormatError("<life>: value must be above 0");
    } else if (n == "angle") {
        c.angle = ranged(e, c.angle, kMaxDegrees);
    } else if (n == "speed") {
        c.speed = ranged(e, c.speed, kMaxDistance);
    } else if (n == "gravity") {
        c.gravity = vec(e, kMaxDistance);
    } else if (n == "positionVariance") {
        c.positionVariance = vec(e, kMaxDistance);
    } else if (n == "startSize") {
        c.startSize = ranged(e, c.startSize, kMaxSize);
    } else if (n == "endSize") {
        c.endSize = ranged(e, c.endSize, kMaxSize);
    } else if (n == "startSpin") {
        c.startSpin = ranged(e, c.startSpin, kMaxDegrees);
    } else if (n == "endSpin") {
        c.endSpin = ranged(e, c.endSpin, kMaxDegrees);
    } else if (n == "startColor") {
        c.startColor = rgba(e, c.startColor);
    } else if (n == "startColorVariance") {
        c.startColorVariance = rgba(e, {0, 0, 0, 0});
    } else if (n == "endColor") {
        c.endColor = rgba(e, c.endColor);
    } else if (n == "endColorVariance") {
        c.endColorVariance = rgba(e, {0, 0, 0, 0});
    } else if (n == "blend") {
        checkAttributes(e, {});
        std::string mode = e.child_value();
        if (mode != "normal" && mode != "additive")
            throw FormatError("<blend>: expected normal or additive, got \"" + mode + "\"");
        c.additive = mode == "additive";
    } else {
        throw FormatError("unknown element <" + n + ">");
    }
}

Result<std::shared_ptr<const ParticleConfig>> parseConfig(const std::string& content) {
    using R = Result<std::shared_ptr<const ParticleConfig>>;
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_buffer(content.data(), content.size());
    if (!parsed)
        return R::failure("bad XML at byte " + std::to_string(parsed.offset) + ": " + parsed.description());
    pugi::xml_node root = doc.document_element();
    if (std::string(root.name()) != "particles") return R::failure("not a particle file (expected <particles>)");
    if (std::string(root.attribute("version").value()) != "1") return R::failure("unsupported version (expected 1)");
    auto config = std::make_shared<ParticleConfig>();
    try {
        checkAttributes(root, {"version"});
        for (pugi::xml_node e : root.children())
            if (e.type() == pugi::node_element) readElement(e, *config);
    } catch (const FormatError& e) {
        return R::failure(e.what());
    }
    // Done after the loop because it needs both maxParticles and life. At this rate births keep
    // pace with deaths near the maximum: 100 particles living 2 seconds need 50 a second. A very
    // short life would ask for more than the limit, hence the min.
    if (config->emissionRate < 0)
        config->emissionRate = std::min(kMaxEmissionRate, config->maxParticles / config->life.value);
    return R::success(std::move(config));
}

// A white disc whose alpha falls off smoothly to the rim.
std::shared_ptr<Texture> softDot() {
    std::vector<uint8_t> px(kDotSize * kDotSize * 4);
    const float r = kDotSize / 2.0f;
    for (int y = 0; y < kDotSize; ++y)
        for (int x = 0; x < kDotSize; ++x) {
            // Distance of the pixel's centre from the middle of the disc, in radii: 0 in the
            // middle, 1 at the rim, more in the corners, which the clamp makes fully transparent.
            float d = std::hypot(x + 0.5f - r, y + 0.5f - r) / r;
            float a = std::clamp(1 - d, 0.0f, 1.0f);
            uint8_t* p = &px[(y * kDotSize + x) * 4];
            p[0] = p[1] = p[2] = 255;
            // The smoothstep curve 3a² - 2a³, flat at both ends so that no edge shows: a = 0.5
            // gives 0.5, stored as 128.
            p[3] = static_cast<uint8_t>(std::lround(255 * a * a * (3 - 2 * a)));
        }
    return engine().renderer().createTexture(kDotSize, kDotSize, px.data());
}

float lerp(float a, float b, float t) { return a + (b - a) * t; }

// A particle's whole life follows from its birth values, so its state at any age is exact.
struct Particle {
    Vec2 origin, velocity;
    double age = 0;
    float life = 1;
    float startSize = 0, endSize = 0, startSpin = 0, endSpin = 0;
    Rgba startColor, endColor;
};

}  // namespace

// The moving part of a system: its live particles and the clock that spawns them. It reads the
// position and config through its reference to the system.
struct ParticleSystem::Emitter : Animator {
    explicit Emitter(ParticleSystem& s) : system(s), random(kSeed) {}

    void update(double dt) override {
        // Ageing comes first, since emit gives newborns their age within this step; the other way
        // round they would be aged twice.
        age(dt);
        emit(dt);
    }
    // Only ends the emission; particles already born live out their lives.
    void stop() override { emitting = false; }

    void age(double dt) {
        for (Particle& p : particles) p.age += dt;
        dropDead();
    }

    // Within the clock's tolerance, like every other time comparison.
    void dropDead() {
        std::erase_if(particles, [](const Particle& p) { return p.age >= p.life - kTimeEpsilon; });
    }

    // Emits for the part of DT inside the system's duration; each particle is born at its own moment
    // within the step and aged by the rest of it.
    void emit(double dt) {
        if (!emitting || !system.config_) return;
        const ParticleConfig& c = *system.config_;
        double window = dt;
        // The part of this step before the duration ends. With a duration of 1 second and 0.99
        // gone, a step of 0.025 emits for 0.01, and 0.015 is left over to age the newborns.
        if (c.duration >= 0) window = std::min(dt, std::max(0.0, c.duration - elapsed));
        elapsed += dt;
        // The window was taken before this, so the last stretch is still emitted below.
        if (c.duration >= 0 && elapsed >= c.duration - kTimeEpsilon) emitting = false;
        if (c.emissionRate <= 0) return;
        const double interval = 1.0 / c.emissionRate;
        carry += window;
        double left = dt - window;  // time after the emission window closed, within this step
        // At 100 a second the interval is 0.01. A step of 0.025 from an empty carry spawns
        // particles aged 0.015 and 0.005, and carries 0.005 into the next step, so the rate does
        // not depend on the step's length.
        while (carry >= interval - kTimeEpsilon) {
            // Taken off even when the system is full: births missed at the maximum are lost rather
            // than made up in a burst once there is room.
            carry -= interval;
            // Within the tolerance carry can fall just below zero, and an age must not.
            if (particles.size() < static_cast<size_t>(c.maxParticles)) spawn(c, std::max(0.0, carry) + left);
        }
        // In a long step a newborn may already have outlived its life.
        dropDead();
    }

    float pick(Ranged r) { return r.value + r.variance * unit(random); }
    Rgba pick(Rgba value, Rgba variance) {
        auto ch = [&](float v, float var) { return std::clamp(v + var * unit(random), 0.0f, 1.0f); };
        return {ch(value.r, variance.r), ch(value.g, variance.g), ch(value.b, variance.b), ch(value.a, variance.a)};
    }

    // Makes all the random picks for one particle, AGE seconds after its birth. The order of the
    // picks is part of the result: moving or adding one changes everything the seed produces after
    // it.
    void spawn(const ParticleConfig& c, double age) {
        Particle p;
        p.life = pick(c.life);
        Vec2 offset{c.positionVariance.x * unit(random), c.positionVariance.y * unit(random)};
        // In the parent's space, as draw expects. Particles born in the same step all start from
        // the system's present position.
        p.origin = system.position() + offset;
        double a = pick(c.angle) * kPi / 180;
        float speed = pick(c.speed);
        p.velocity = {static_cast<float>(std::cos(a)) * speed, static_cast<float>(std::sin(a)) * speed};
        // A variance larger than the value can pick a negative size, which becomes 0.
        p.startSize = std::max(0.0f, pick(c.startSize));
        p.endSize = std::max(0.0f, pick(c.endSize));
        p.startSpin = pick(c.startSpin);
        p.endSpin = pick(c.endSpin);
        p.startColor = pick(c.startColor, c.startColorVariance);
        p.endColor = pick(c.endColor, c.endColorVariance);
        p.age = age;
        if (p.life > 0) particles.push_back(p);
    }

    // Starts over without particles, and emits only if there is a config. The random sequence goes
    // on where it was, so a restart does not repeat the earlier picks.
    void reset() {
        particles.clear();
        elapsed = 0;
        carry = 0;
        emitting = system.config_ != nullptr;
    }

    ParticleSystem& system;
    std::shared_ptr<Texture> texture;
    std::mt19937 random;
    std::uniform_real_distribution<float> unit{-1.0f, 1.0f};
    std::vector<Particle> particles;
    double elapsed = 0;  // seconds since the system started emitting
    double carry = 0;    // emission time not yet turned into a particle
    bool emitting = false;
};

ParticleSystem::ParticleSystem() : emitter_(addAnimator(std::make_unique<Emitter>(*this))) {}

ParticleSystem::~ParticleSystem() = default;

std::unique_ptr<ParticleSystem> ParticleSystem::create(const std::string& file) {
    std::unique_ptr<ParticleSystem> system(new ParticleSystem());
    auto config = loadConfig(file);
    // The failure is logged and the caller still gets a system, never null: without a reset its
    // emitter stays off, so it neither spawns nor draws.
    if (!config) {
        engine().log.debug("Particles", config.error());
        return system;
    }
    system->config_ = config.take();
    const std::string& texture = system->config_->texture;
    // A missing picture falls back to the dot; the texture cache has logged it.
    system->emitter_->texture = texture.empty() ? nullptr : engine().textures().get(texture);
    if (!system->emitter_->texture) system->emitter_->texture = softDot();
    system->emitter_->reset();
    return system;
}

Result<std::shared_ptr<const ParticleConfig>> ParticleSystem::loadConfig(const std::string& file) {
    return engine().moduleState<ParsedFiles<ParticleConfig>>().get(file, parseConfig);
}

// Goes straight to the parser, without the file cache.
Result<std::shared_ptr<const ParticleConfig>> ParticleSystem::configFromText(const std::string& text) {
    return parseConfig(text);
}

void ParticleSystem::resetSystem() { emitter_->reset(); }

void ParticleSystem::stopSystem() { emitter_->emitting = false; }

// Stays true after emission ends until the last particle has died, so it also tells when the
// effect has finished on screen.
bool ParticleSystem::isActive() const { return emitter_->emitting || !emitter_->particles.empty(); }

size_t ParticleSystem::liveCount() const { return emitter_->particles.size(); }

void ParticleSystem::draw(Renderer& renderer, const Affine& world, float alpha) const {
    // Past this line config_ is set, because particles are spawned only with one.
    if (emitter_->particles.empty()) return;
    // Particles live in the parent's space: they stay where they were born when the system moves.
    const Affine space = parent() ? parent()->nodeToWorld() : world * nodeToParent().inverse();
    const Color tint = color();
    // The factor by which this space enlarges areas: a parent scaled by 2 both ways gives 4. The
    // drawn area is thus counted as it appears, and fabs allows for mirrored parents.
    const float scale = std::fabs(space.a * space.d - space.b * space.c);
    float drawn = 0;
    for (const Particle& p : emitter_->particles) {
        float t = static_cast<float>(p.age / p.life);
        float secs = static_cast<float>(p.age);
        // Motion under constant acceleration, from the birth values alone: upward at 100 with
        // gravity -100 in y, a particle is 100 - 50 = 50 above its origin after one second.
        Vec2 at = p.origin + p.velocity * secs + config_->gravity * (0.5f * secs * secs);
        float size = lerp(p.startSize, p.endSize, t);
        drawn += size * size * scale;
        // Particles are kept in order of birth, so the ones left out are the newest.
        if (drawn > kMaxDrawnArea) break;
        double spin = lerp(p.startSpin, p.endSpin, t) * kPi / 180;
        float cs = static_cast<float>(std::cos(spin)), sn = static_cast<float>(std::sin(spin));
        Affine local{cs, -sn, sn, cs, at.x, at.y};  // clockwise, like node rotation
        // Birth colours are clamped to 0..1 and the dead are dropped before t reaches 1, so each
        // channel stays within the tint's and fits a byte. Opacity travels separately in a.
        Color c{static_cast<uint8_t>(std::lround(tint.r * lerp(p.startColor.r, p.endColor.r, t))),
                static_cast<uint8_t>(std::lround(tint.g * lerp(p.startColor.g, p.endColor.g, t))),
                static_cast<uint8_t>(std::lround(tint.b * lerp(p.startColor.b, p.endColor.b, t))), 255};
        float a = alpha * lerp(p.startColor.a, p.endColor.a, t);
        // Centred on the origin, so that the particle spins about its middle.
        Rect quad(-size / 2, -size / 2, size, size);
        drawQuad(renderer, emitter_->texture.get(), space * local, quad, 0, 0, 1, 1, c, a);
    }
}

}  // namespace eng
