#include "platform/desktop/Scenario.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <thread>
#include <utility>
#include <vector>

#include "app/start/GameApplication.h"
#include "engine/base/Files.h"
#include "engine/core/Engine.h"
#include "platform/desktop/Dump.h"
#include "platform/desktop/Runner.h"

namespace desktop {

namespace {

// One name of a target's path; with SHOWN, the node so named that is the SHOWN-th (from 0) of those
// on screen, for nodes that share a name.
struct NameStep {
    std::string name;
    // Unset is not the same as 0: unset takes whatever Node::find returns, while 0 goes through
    // findShown, which passes over nodes that are not on screen.
    std::optional<int> shown;
};

// What a line may ask for: a day of virtual (or, for wait-net, real) time, as many events as a day
// has ticks, points a float still places exactly enough.
constexpr double kLongestSeconds = kLongestRunSeconds;
const std::string kLongestSecondsText = std::to_string(static_cast<long>(kLongestRunSeconds));
// 86400 s at 30 ticks each gives 2592000, which fits an int.
constexpr int kMostEvents = static_cast<int>(kLongestRunSeconds * 30);
// Near 1e6 neighbouring floats are 0.0625 apart, so a point keeps better than a tenth of a design
// point.
constexpr double kFarthestPoint = 1e6;

// A design point, or a path of node names resolved when the command runs.
struct Target {
    std::vector<NameStep> names;  // empty: a fixed point
    eng::Vec2 point;
};

// A new verb needs a branch in parseLine and a case in ScenarioRun::execute, whose switch has no
// default.
enum class Verb { Wait, Down, Move, Up, Cancel, Tap, Moves, Wiggle, KeyBack, Background, Foreground, Setting,
                  WaitNet, Snapshot, Dump };

struct Command {
    int line = 0;
    std::string text;
    Verb verb = Verb::Wait;
    std::vector<Target> targets;
    double number = 0;  // seconds (wait, wait-net) or radius in design points (wiggle)
    int count = 0;      // move events (moves, wiggle)
    std::string key, type, value;  // setting
    std::string file;              // snapshot, dump
};

// A malformed line or a failed command; the message is what the user reads after "FILE:LINE: ".
struct Failure {
    std::string message;
    int status = kExitScenario;
};

std::vector<std::string> words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// A finite number within ±LIMIT.
std::optional<double> number(const std::string& word, double limit) {
    char* end = nullptr;
    double v = std::strtod(word.c_str(), &end);
    // strtod stops at the first character it cannot use, so "3s" leaves end on the s and is
    // refused. An empty word would leave end on the terminator and pass as 0, hence its own test.
    // "inf", "nan" and overflowing numbers do parse, and isfinite turns them away.
    if (word.empty() || *end != '\0' || !std::isfinite(v) || std::fabs(v) > limit) return std::nullopt;
    return v;
}

double seconds(const std::string& word) {
    auto v = number(word, kLongestSeconds);
    if (!v || *v < 0) throw Failure{"\"" + word + "\" is not a number of seconds from 0 to " + kLongestSecondsText};
    return *v;
}

int positiveCount(const std::string& word) {
    int n = 0;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), n);
    // from_chars reports overflow in ec and stops quietly at trailing text, so both are checked:
    // "12x" gives 12 with end short of the word's end.
    if (ec != std::errc() || end != word.data() + word.size() || n < 1 || n > kMostEvents)
        throw Failure{"\"" + word + "\" is not a count of events from 1 to " + std::to_string(kMostEvents)};
    return n;
}

// NAME, or NAME[N]: the N-th shown node of that name.
NameStep nameStep(const std::string& name, const std::string& word) {
    if (name.empty()) throw Failure{"empty node name in target \"" + word + "\""};
    size_t open = name.find('[');
    // Brackets count only as a closing pair at the end; a name such as "a]" or "a[1]b" is taken
    // literally.
    if (name.back() != ']' || open == std::string::npos) return {name, std::nullopt};
    // For "bone[2]" open is 4 and the size 7, so one character is taken from position 5: "2". With
    // "a[1][2]" the first bracket gives "1][2", which the check below refuses.
    std::string digits = name.substr(open + 1, name.size() - open - 2);
    int n = -1;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    if (open == 0 || ec != std::errc() || end != digits.data() + digits.size() || n < 0)
        throw Failure{"\"" + name + "\" in target \"" + word + "\" is not NAME[N] with N a count from 0"};
    return {name.substr(0, open), n};
}

