#include "shell/ScriptRun.h"

#include <cstdio>
#include <sstream>

#include "platform/HeadlessDisplay.h"
#include "platform/HeadlessEvents.h"
#include "platform/Keys.h"
#include "platform/Platform.h"
#include "engine/VtrEngine.h"
#include "shell/VtfApp.h"

namespace {

// Passes enough messages through the program to end it; a program that will not
// end is cut off rather than run for ever.
constexpr int kCloseMessages = 100000;

bool ParseNumber(const std::string& word, long low, long high, long* out) {
    if (word.empty()) return false;
    size_t used = 0;
    long value = 0;
    try {
        value = std::stol(word, &used, 10);
    } catch (...) {
        return false;
    }
    if (used != word.size() || value < low || value > high) return false;
    *out = value;
    return true;
}

void PumpInput(CVtfApp& app, platform::HeadlessEventQueue& events) {
    while (!app.Ended() && events.InputPending()) app.PumpOne(0);
}

void Close(CVtfApp& app, platform::HeadlessPlatform& headless) {
    if (app.Ended()) return;
    headless.events->Post(platform::Event{platform::EventType::Close});
    for (int i = 0; i < kCloseMessages && app.PumpOne(0); ++i) {
    }
}

bool ModuleRunning(const CVtrEngine& engine) {
    const int32_t m = engine.currentModule;
    return m > 0 && m < kModuleCount && engine.moduleFiles[static_cast<size_t>(m)].IsOpen();
}

// The pictures of shot-at commands, taken by the display's flush hook when the
// first frame at or after their time is shown.
class TimedShots {
public:
    TimedShots(platform::HeadlessDisplay& display, platform::HeadlessClock& clock) : display_(display), clock_(clock) {
        display_.SetFlushHook([this] { TakeDue(); });
    }
    ~TimedShots() { display_.SetFlushHook(nullptr); }

    void Add(uint32_t due, const std::string& path) {
        pending_.push_back({due, path});
        TakeDue();
    }
    void TakeDue() {
        const uint32_t now = clock_.Peek();
        for (auto it = pending_.begin(); it != pending_.end();) {
            if (static_cast<int32_t>(now - it->due) < 0) {
                ++it;
                continue;
            }
            if (!display_.SavePng(it->path)) failed_.push_back(it->path);
            it = pending_.erase(it);
        }
    }
    // Reports the pictures that could not be saved or whose time never came; false if any.
    bool Report(const std::string& name) const {
        for (const std::string& path : failed_) {
            std::fprintf(stderr, "marbleknot: %s: cannot save %s\n", name.c_str(), path.c_str());
        }
        for (const Shot& shot : pending_) {
            std::fprintf(stderr, "marbleknot: %s: the run ended before the time of %s\n", name.c_str(),
                         shot.path.c_str());
        }
        return failed_.empty() && pending_.empty();
    }

private:
    struct Shot {
        uint32_t due;
        std::string path;
    };
    platform::HeadlessDisplay& display_;
    platform::HeadlessClock& clock_;
    std::vector<Shot> pending_;
    std::vector<std::string> failed_;
};

}  // namespace

