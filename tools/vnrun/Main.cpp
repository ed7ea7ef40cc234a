// vnrun: runs the game headless in a game folder on the virtual clock.
//
//   vnrun --dir GAME_DIR [--script NAME] [--input FILE] [--until MS]
//         [--shot MS:FILE.png]... [--wav FILE]
//
// With --script the story script NAME of the scripts folder starts at once,
// in place of the opening (for looking at a script's scenes).
// Feeds the input script (see InputScript.h), writes the presented picture
// as an 800x600 PNG at each shot time and the mixed sound as a WAV file,
// prints "msgbox CAPTION: TEXT" for every message box shown, and ends with
// "mode N" (the game mode at the end) or "quit" when the game ended itself.
// Bad arguments: the usage text and exit code 2.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/App.h"
#include "platform/headless/AudioCapture.h"
#include "platform/headless/Dialogs.h"
#include "platform/headless/Input.h"
#include "scenario/Scenario.h"
#include "tools/fixtures/PngWriter.h"
#include "tools/fixtures/WavWriter.h"
#include "tools/harness/GameDriver.h"
#include "tools/vnrun/InputScript.h"

namespace {

constexpr uint64_t DEFAULT_UNTIL_MS = 10000;
constexpr int EXIT_USAGE = 2;
constexpr int AUDIO_RATE = 44100;
constexpr int AUDIO_CHANNELS = 2;

constexpr const char* USAGE =
    "usage: vnrun --dir GAME_DIR [--script NAME] [--input FILE] [--until MS] [--shot MS:FILE.png]...\n"
    "             [--wav FILE]\n"
    "  runs the game headless in GAME_DIR on a virtual clock from 0 to MS (default 10000)\n"
    "  --script NAME  start the story script NAME (in patch1) at once instead of the opening\n"
    "  --input FILE   timed input, one event a line:\n"
    "                 MS click X Y | MS rclick X Y | MS key NAME | MS keyup NAME |\n"
    "                 MS wheel up|down | MS ctrl on|off | MS close | MS answer ok|cancel\n"
    "  --shot MS:FILE write the picture shown at MS as an 800x600 PNG (repeatable)\n"
    "  --wav FILE     write the mixed sound as a WAV file\n";

struct Shot {
    uint64_t atMs;
    std::string path;
    bool taken = false;
};

struct Options {
    std::string dir;
    std::string input;
    std::string wav;
    std::string script;
    uint64_t untilMs = DEFAULT_UNTIL_MS;
    std::vector<Shot> shots;
};

bool ParseMs(const std::string& word, uint64_t* out) {
    if (word.empty() || word.find_first_not_of("0123456789") != std::string::npos || word.size() > 15) return false;
    *out = std::stoull(word);
    return true;
}

bool ParseShot(const std::string& value, Options* o) {
    const size_t colon = value.find(':');
    if (colon == std::string::npos || colon + 1 >= value.size()) return false;
    Shot shot;
    if (!ParseMs(value.substr(0, colon), &shot.atMs)) return false;
    shot.path = value.substr(colon + 1);
    o->shots.push_back(shot);
    return true;
}

bool ParseOption(const std::string& name, const std::string& value, Options* o) {
    if (name == "--dir") {
        o->dir = value;
        return true;
    }
    if (name == "--input") {
        o->input = value;
        return true;
    }
    if (name == "--script") {
        o->script = value;
        return !value.empty();
    }
    if (name == "--wav") {
        o->wav = value;
        return true;
    }
    if (name == "--until") return ParseMs(value, &o->untilMs);
    if (name == "--shot") return ParseShot(value, o);
    return false;
}

// The game runs inside its folder: output paths are fixed to the folder
// vnrun was started in first.
std::string Absolute(const std::string& path) {
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(path, error);
    return error ? path : full.string();
}

bool ParseArguments(int argc, char** argv, Options* o) {
    for (int i = 1; i < argc; i += 2) {
        if (i + 1 >= argc || !ParseOption(argv[i], argv[i + 1], o)) return false;
    }
    std::error_code error;
    if (o->dir.empty() || !std::filesystem::is_directory(o->dir, error)) return false;
    for (Shot& shot : o->shots) shot.path = Absolute(shot.path);
    if (!o->wav.empty()) o->wav = Absolute(o->wav);
    return true;
}

bool ReadScript(const std::string& path, std::vector<ScriptEvent>* events) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "vnrun: cannot read %s\n", path.c_str());
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::string error;
    if (!ParseInputScript(text.str(), events, &error)) {
        std::fprintf(stderr, "vnrun: %s: %s\n", path.c_str(), error.c_str());
        return false;
    }
    return true;
}

void PrintMessageBox(const platform::headless::MessageBoxRecord& box) {
    std::printf("msgbox %s: %s\n", box.caption.c_str(), box.text.c_str());
    std::fflush(stdout);
}