double coordinate(const std::string& word) {
    auto v = number(word, kFarthestPoint);
    if (!v) throw Failure{"\"" + word + "\" is not a number of design points within ±1000000"};
    return *v;
}

Target target(const std::string& word) {
    Target t;
    // A bare "@" fails the size test and ends up below as a word without a comma, which is
    // refused.
    if (word.size() > 1 && word[0] == '@') {
        std::istringstream in(word.substr(1));
        for (std::string name; std::getline(in, name, '/');) t.names.push_back(nameStep(name, word));
        // getline yields no empty last piece for "@a/b/", so the trailing slash has to be caught
        // here; "@a//b" does yield an empty piece, which nameStep refuses.
        if (word.back() == '/') throw Failure{"empty node name in target \"" + word + "\""};
        return t;
    }
    auto comma = word.find(',');
    if (comma == std::string::npos)
        throw Failure{"\"" + word + "\" is not a target (X,Y, @name, @a/b/c or @name[N])"};
    // Only the first comma splits, so in "10,20,30" the second part is "20,30", which number
    // refuses. The range check comes before the narrowing to float.
    t.point = {static_cast<float>(coordinate(word.substr(0, comma))),
               static_cast<float>(coordinate(word.substr(comma + 1)))};
    return t;
}

void expectArgs(const std::vector<std::string>& w, size_t least, size_t most, const char* usage) {
    // W holds at least the verb, since parseLine returns early on a blank line; with an empty W
    // the unsigned subtraction would wrap.
    if (w.size() - 1 < least || w.size() - 1 > most) throw Failure{std::string("usage: ") + usage};
}

// The text after the first N words of LINE, trimmed (a string setting's value may hold spaces).
std::string restAfterWords(const std::string& line, int n) {
    size_t pos = 0;
    // Each round skips the blanks and then one word, leaving pos just behind it. For "setting name
    // string  Max and Bo" with N = 3 the result is "Max and Bo", its inner spaces kept. pos
    // becomes npos when the line ends with the last word counted.
    for (int i = 0; i < n; ++i) {
        pos = line.find_first_not_of(" \t", pos);
        pos = line.find_first_of(" \t", pos);
    }
    size_t begin = pos == std::string::npos ? line.size() : line.find_first_not_of(" \t", pos);
    if (begin == std::string::npos) return "";
    return line.substr(begin, line.find_last_not_of(" \t\r") + 1 - begin);
}

void parseSetting(const std::string& body, const std::vector<std::string>& w, Command& c) {
    // A string may have no value at all, which stores an empty one, or many words; the other types
    // take exactly one.
    if (w.size() < 3 || (w[2] != "string" && w.size() != 4))
        throw Failure{"usage: setting KEY bool|int|string VALUE"};
    c.key = w[1];
    c.type = w[2];
    if (c.type == "string") {
        c.value = restAfterWords(body, 3);
    } else if (c.type == "bool") {
        if (w[3] != "true" && w[3] != "false") throw Failure{"a bool setting is true or false"};
        c.value = w[3];
    } else if (c.type == "int") {
        int32_t v = 0;
        // The range is checked at parse time so that std::stoi in ScenarioRun::setting cannot
        // throw on the kept text.
        auto [end, ec] = std::from_chars(w[3].data(), w[3].data() + w[3].size(), v);
        if (ec != std::errc() || end != w[3].data() + w[3].size())
            throw Failure{"\"" + w[3] + "\" is not a 32-bit integer"};
        c.value = w[3];
    } else {
        throw Failure{"setting type \"" + c.type + "\" is not bool, int or string"};
    }
}