std::optional<ScriptCommand> ParseScriptLine(const std::string& line, std::string* error) {
    error->clear();
    std::istringstream in(line);
    std::string verb;
    if (!(in >> verb) || verb[0] == '#') return std::nullopt;
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    ScriptCommand command;
    long a = 0, b = 0;
    if (verb == "wait") {
        if (words.size() != 1 || !ParseNumber(words[0], 0, 86'400'000, &a)) {
            *error = "wait needs a number of milliseconds";
            return std::nullopt;
        }
        command.kind = ScriptCommand::Kind::Wait;
        command.milliseconds = static_cast<uint32_t>(a);
    } else if (verb == "click") {
        if (words.size() != 2 || !ParseNumber(words[0], -10000, 10000, &a) ||
            !ParseNumber(words[1], -10000, 10000, &b)) {
            *error = "click needs two coordinates";
            return std::nullopt;
        }
        command.kind = ScriptCommand::Kind::Click;
        command.point = {static_cast<int>(a), static_cast<int>(b)};
    } else if (verb == "key") {
        auto key = words.empty() ? std::nullopt : platform::vk::FromName(words[0]);
        if (!key) {
            *error = "key needs a key name";
            return std::nullopt;
        }
        command.kind = ScriptCommand::Kind::Key;
        command.key = *key;
        for (size_t i = 1; i < words.size(); ++i) {
            if (words[i] == "ctrl") command.modifiers |= platform::kModCtrl;
            else if (words[i] == "alt") command.modifiers |= platform::kModAlt;
            else if (words[i] == "shift") command.modifiers |= platform::kModShift;
            else {
                *error = "unknown modifier '" + words[i] + "'";
                return std::nullopt;
            }
        }
    } else if (verb == "shot-at") {
        std::istringstream rest(line);
        std::string skip, ms, path;
        rest >> skip >> ms;
        std::getline(rest, path);
        path.erase(0, path.find_first_not_of(" \t"));
        while (!path.empty() && (path.back() == ' ' || path.back() == '\t' || path.back() == '\r')) path.pop_back();
        if (!ParseNumber(ms, 0, 86'400'000, &a) || path.empty()) {
            *error = "shot-at needs a number of milliseconds and a file name";
            return std::nullopt;
        }
        command.kind = ScriptCommand::Kind::ShotAt;
        command.milliseconds = static_cast<uint32_t>(a);
        command.path = path;
    } else if (verb == "shot") {
        std::string rest = line.substr(line.find("shot") + 4);
        rest.erase(0, rest.find_first_not_of(" \t"));
        while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t' || rest.back() == '\r')) rest.pop_back();
        if (rest.empty()) {
            *error = "shot needs a file name";
            return std::nullopt;
        }
        command.kind = ScriptCommand::Kind::Shot;
        command.path = rest;
    } else {
        *error = "unknown command '" + verb + "'";
        return std::nullopt;
    }
    return command;
}

int RunScript(CVtfApp& app, platform::HeadlessPlatform& headless, std::istream& script, const std::string& name) {
    platform::HeadlessEventQueue& events = *headless.events;
    platform::HeadlessClock& clock = *headless.clock;
    std::optional<TimedShots> timed;
    if (headless.display) timed.emplace(*headless.display, clock);
    std::string line;
    int number = 0;
    int status = 0;
    // Whether the title ever ran its module with the module's file open: a run
    // that never did could not do anything its script asked.
    bool entered = false;
    auto note = [&] { entered = entered || ModuleRunning(app.Engine()); };
    while (status == 0 && !app.Ended() && std::getline(script, line)) {
        note();
        ++number;
        std::string error;
        auto command = ParseScriptLine(line, &error);
        if (!command) {
            if (error.empty()) continue;
            std::fprintf(stderr, "marbleknot: %s line %d: %s\n", name.c_str(), number, error.c_str());
            status = 2;
            break;
        }
        switch (command->kind) {
            case ScriptCommand::Kind::Wait: {
                uint32_t end = clock.Peek() + command->milliseconds;
                while (!app.Ended() && static_cast<int32_t>(end - clock.Peek()) > 0) {
                    app.PumpOne(end - clock.Peek());
                    note();
                }
                break;
            }
            case ScriptCommand::Kind::Click:
                events.Click(command->point);
                PumpInput(app, events);
                break;
            case ScriptCommand::Kind::Key:
                events.Press(command->key, command->modifiers);
                PumpInput(app, events);
                break;
            case ScriptCommand::Kind::Shot:
                if (!headless.display || !headless.display->SavePng(command->path)) {
                    std::fprintf(stderr, "marbleknot: %s line %d: cannot save %s\n", name.c_str(), number,
                                 command->path.c_str());
                    status = 2;
                }
                break;
            case ScriptCommand::Kind::ShotAt:
                if (!timed) {
                    std::fprintf(stderr, "marbleknot: %s line %d: no screen for %s\n", name.c_str(), number,
                                 command->path.c_str());
                    status = 2;
                    break;
                }
                timed->Add(command->milliseconds, command->path);
                break;
        }
    }
    note();
    if (timed) {
        timed->TakeDue();
        if (!timed->Report(name) && status == 0) status = 2;
        timed.reset();
    }
    Close(app, headless);
    if (status == 0 && !entered) {
        std::fprintf(stderr, "marbleknot: %s: the title never entered its module; nothing the script asked was done\n",
                     name.c_str());
        return kNeverEnteredStatus;
    }
    return status != 0 ? status : app.ExitStatus();
}
