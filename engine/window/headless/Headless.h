#pragma once
// Headless: no window, no audio device, a virtual clock (frame n at n/30 s). Pixels are drawn by the
// software path onto an offscreen 960 x 640 surface, only for frames a snapshot or capture needs, and
// painted by the writer thread that saves them.
#include <memory>

#include "engine/audio/headless/RecordingAudio.h"
#include "engine/core/Engine.h"
#include "engine/system/RecordingPlatform.h"

namespace eng {

struct HeadlessEngine {
    std::unique_ptr<Engine> engine;
    RecordingAudio* audio = nullptr;        // owned by the engine
    RecordingPlatform* platform = nullptr;  // owned by the engine
};

// PIXEL_WIDTH x PIXEL_HEIGHT is the offscreen surface (the design area stretched onto it); NETWORK makes
// the engine's network (see Engine).
HeadlessEngine makeHeadlessEngine(int pixelWidth = int(kDesignSize.width), int pixelHeight = int(kDesignSize.height),
                                  const NetworkFactory& network = {});
// The same on AUDIO and PLATFORM of the caller's choosing.
std::unique_ptr<Engine> makeHeadlessEngine(int pixelWidth, int pixelHeight, std::unique_ptr<AudioDevice> audio,
                                           std::unique_ptr<Platform> platform, const NetworkFactory& network = {});

}  // namespace eng
