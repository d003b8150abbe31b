// puppy-salon: the game in a window, or headless on a virtual clock for tests (docs/scenarios.md).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/BuildSettings.h"
#include "engine/base/Exit.h"
#include "levels/Levels.h"
#include "platform/desktop/Install.h"
#include "platform/desktop/Runner.h"

namespace {

// Turns the command line into a desktop::Options and passes it to desktop::run, whose status
// becomes the process's exit status. Parsing refuses bad input by throwing UsageError from
// whichever helper finds it, and runProgram is the one place that catches it, so a refused command
// line starts no run. Requests for help or for the level list are answered here and end before the
// run. Options are gathered first and checked against each other afterwards, so their order on the
// command line does not matter to those checks.
const char* const kUsage =
    "usage: puppy-salon [options]\n"
    "Puppy Salon: groom a puppy in four little games (hair salon, spa, house clean-up, dress-up).\n"
    "\n"
    "In the window the mouse is the finger. F11 switches full screen on and off. Escape (or\n"
    "Backspace) asks whether to leave the game; pressed again, it takes the question away. The camera\n"
    "keeps each photo in the pictures folder ($XDG_PICTURES_DIR, else the one named in\n"
    "~/.config/user-dirs.dirs, else ~/Pictures) as \"Puppy Salon <date> <time>.png\". Addresses\n"
    "outside the game open only past a parents' gate.\n"
    "\n"
    "Options:\n"
    "  --fullscreen        start in full screen (F11 leaves it)\n"
    "  --kiosk             leaving the game (its quit, the window's close) needs the parents' gate\n"
    "  --headless          no window, no audio device, a virtual clock\n"
    "  --demo              every level played by itself (in the window, or headless)\n"
    "  --record-audio WAV  (headless) write the mixed sound to WAV, as the desktop mixer would play it\n"
    "  --script FILE       (headless) run the scenario in FILE, then exit\n"
    "  --seconds N         (headless, no script) run N seconds of virtual time (default 10)\n"
    "  --first-frame       (headless) launch, draw the first frame and exit, for timing start-up\n"
    "  --data-dir DIR      the writable folder (default $XDG_DATA_HOME/puppy-salon,\n"
    "                      else ~/.local/share/puppy-salon)\n"
    "  --assets DIR        the asset root (default: the project's assets/)\n"
    "  --trace FILE        write the trace (JSON lines) to FILE\n"
    "  --set NAME=VALUE    override a build setting for this run; NAME is one of:\n"
    "                      %s\n"
    "  --set parentsGate=off  open addresses without the parents' gate (default: on)\n"
    "  --set netStallSeconds=N  a transfer bringing no byte for N seconds fails (default 10)\n"
    "  --set network=off   keep the game off the network: no feed, picture or page is asked for\n"
    "  --levels            list the levels as the tools read them (number, name, end, snapshot,\n"
    "                      playthrough) and exit\n"
    "  --help              show this and exit\n"
    "Exit status: the game's own code when it ends itself, else 0; 1 the data folder or an output (trace,\n"
    "recording, snapshot, dump) cannot be used or written, or another Puppy Salon runs on the data folder;\n"
    "2 bad usage; 3 a scenario line is malformed or its target does not resolve; 4 content a screen\n"
    "cannot do without is missing or unreadable.\n";

// Holds just the complaint; runProgram puts the program name before it and the pointer to --help
// after it.
struct UsageError {
    std::string message;
};

// Joins the names with ", " for both the help text and the --set error, so the two lists cannot
// differ.
std::string buildSettingNames() {
    std::string out;
    for (auto& name : build::names()) out += (out.empty() ? "" : ", ") + name;
    return out;
}

std::string defaultDataDir() {
    // A relative XDG_DATA_HOME is not valid and is ignored, as the base directory rules ask.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // An empty value fails this test too, as its first character is the terminator, and HOME is
    // tried next.
    if (xdg && *xdg == '/') return std::string(xdg) + "/puppy-salon";
    const char* home = std::getenv("HOME");
    if (!home || !*home) throw UsageError{"neither XDG_DATA_HOME nor HOME is set; give --data-dir"};
    return std::string(home) + "/.local/share/puppy-salon";
}

double parseSeconds(const std::string& what, const std::string& text, double longest) {
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    // Each test catches something the others let through. Empty text leaves end on the terminator,
    // as a full parse does; "10s" stops at the "s"; "nan" parses, and since comparisons with NaN
    // are false it would pass both range tests.
    if (text.empty() || *end != '\0' || !std::isfinite(v) || v < 0 || v > longest)
        throw UsageError{what + " wants a number of seconds from 0 to " + std::to_string(static_cast<long>(longest)) +
                         ", not \"" + text + "\""};
    return v;
}

// Splits at the first "=", so a value may itself contain "=": "a=b=c" gives the name "a" and the
// value "b=c".
void addOverride(desktop::Options& options, const std::string& text) {
    auto eq = text.find('=');
    std::string name = text.substr(0, eq);
    // Handled ahead of the lookup among the build settings because this value goes to options.net,
    // not into buildOverrides.
    if (eq != std::string::npos && name == desktop::kNetStallSeconds) {
        options.net.stallSeconds = parseSeconds("--set netStallSeconds", text.substr(eq + 1), desktop::kLongestStallSeconds);
        return;
    }
    auto& names = build::names();
    // The test for a missing "=" also protects the substr below: npos + 1 wraps to 0, which would
    // make the whole text the value.
    if (eq == std::string::npos || std::find(names.begin(), names.end(), name) == names.end())
        throw UsageError{"--set wants NAME=VALUE with NAME one of " + buildSettingNames() + ", not \"" + text + "\""};
    std::string value = text.substr(eq + 1);
    if (build::isSwitch(name) && value != "on" && value != "off")
        throw UsageError{"--set " + name + " wants on or off, not \"" + value + "\""};
    // Assignment replaces an earlier entry, so the last --set of a name wins.
    options.buildOverrides[name] = value;
}

// The options, or nullopt when --help was asked for. Throws UsageError.
std::optional<desktop::Options> parseOptions(const std::vector<std::string>& args) {
    desktop::Options options;
    // Set before the loop so that --assets can replace it.
    options.assets = desktop::shippedFolder("assets", PUPPY_ASSETS_DIR);
    options.demoDir = desktop::shippedFolder("demo", PUPPY_DEMO_DIR);
    // Recorded separately because options.seconds alone cannot show whether its value was asked
    // for or is the default.
    bool secondsGiven = false;
    // Stays unset without --data-dir, which keeps an explicitly empty folder apart from none
    // given: the first is refused below, the second gets the default.
    std::optional<std::string> dataDir;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Advances the loop's own index, so the value is not read again as an option. Whatever
        // follows is taken as it is: "--trace --demo" names a trace file "--demo".
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw UsageError{arg + " wants a value"};
            return args[++i];
        };
        // Returns at once, so later arguments go unchecked, though a bad one before --help has
        // already thrown.
        if (arg == "--help") return std::nullopt;
        else if (arg == "--levels") options.listLevels = true;
        else if (arg == "--fullscreen") options.fullScreen = true;
        else if (arg == "--headless") options.headless = true;
        else if (arg == "--demo") options.demo = true;
        else if (arg == "--record-audio") options.recordAudio = value();
        else if (arg == "--script") options.script = value();
        else if (arg == "--seconds") options.seconds = parseSeconds("--seconds", value(), desktop::kLongestRunSeconds), secondsGiven = true;
        else if (arg == "--first-frame") options.firstFrame = true;
        else if (arg == "--data-dir") dataDir = value();
        else if (arg == "--assets") options.assets = value();
        else if (arg == "--trace") options.trace = value();
        else if (arg == "--set") addOverride(options, value());
        else if (arg == "--kiosk") options.buildOverrides[build::kKiosk] = "on";
        else throw UsageError{"unknown option \"" + arg + "\""};
    }
    if (!options.headless && (!options.script.empty() || secondsGiven || options.firstFrame))
        throw UsageError{"--script, --seconds and --first-frame need --headless"};
    // Adds the three as 0 or 1: --script with --first-frame makes 2 and is refused, while none at
    // all makes 0 and passes.
    if (int(!options.script.empty()) + int(secondsGiven) + int(options.firstFrame) > 1)
        throw UsageError{"--script, --seconds and --first-frame exclude each other"};
    if (options.demo && (!options.script.empty() || secondsGiven || options.firstFrame))
        throw UsageError{"--demo excludes --script, --seconds and --first-frame"};
    if (!options.recordAudio.empty() && !options.headless) throw UsageError{"--record-audio needs --headless"};
    if (options.fullScreen && options.headless) throw UsageError{"--fullscreen wants a window, not --headless"};
    // The default is worked out only when needed, so a missing HOME is no error when --data-dir is
    // given.
    options.dataDir = dataDir ? *dataDir : defaultDataDir();
    if (options.dataDir.empty()) throw UsageError{"--data-dir wants a folder"};
    // The game stores paths into this folder and looks them up later, when a relative one would be
    // taken for an asset name.
    std::error_code ec;
    // With ec, a failure is reported by the check below instead of as a filesystem exception,
    // which runProgram does not catch. Normalising works on the text alone, so the folder need not
    // exist yet: from /home/u, "saves/../data" becomes "/home/u/data".
    options.dataDir = std::filesystem::absolute(options.dataDir, ec).lexically_normal().string();
    if (ec) throw UsageError{"--data-dir: " + ec.message()};
    return options;
}

int runProgram(int argc, char** argv) {
    eng::setProduct(build::product());
    std::optional<desktop::Options> options;
    try {
        options = parseOptions(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const UsageError& e) {
        std::fprintf(stderr, "puppy-salon: %s (see puppy-salon --help)\n", e.message.c_str());
        return desktop::kExitUsage;
    }
    if (!options) {
        // kUsage is the format string here and its single %s takes the setting names; a literal
        // percent sign added to that text must be written %%.
        std::printf(kUsage, buildSettingNames().c_str());
        return desktop::kExitOk;
    }
    if (options->listLevels) {
        // Reached only when the whole command line was accepted, unlike --help. fputs prints the
        // description as it is, percent signs included.
        std::fputs(levels::describe(levels::table()).c_str(), stdout);
        return desktop::kExitOk;
    }
    return desktop::run(*options);
}

}  // namespace

// Every output is complete once the run returns; the process ends without waiting for threads that
// have nothing left for it.
int main(int argc, char** argv) { eng::exitNow(runProgram(argc, argv)); }
