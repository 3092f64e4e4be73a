// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/ScriptRun.h"

#include <cstdio>
#include <sstream>

#include "engine/VtrEngine.h"
#include "platform/Platform.h"
#include "platform/clock/HeadlessClock.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/events/HeadlessEvents.h"
#include "platform/events/Keys.h"
#include "shell/VtfApp.h"

namespace {

// Passes enough messages through the program to end it; a program that will not
// end is cut off rather than run for ever.
constexpr int kCloseMessages = 100000;

// Accepts only a whole base-10 word within [low, high]. "12" passes, while "12ms", "" or a value
// outside long's range fail (stol's exception is caught here). *out is left untouched on failure.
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

// Pumps with a zero argument only while input is pending, so a click or key is handled without
// letting the virtual clock run on. It stops early if the program ends.
void PumpInput(CVtfApp& app, platform::HeadlessEventQueue& events) {
    while (!app.Ended() && events.InputPending()) app.PumpOne(0);
}

// The module index is checked to be within 1..kModuleCount-1 before moduleFiles is indexed, so
// module 0 never counts as running.
bool ModuleRunning(const CVtrEngine& engine) {
    const int32_t m = engine.module.currentModule;
    return m > 0 && m < kModuleCount && engine.moduleFiles[static_cast<size_t>(m)].IsOpen();
}

// Posts a single close event, then pumps until PumpOne returns false or kCloseMessages messages
// have passed. A program that has already ended gets no event.
void Close(CVtfApp& app, platform::HeadlessPlatform& headless) {
    if (app.Ended()) return;
    headless.events->Post(platform::Event{platform::EventType::Close});
    for (int i = 0; i < kCloseMessages && app.PumpOne(0); ++i) {
    }
}

// The pictures of shot-at commands, taken by the display's flush hook when the
// first frame at or after their time is shown.
class TimedShots {
public:
    TimedShots(platform::HeadlessDisplay& display, platform::HeadlessClock& clock) : display_(display), clock_(clock) {
        // The hook captures this, so the destructor must clear it before the object goes away.
        display_.SetFlushHook([this] { TakeDue(); });
    }
    ~TimedShots() { display_.SetFlushHook(nullptr); }