// Parses one line without its comment; returns nullopt for a blank one.
std::optional<Command> parseLine(const std::string& body) {
    auto w = words(body);
    if (w.empty()) return std::nullopt;
    Command c;
    const std::string& verb = w[0];
    if (verb == "wait") {
        expectArgs(w, 1, 1, "wait SECONDS");
        c.verb = Verb::Wait;
        c.number = seconds(w[1]);
    } else if (verb == "down" || verb == "move" || verb == "up" || verb == "tap") {
        expectArgs(w, 1, 1, "down|move|up|tap TARGET");
        c.verb = verb == "down" ? Verb::Down : verb == "move" ? Verb::Move : verb == "up" ? Verb::Up : Verb::Tap;
        c.targets = {target(w[1])};
    } else if (verb == "cancel" || verb == "background" || verb == "foreground") {
        expectArgs(w, 0, 0, "cancel|background|foreground (no arguments)");
        c.verb = verb == "cancel" ? Verb::Cancel : verb == "background" ? Verb::Background : Verb::Foreground;
    } else if (verb == "moves") {
        expectArgs(w, 3, 3, "moves FROM TO COUNT");
        c.verb = Verb::Moves;
        c.targets = {target(w[1]), target(w[2])};
        c.count = positiveCount(w[3]);
    } else if (verb == "wiggle") {
        expectArgs(w, 3, 3, "wiggle TARGET RADIUS COUNT");
        c.verb = Verb::Wiggle;
        c.targets = {target(w[1])};
        // The radius shares the limits of a coordinate, so a negative one is accepted and makes
        // the wiggle start to the left.
        c.number = coordinate(w[2]);
        c.count = positiveCount(w[3]);
    } else if (verb == "key") {
        if (w.size() != 2 || w[1] != "back") throw Failure{"usage: key back"};
        c.verb = Verb::KeyBack;
    } else if (verb == "setting") {
        c.verb = Verb::Setting;
        parseSetting(body, w, c);
    } else if (verb == "wait-net") {
        expectArgs(w, 0, 1, "wait-net [SECONDS]");
        c.verb = Verb::WaitNet;
        // These are real seconds, unlike those of wait, and 10 of them when none are given.
        c.number = w.size() == 2 ? seconds(w[1]) : 10.0;
    } else if (verb == "snapshot" || verb == "dump") {
        expectArgs(w, 1, 1, "snapshot FILE.png | dump FILE.json");
        c.verb = verb == "snapshot" ? Verb::Snapshot : Verb::Dump;
        c.file = w[1];
    } else {
        throw Failure{"unknown command \"" + verb + "\""};
    }
    return c;
}

void reportLine(const std::string& file, const Command& c, const std::string& message) {
    std::fprintf(stderr, "%s:%d: %s\n    %s\n", file.c_str(), c.line, message.c_str(), c.text.c_str());
}

// Every line parsed before anything runs, so a typo at the end does not waste a long run.
std::optional<std::vector<Command>> parseScript(const std::string& file, std::istream& in) {
    std::vector<Command> commands;
    std::string text;
    // The count steps in the loop header, so blank and comment lines are numbered too and the
    // reports match what an editor shows.
    for (int line = 1; std::getline(in, text); ++line) {
        // The cut is made before the words are split and knows no quoting, so a # also ends a
        // string setting's value or a file name.
        std::string body = text.substr(0, text.find('#'));
        try {
            auto c = parseLine(body);
            if (!c) continue;
            c->line = line;
            c->text = text;
            commands.push_back(std::move(*c));
        } catch (const Failure& f) {
            // No Command came out of the failed line, so this one only carries its number and text
            // to reportLine.
            Command where;
            where.line = line;
            where.text = text;
            reportLine(file, where, f.message);
            return std::nullopt;
        }
    }
    return commands;
}

class ScenarioRun {
public:
    ScenarioRun(eng::Engine& engine, GameApplication& app, const TransfersInFlight& transfers,
                const ScenarioPace& pace)
        : engine_(engine), app_(app), transfersInFlight_(transfers), pace_(pace) {}

    // Throws Failure when a target does not resolve or an output file cannot be written.
    void execute(const Command& c) {
        switch (c.verb) {
            case Verb::Wait: ticks(std::lround(c.number * 30.0)); break;
            case Verb::Down: touch(eng::TouchPhase::Began, resolve(c.targets[0])); break;
            case Verb::Move: touch(eng::TouchPhase::Moved, resolve(c.targets[0])); break;
            case Verb::Up: touch(eng::TouchPhase::Ended, resolve(c.targets[0])); break;
            case Verb::Cancel: touch(eng::TouchPhase::Cancelled, lastTouch_); break;
            case Verb::Tap: tap(resolve(c.targets[0])); break;
            case Verb::Moves: moves(resolve(c.targets[0]), resolve(c.targets[1]), c.count); break;
            case Verb::Wiggle: wiggle(resolve(c.targets[0]), static_cast<float>(c.number), c.count); break;
            case Verb::KeyBack: keyBack(); break;
            case Verb::Background: app_.applicationDidEnterBackground(); break;
            case Verb::Foreground: app_.applicationWillEnterForeground(); break;
            case Verb::Setting: setting(c); break;
            case Verb::WaitNet: waitNet(c.number); break;
            case Verb::Snapshot: snapshot(c); break;
            case Verb::Dump: dump(c.file); break;
        }
    }

    // True once the game has asked to quit or the pace's tick has returned false; the loops below
    // test it so that no further ticks are made.
    bool quit() const { return engine_.quitRequested() || stopped_; }

