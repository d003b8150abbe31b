/*
 * Builds an engine without a window, drawing offscreen or, when that fails, through NullRenderer.
 * The shorter overload creates recording audio and platform objects and passes them to the longer
 * one.
 */
#include "engine/window/headless/Headless.h"

#include "engine/render/NullRenderer.h"
#include "engine/render/sdl/SdlRenderer.h"

namespace eng {

std::unique_ptr<Engine> makeHeadlessEngine(int pixelWidth, int pixelHeight, std::unique_ptr<AudioDevice> audio,
                                           std::unique_ptr<Platform> platform, const NetworkFactory& network) {
    auto offscreen = SdlRenderer::offscreen(pixelWidth, pixelHeight);
    std::unique_ptr<Renderer> renderer;
    if (offscreen) renderer = offscreen.take();
    else renderer = std::make_unique<NullRenderer>();
    auto engine = std::make_unique<Engine>(std::move(renderer), std::move(audio), std::move(platform), network);
    // Reported only now because the log belongs to the engine, which needs its renderer first.
    if (!offscreen) engine->log.debug("Headless", "no offscreen renderer, snapshots are off: " + offscreen.error());
    return engine;
}

HeadlessEngine makeHeadlessEngine(int pixelWidth, int pixelHeight, const NetworkFactory& network) {
    auto audio = std::make_unique<RecordingAudio>();
    auto platform = std::make_unique<RecordingPlatform>();
    HeadlessEngine out;
    // Taken before the moves below empty both owners; the pointers are valid only while the engine
    // lives.
    out.audio = audio.get();
    out.platform = platform.get();
    out.engine = makeHeadlessEngine(pixelWidth, pixelHeight, std::move(audio), std::move(platform), network);
    return out;
}

}  // namespace eng