// Input events go to the headless backend's schedule; answers wait in
// vnrun until their time, since they answer the next box after it.
std::vector<ScriptEvent> ScheduleInput(const std::vector<ScriptEvent>& events) {
    using namespace platform::headless;
    std::vector<ScriptEvent> answers;
    for (const ScriptEvent& e : events) {
        switch (e.kind) {
        case ScriptEvent::Kind::Click:
        case ScriptEvent::Kind::RightClick:
            ScheduleClick(e.atMs, e.kind == ScriptEvent::Kind::Click ? 0 : 1, e.x, e.y, CGameDriver::PRESS_HOLD_MS);
            break;
        case ScriptEvent::Kind::KeyDown:
        case ScriptEvent::Kind::KeyUp:
            ScheduleKey(e.atMs, e.key, e.kind == ScriptEvent::Kind::KeyDown);
            break;
        case ScriptEvent::Kind::Wheel:
            ScheduleWheel(e.atMs, e.delta);
            break;
        case ScriptEvent::Kind::Close:
            ScheduleClose(e.atMs);
            break;
        case ScriptEvent::Kind::Answer:
            answers.push_back(e);
            break;
        }
    }
    return answers;
}

bool WriteShot(const Shot& shot, const std::vector<uint32_t>& frame) {
    std::vector<uint32_t> black;
    const std::vector<uint32_t>* pixels = &frame;
    if (frame.size() != static_cast<size_t>(platform::CLIENT_WIDTH) * platform::CLIENT_HEIGHT) {
        black.assign(static_cast<size_t>(platform::CLIENT_WIDTH) * platform::CLIENT_HEIGHT, 0);
        pixels = &black;
    }
    // The picture's alpha byte is not part of what the window shows.
    std::vector<uint32_t> opaque(*pixels);
    for (uint32_t& p : opaque) p |= 0xFF000000u;
    if (WritePng(shot.path, opaque.data(), platform::CLIENT_WIDTH, platform::CLIENT_HEIGHT, platform::CLIENT_WIDTH)) {
        return true;
    }
    std::fprintf(stderr, "vnrun: cannot write %s\n", shot.path.c_str());
    return false;
}

// Starts a story script straight away, as the title's New game does but
// without its fade: the opening and title are passed over.
void StartScript(const std::string& name) {
    if (g_app == nullptr || g_scenario == nullptr) return;
    g_scenario->replayMode = 0;
    g_scenario->openedFromGame = 0;
    g_scenario->LoadScript(name.c_str());
    g_app->mode = MODE_SCRIPT;
}

class CRunner {
public:
    explicit CRunner(Options options) : o(std::move(options)) {}

    void SetAnswers(std::vector<ScriptEvent> answers) { pendingAnswers = std::move(answers); }

    void Run() {
        while (driver.Running() && driver.Now() < o.untilMs) {
            Due();
            driver.Step();
        }
        Due();
        for (Shot& shot : o.shots) Take(shot);
    }

    CGameDriver driver;

private:
    void Due() {
        const uint64_t now = driver.Now();
        for (ScriptEvent& a : pendingAnswers) {
            if (a.answer != 0 && a.atMs <= now) {
                platform::headless::QueueMessageBoxAnswer(a.answer);
                a.answer = 0;
            }
        }
        for (Shot& shot : o.shots) {
            if (shot.atMs <= now) Take(shot);
        }
    }

    void Take(Shot& shot) {
        if (shot.taken) return;
        shot.taken = true;
        WriteShot(shot, driver.PresentedFrame());
    }

    Options o;
    std::vector<ScriptEvent> pendingAnswers;
};

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseArguments(argc, argv, &options)) {
        std::fputs(USAGE, stderr);
        return EXIT_USAGE;
    }
    std::vector<ScriptEvent> events;
    if (!options.input.empty() && !ReadScript(options.input, &events)) {
        std::fputs(USAGE, stderr);
        return EXIT_USAGE;
    }
    const std::string wav = options.wav;
    platform::headless::SetMessageBoxObserver(&PrintMessageBox);
    CRunner runner(options);
    runner.driver.Start(options.dir);
    if (!options.script.empty()) StartScript(options.script);
    runner.SetAnswers(ScheduleInput(events));
    runner.Run();
    if (!wav.empty() &&
        !WriteWav(wav, platform::headless::CapturedAudio(), AUDIO_RATE, AUDIO_CHANNELS)) {
        std::fprintf(stderr, "vnrun: cannot write %s\n", wav.c_str());
    }
    if (runner.driver.Ended()) {
        std::printf("quit\n");
    } else {
        std::printf("mode %d\n", runner.driver.Mode());
    }
    std::fflush(stdout);
    runner.driver.Shutdown();
    return 0;
}