    // The first snapshot not yet told of that could not be written, among those written so far (with
    // WAIT, all of them): its line and what went wrong.
    std::optional<std::pair<const Command*, Failure>> failedSnapshot(bool wait) {
        engine_.collectSnapshots(wait);
        return std::exchange(failedSnapshot_, std::nullopt);
    }

private:
    void tick() {
        // With a pace tick set, that function is called in place of the engine's own tick, and its
        // false ends the run.
        if (!pace_.tick) engine_.tick();
        else if (!pace_.tick()) stopped_ = true;
    }

    void ticks(long n) {
        for (long i = 0; i < n && !quit(); ++i) tick();
    }

    void touch(eng::TouchPhase phase, eng::Vec2 point) {
        // Tested here for each event, so moves and wiggle run through their remaining rounds
        // without effect once the run is over.
        if (quit()) return;
        lastTouch_ = point;
        engine_.queueTouch(phase, 1, point);
        // One tick for each event keeps the phases apart: a tap has its press and its release in
        // different ticks.
        tick();
    }

    void tap(eng::Vec2 point) {
        touch(eng::TouchPhase::Began, point);
        touch(eng::TouchPhase::Ended, point);
    }

    void moves(eng::Vec2 from, eng::Vec2 to, int count) {
        // Starting at 1 leaves out FROM and makes the last event land on TO: from 0,0 to 100,0 in
        // 4 events gives x = 25, 50, 75, 100.
        for (int i = 1; i <= count; ++i)
            touch(eng::TouchPhase::Moved, from + (to - from) * (static_cast<float>(i) / static_cast<float>(count)));
    }

    void wiggle(eng::Vec2 centre, float radius, int count) {
        // Even rounds go right and odd ones left: radius 10 around 300,200 gives x = 310, 290, 310
        // and so on. The finger is left beside the centre, not on it.
        for (int i = 0; i < count; ++i)
            touch(eng::TouchPhase::Moved, centre + eng::Vec2(i % 2 == 0 ? radius : -radius, 0));
    }

    void keyBack() {
        if (quit()) return;
        // Press and release are queued together and share the one tick that follows.
        engine_.queueKey(eng::Key::Back, true);
        engine_.queueKey(eng::Key::Back, false);
        tick();
    }

    void setting(const Command& c) {
        // parseSetting lets only bool, int and string through, so the last branch is string.
        if (c.type == "bool") engine_.settings.setBool(c.key, c.value == "true");
        else if (c.type == "int") engine_.settings.setInt(c.key, std::stoi(c.value));
        else engine_.settings.setString(c.key, c.value);
    }

