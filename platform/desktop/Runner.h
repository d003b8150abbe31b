#pragma once
// The desktop program's runs: a window, or headless on the virtual clock (a scenario or a fixed time).
#include <map>
#include <string>

#include "engine/net/curl/CurlNetwork.h"

namespace desktop {

// Exit statuses besides the game's own exit code.
inline constexpr int kExitOk = 0;
inline constexpr int kExitCannotStart = 1;  // the data folder or an output file cannot be used or written
inline constexpr int kExitUsage = 2;
inline constexpr int kExitScenario = 3;  // a script line is malformed or its target does not resolve

// The desktop's own setting for --set: "netStallSeconds=N", how long a transfer may bring no byte
// before it fails (tests of stalled servers need not wait the real limit).
inline constexpr const char* kNetStallSeconds = "netStallSeconds";
inline constexpr double kLongestStallSeconds = 600;

// The longest a headless run (--seconds) or a script's wait may last: a day of virtual time.
inline constexpr double kLongestRunSeconds = 24 * 60 * 60;

struct Options {
    bool headless = false;
    bool fullScreen = false;    // the window starts in full screen
    bool demo = false;          // every level played by itself from its playthrough
    bool listLevels = false;    // --levels: the table of levels printed, nothing run
    std::string demoDir;        // where the playthroughs are: the project's root, or their installed copy
    std::string recordAudio;    // (headless) WAV of the mixed sound; empty: none
    eng::NetLimits net;         // the transfers' limits
    std::string script;   // scenario file; empty: a headless run lasts `seconds`
    double seconds = 10;  // virtual seconds of a headless run without a script
    bool firstFrame = false;  // headless: only the first frame is drawn
    std::string dataDir;  // the writable folder
    std::string assets;   // the asset root
    std::string trace;    // trace file; empty: no trace
    std::map<std::string, std::string> buildOverrides;  // build setting name -> value
};

// Runs the program as OPTIONS say and returns the process exit status: the game's exit code if it
// ended itself, else one of the statuses above.
int run(const Options& options);

}  // namespace desktop