    void Add(uint32_t due, const std::string& path) {
        pending_.push_back({due, path});
        // A picture whose time has already passed is saved at once from the current display.
        TakeDue();
    }
    void TakeDue() {
        const uint32_t now = clock_.Peek();
        for (auto it = pending_.begin(); it != pending_.end();) {
            // The signed difference stays right across the clock's wrap. For example, now 1000 and
            // due 1500 give -500 and the shot is kept, while now 1500 gives 0 and it is saved.
            if (static_cast<int32_t>(now - it->due) < 0) {
                ++it;
                continue;
            }
            // A failed save is still removed from pending, so it is reported once as a failure and
            // not as a time that never came.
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

// The error is cleared first, so nullopt with an empty error means a blank or # line; Next relies
// on this to skip the line rather than fail.
std::optional<ScriptCommand> ParseScriptLine(const std::string& line, std::string* error) {
    error->clear();
    std::istringstream in(line);
    std::string verb;
    // Only the first character of the first word marks a comment, so "wait 5 # note" fails on its
    // extra words.
    if (!(in >> verb) || verb[0] == '#') return std::nullopt;
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    ScriptCommand command;
    long a = 0, b = 0;
    if (verb == "wait") {
        // 86,400,000 ms is one day, the upper bound of every time argument.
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
    } else if (verb == "key" || verb == "hold") {
        const bool hold = verb == "hold";
        auto key = words.empty() ? std::nullopt : platform::vk::FromName(words[0]);
        if (!key) {
            *error = verb + " needs a key name";
            return std::nullopt;
        }
        // The key name is checked before the milliseconds, so a bare "hold" reports a missing key
        // name. For a plain key, a stays 0, so milliseconds is 0.
        if (hold && (words.size() < 2 || !ParseNumber(words[1], 0, 86'400'000, &a))) {
            *error = "hold needs a key name and a number of milliseconds";
            return std::nullopt;
        }
        command.kind = hold ? ScriptCommand::Kind::Hold : ScriptCommand::Kind::Key;
        command.key = *key;
        command.milliseconds = static_cast<uint32_t>(a);
        // Modifiers follow the name, or the name and time for hold. Any other word fails the whole
        // line, and a repeated modifier just sets the same bit again.
        for (size_t i = hold ? 2 : 1; i < words.size(); ++i) {
            if (words[i] == "ctrl") command.modifiers |= platform::kModCtrl;
            else if (words[i] == "alt") command.modifiers |= platform::kModAlt;
            else if (words[i] == "shift") command.modifiers |= platform::kModShift;
            else {
                *error = "unknown modifier '" + words[i] + "'";
                return std::nullopt;
            }
        }
    } else if (verb == "shot-at") {
        // The path is taken from the raw line rather than the word list so that it may contain
        // spaces. Only leading blanks and tabs, and trailing blanks, tabs and carriage returns,
        // are cut.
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
    } else if (verb == "close-at") {
        if (words.size() != 1 || !ParseNumber(words[0], 0, 86'400'000, &a)) {
            *error = "close-at needs a number of milliseconds";
            return std::nullopt;
        }
        command.kind = ScriptCommand::Kind::CloseAt;
        command.milliseconds = static_cast<uint32_t>(a);
    } else if (verb == "shot") {
        // The verb is the first word, so the first "shot" in the line is the verb itself, and
        // everything after it, inner spaces kept, is the path.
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

namespace {

// Runs a script's commands against the program. While a dialog is open the dialog
// runs its own loop inside the handler of a click or key, so the script runner,
// waiting for that handler, cannot go on by itself: the dialog's wait asks it for
// the next input instead (FeedModal), and the same commands then reach the dialog.
class ScriptRunner {
public:
    ScriptRunner(CVtfApp& app, platform::HeadlessPlatform& headless, std::istream& script, const std::string& name)
        : app_(app), headless_(headless), events_(*headless.events), clock_(*headless.clock), script_(script),
          name_(name) {
        // Timed pictures exist only when there is a display; without one, every shot-at line fails
        // in Execute.
        if (headless.display) timed_.emplace(*headless.display, clock_);
        // From here on, a dialog waiting for input calls FeedModal. Both Run and the destructor
        // remove the hook so it cannot reach a destroyed runner.
        events_.SetModalFeeder([this] { FeedModal(); });
    }
    ~ScriptRunner() { events_.SetModalFeeder(nullptr); }
    ScriptRunner(const ScriptRunner&) = delete;
    ScriptRunner& operator=(const ScriptRunner&) = delete;

    int Run() {
        // Stops at the first failure, when the program ends, or when the script runs out.
        while (status_ == 0 && !app_.Ended()) {
            Note();
            if (modalWaitEnd_) {
                // A wait that began inside a dialog goes on after the dialog closed.
                PumpUntil(*modalWaitEnd_);
                modalWaitEnd_.reset();
                continue;
            }
            auto command = Next();
            if (!command) break;
            Execute(*command);
        }
        Note();
        // Pictures due by the final clock reading are taken before the report, so only those whose
        // time truly never came count against the run.
        if (timed_) {
            timed_->TakeDue();
            if (!timed_->Report(name_) && status_ == 0) status_ = 2;
            timed_.reset();
        }
        // A close-at still queued means its time never came, and this fails the run just as a
        // pending shot-at does.
        if (events_.NotArrived() != 0) {
            std::fprintf(stderr, "marbleknot: %s: the run ended before the time of a close-at\n", name_.c_str());
            if (status_ == 0) status_ = 2;
        }
        // The modal hook is removed before the final close, so any dialog met while Close pumps no
        // longer reads from the script.
        events_.SetModalFeeder(nullptr);
        Close(app_, headless_);
        // A run with no error that never saw a module running returns kNeverEnteredStatus in place
        // of the program's status. A line or save error takes precedence over both.
        if (status_ == 0 && !entered_) {
            std::fprintf(stderr,
                         "marbleknot: %s: the title never entered its module; nothing the script asked was done\n",
                         name_.c_str());
            return kNeverEnteredStatus;
        }
        return status_ != 0 ? status_ : app_.ExitStatus();
    }

private:
    // The next command; nothing at the end of the script or after a bad line.
    std::optional<ScriptCommand> Next() {
        std::string line;
        // number_ counts every line read, blanks and comments included, so messages name the
        // script's own line.
        while (status_ == 0 && std::getline(script_, line)) {
            ++number_;
            std::string error;
            auto command = ParseScriptLine(line, &error);
            if (command) return command;
            // A blank or comment line.
            if (error.empty()) continue;
            std::fprintf(stderr, "marbleknot: %s line %d: %s\n", name_.c_str(), number_, error.c_str());
            status_ = 2;
        }
        return std::nullopt;
    }

    void PumpUntil(uint32_t end) {
        // Pumps while end is still ahead and passes PumpOne the remaining time; for example, end
        // 5000 at clock 3200 passes 1800.
        while (!app_.Ended() && static_cast<int32_t>(end - clock_.Peek()) > 0) {
            app_.PumpOne(end - clock_.Peek());
            Note();
        }
    }

    // Whether the title ever ran its module with the module's file open: a run
    // that never did could not do anything its script asked.
    void Note() { entered_ = entered_ || ModuleRunning(app_.Engine()); }

    void Execute(const ScriptCommand& command) {
        switch (command.kind) {
            // Wait is relative to the current clock, while shot-at and close-at use absolute
            // program times.
            case ScriptCommand::Kind::Wait: PumpUntil(clock_.Peek() + command.milliseconds); break;
            case ScriptCommand::Kind::Click:
                events_.Click(command.point);
                PumpInput(app_, events_);
                break;
            case ScriptCommand::Kind::Key:
                events_.Press(command.key, command.modifiers);
                PumpInput(app_, events_);
                break;
            case ScriptCommand::Kind::Hold:
                // Unlike Key's Press, hold posts separate down and up events, with MS of virtual
                // time pumped between them.
                events_.Post(platform::Event{platform::EventType::KeyDown, {}, command.key, false, command.modifiers});
                PumpInput(app_, events_);
                PumpUntil(clock_.Peek() + command.milliseconds);
                events_.Post(platform::Event{platform::EventType::KeyUp, {}, command.key, false, command.modifiers});
                PumpInput(app_, events_);
                break;
            case ScriptCommand::Kind::Shot:
                // A shot saves the display at once, without waiting for the next frame.
                if (!headless_.display || !headless_.display->SavePng(command.path)) {
                    std::fprintf(stderr, "marbleknot: %s line %d: cannot save %s\n", name_.c_str(), number_,
                                 command.path.c_str());
                    status_ = 2;
                }
                break;
            case ScriptCommand::Kind::ShotAt:
                if (!timed_) {
                    std::fprintf(stderr, "marbleknot: %s line %d: no screen for %s\n", name_.c_str(), number_,
                                 command.path.c_str());
                    status_ = 2;
                    break;
                }
                timed_->Add(command.milliseconds, command.path);
                break;
            case ScriptCommand::Kind::CloseAt:
                // The queue keeps the close until its clock time, and NotArrived counts it if that
                // time never comes.
                events_.PostAt(command.milliseconds, platform::Event{platform::EventType::Close});
                break;
        }
    }

    // A dialog waits for input and none is pending: the script's next click or key
    // goes to it; pictures are taken on the way; a wait lets the dialog run on.
    void FeedModal() {
        // During a dialog wait the feeder returns without queuing anything until the wait's end
        // has passed, so the dialog runs on; after that the next command is read.
        if (modalWaitEnd_) {
            if (static_cast<int32_t>(*modalWaitEnd_ - clock_.Peek()) > 0) return;
            modalWaitEnd_.reset();
        }
        while (auto command = Next()) {
            switch (command->kind) {
                // The wait's end is kept, so that if the dialog closes first, Run pumps on until
                // it.
                case ScriptCommand::Kind::Wait: modalWaitEnd_ = clock_.Peek() + command->milliseconds; return;
                case ScriptCommand::Kind::Click: events_.Click(command->point); return;
                case ScriptCommand::Kind::Key:
                // Inside a dialog, hold becomes a single press; its time and the key-up are
                // dropped.
                case ScriptCommand::Kind::Hold: events_.Press(command->key, command->modifiers); return;
                // Shots, shot-ats and close-ats run in place and the loop reads on, so only an
                // input or a wait hands control back to the dialog.
                default: Execute(*command); break;
            }
        }
        // The script is over (or broken) with a dialog open: a close request ends the
        // dialog, as Cancel, and then the program.
        if (!closePosted_) {
            // Posted only once, because the dialog may ask again for input after the script is
            // exhausted.
            closePosted_ = true;
            events_.Post(platform::Event{platform::EventType::Close});
        }
    }

    CVtfApp& app_;
    platform::HeadlessPlatform& headless_;
    platform::HeadlessEventQueue& events_;
    platform::HeadlessClock& clock_;
    std::istream& script_;
    std::string name_;
    std::optional<TimedShots> timed_;
    int number_ = 0;
    // 0 while every line and picture has succeeded, 2 after the first failure, which also stops
    // Next from reading further.
    int status_ = 0;
    std::optional<uint32_t> modalWaitEnd_;
    bool closePosted_ = false;
    bool entered_ = false;
};

}  // namespace

int RunScript(CVtfApp& app, platform::HeadlessPlatform& headless, std::istream& script, const std::string& name) {
    // The runner lives only for this call, and its destructor removes the modal hook it set.
    ScriptRunner runner(app, headless, script, name);
    return runner.Run();
}