    // Completions are delivered by a tick, so the clock moves one tick for each batch that arrives;
    // with nothing in flight and nothing posted no time passes.
    void waitNet(double limitSeconds) {
        // The limit runs on the steady clock because transfers take real time, whatever pace the
        // game's clock has.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
        while (!quit() && std::chrono::steady_clock::now() < deadline) {
            // Posts come before the in-flight count, so results that have already arrived are
            // delivered before the wait may end.
            if (engine_.pendingPosts() > 0) {
                tick();
            } else if (transfersInFlight_() == 0) {
                return;
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        }
        // Running out of time is only reported; the script carries on with its next command.
        if (!quit()) std::fprintf(stderr, "wait-net: transfers still in flight after %g s\n", limitSeconds);
    }

    // Written beside the run; a failure is reported once it is known (see runScenario).
    void snapshot(const Command& c) {
        if (!pace_.outputs) return;
        eng::Result<void> usable = eng::checkOutput(c.file, engine_.files.writableFolder());
        if (!usable) throw Failure{"snapshot failed: " + usable.error(), kExitCannotStart};
        engine_.snapshotLater(c.file, [this, &c](const eng::Result<void>& written) {
            if (!written && !failedSnapshot_)
                failedSnapshot_.emplace(&c, Failure{"snapshot failed: " + written.error(), kExitCannotStart});
        });
    }

    void dump(const std::string& file) {
        if (!pace_.outputs) return;
        eng::Result<void> written = eng::checkOutput(file, engine_.files.writableFolder());
        if (written) written = writeDump(engine_, file);
        if (!written) throw Failure{"dump failed: " + written.error(), kExitCannotStart};
    }

    // The centre of the world box of the first node so named (or the N-th shown one), depth-first in
    // child order over the overlay the platform lays on top (if its tree has the first name), else over
    // the running scene; each later name is searched below the previous match.
    eng::Vec2 resolve(const Target& t) const {
        if (t.names.empty()) return t.point;
        const eng::Scene* scene = engine_.runningScene();
        if (!scene) throw Failure{"no scene is running"};
        const eng::Node* node = scene;
        // The choice rests on the first name alone, without its [N], and holds for the whole path:
        // once the overlay's tree is chosen, a later name that is missing there is not looked for
        // in the scene.
        if (auto* overlay = engine_.overlay(); overlay && overlay->root().find(t.names.front().name)) node = &overlay->root();
        std::string matched;
        for (auto& step : t.names) {
            std::string label = step.shown ? step.name + "[" + std::to_string(*step.shown) + "]" : step.name;
            if (step.shown) {
                // findShown counts this copy down, so the target keeps its own N for the messages.
                int passed = *step.shown;
                node = findShown(*node, step.name, passed);
            } else {
                node = node->find(step.name);
            }
            if (!node) {
                std::string missing = step.shown ? "fewer than " + std::to_string(*step.shown + 1) +
                                                       " shown nodes named \"" + step.name + "\""
                                                 : "no node named \"" + step.name + "\"";
                // For "@dialog/ok" with no ok, the message reads: no node named "ok" below
                // @dialog, followed by the scene's name.
                throw Failure{"target does not resolve: " + missing + (matched.empty() ? "" : " below " + matched) +
                              " in scene " + scene->screenName()};
            }
            matched += (matched.empty() ? "@" : "/") + label;
        }
        return node->worldBoundingBox().center();
    }

    // The node named NAME below FROM, depth-first in child order, that comes after PASSED others so
    // named on screen (it and its ancestors visible); PASSED counts them down.
    static const eng::Node* findShown(const eng::Node& from, const std::string& name, int& passed) {
        for (auto& child : from.children()) {
            // The decrement comes last in the test, so it happens only for a shown node of the
            // right name. With passed = 2 the first two matches lower it to 0 and the third is
            // returned.
            if (child->name() == name && child->visibleOnScreen() && passed-- == 0) return child.get();
            // The search goes below a match as well, so nested nodes of the same name count after
            // their parent. passed is shared by reference, which carries the count from one branch
            // to the next.
            if (const eng::Node* below = findShown(*child, name, passed)) return below;
        }
        return nullptr;
    }

    eng::Engine& engine_;
    GameApplication& app_;
    const TransfersInFlight& transfersInFlight_;
    const ScenarioPace& pace_;
    eng::Vec2 lastTouch_;
    bool stopped_ = false;
    std::optional<std::pair<const Command*, Failure>> failedSnapshot_;
};

// Runs COMMANDS until one fails, a snapshot is found to have failed, or the game quits.
int runCommands(const std::string& file, const std::vector<Command>& commands, ScenarioRun& run) {
    for (auto& c : commands) {
        if (run.quit()) break;
        try {
            run.execute(c);
        } catch (const Failure& f) {
            reportLine(file, c, f.message);
            return f.status;
        }
        if (auto failed = run.failedSnapshot(false)) {
            reportLine(file, *failed->first, failed->second.message);
            return failed->second.status;
        }
    }
    return kExitOk;
}

}  // namespace

int runScenario(const std::string& file, eng::Engine& engine, GameApplication& app,
                const TransfersInFlight& transfersInFlight, const ScenarioPace& pace) {
    return runScenario(std::vector<std::string>{file}, engine, app, transfersInFlight, pace);
}

int runScenario(const std::vector<std::string>& files, eng::Engine& engine, GameApplication& app,
                const TransfersInFlight& transfersInFlight, const ScenarioPace& pace) {
    const std::string& file = files.front();
    std::string script;
    for (const std::string& part : files) {
        eng::Result<std::string> text = eng::readFile(part);
        if (!text) {
            std::fprintf(stderr, "puppy-salon: cannot read script %s: %s\n", part.c_str(), text.error().c_str());
            return kExitUsage;
        }
        script += *text;
        if (!script.empty() && script.back() != '\n') script += '\n';
    }
    std::istringstream in(script);
    auto commands = parseScript(file, in);
    if (!commands) return kExitScenario;
    ScenarioRun run(engine, app, transfersInFlight, pace);
    const int status = runCommands(file, *commands, run);
    // Snapshots still being written are waited for: the run ends only once its files are whole, and
    // one that failed late still fails it.
    const auto failed = run.failedSnapshot(true);
    if (!failed) return status;
    reportLine(file, *failed->first, failed->second.message);
    return status != kExitOk ? status : failed->second.status;
}

}  // namespace desktop
