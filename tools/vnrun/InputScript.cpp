/*
 * Turns the text of an input script into a list of timed events, and key names into virtual key
 * codes. ParseInputScript cuts the text into lines, ParseLine reads the time, and ParseCommand
 * picks the helper that takes the operands from the same word stream. A word left in the stream
 * afterwards makes the line bad, so a helper must consume exactly its own operands. Events keep
 * the order of the text; their times are not sorted or compared.
 */
#include "tools/vnrun/InputScript.h"

#include <cctype>
#include <sstream>

#include "platform/MessageBox.h"
#include "platform/Window.h"

using namespace platform;

namespace {

struct NamedKey {
    const char* name;
    int key;
};

constexpr NamedKey NAMED_KEYS[] = {
    {"enter", VK_RETURN},  {"return", VK_RETURN}, {"escape", VK_ESCAPE},  {"esc", VK_ESCAPE},
    {"space", VK_SPACE},   {"pageup", VK_PRIOR},  {"pagedown", VK_NEXT},  {"up", VK_UP},
    {"down", VK_DOWN},     {"left", VK_LEFT},     {"right", VK_RIGHT},    {"ctrl", VK_CONTROL},
    {"alt", VK_MENU},      {"shift", VK_SHIFT},   {"tab", VK_TAB},        {"backspace", VK_BACK},
    {"home", VK_HOME},     {"end", VK_END},       {"insert", VK_INSERT},  {"delete", VK_DELETE},
};

struct NamedAnswer {
    const char* name;
    int answer;
};

// An answer must not be 0 here: vnrun sets an event's answer to 0 to mark it as given.
constexpr NamedAnswer ANSWERS[] = {{"ok", IDOK}, {"cancel", IDCANCEL}, {"yes", IDYES}, {"no", IDNO}};

std::string Lower(std::string s) {
    // tolower is undefined for negative values, which a plain char may hold, hence the cast to
    // unsigned char.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool ParseNumber(const std::string& word, long long* value) {
    if (word.empty()) return false;
    size_t used = 0;
    try {
        *value = std::stoll(word, &used, 10);
    } catch (...) {
        return false;
    }
    // stoll stops at the first character it cannot use: "12ms" yields 12 with used at 2 of 4, so
    // it is refused.
    return used == word.size();
}

bool ParsePoint(std::istringstream& in, ScriptEvent* e) {
    std::string xs;
    std::string ys;
    long long x = 0;
    long long y = 0;
    if (!(in >> xs >> ys) || !ParseNumber(xs, &x) || !ParseNumber(ys, &y)) return false;
    // Checked before the narrowing casts; negative points, left of or above the client area, are
    // accepted.
    if (x < -32768 || x > 32767 || y < -32768 || y > 32767) return false;
    e->x = static_cast<int>(x);
    e->y = static_cast<int>(y);
    return true;
}

bool ParseKey(std::istringstream& in, ScriptEvent* e) {
    std::string name;
    if (!(in >> name)) return false;
    e->key = KeyByName(name);
    return e->key != 0;
}

bool ParseWheel(std::istringstream& in, ScriptEvent* e) {
    std::string dir;
    if (!(in >> dir)) return false;
    dir = Lower(dir);
    if (dir != "up" && dir != "down") return false;
    e->delta = dir == "up" ? WHEEL_DELTA : -WHEEL_DELTA;
    return true;
}

// Sets the kind itself, since the operand decides it; "ctrl on" gives the same event as "key
// ctrl".
bool ParseCtrl(std::istringstream& in, ScriptEvent* e) {
    std::string state;
    if (!(in >> state)) return false;
    state = Lower(state);
    if (state != "on" && state != "off") return false;
    e->kind = state == "on" ? ScriptEvent::Kind::KeyDown : ScriptEvent::Kind::KeyUp;
    e->key = VK_CONTROL;
    return true;
}

bool ParseAnswer(std::istringstream& in, ScriptEvent* e) {
    std::string word;
    if (!(in >> word)) return false;
    word = Lower(word);
    for (const NamedAnswer& a : ANSWERS) {
        if (word == a.name) {
            e->answer = a.answer;
            return true;
        }
    }
    return false;
}

// The fields after the time; false for an unknown command or bad operands.
bool ParseCommand(const std::string& command, std::istringstream& in, ScriptEvent* e) {
    using Kind = ScriptEvent::Kind;
    if (command == "click" || command == "rclick") {
        e->kind = command == "click" ? Kind::Click : Kind::RightClick;
        return ParsePoint(in, e);
    }
    if (command == "key" || command == "keyup") {
        e->kind = command == "key" ? Kind::KeyDown : Kind::KeyUp;
        return ParseKey(in, e);
    }
    if (command == "wheel") {
        e->kind = Kind::Wheel;
        return ParseWheel(in, e);
    }
    if (command == "ctrl") return ParseCtrl(in, e);
    if (command == "close") {
        e->kind = Kind::Close;
        return true;
    }
    if (command == "answer") {
        e->kind = Kind::Answer;
        return ParseAnswer(in, e);
    }
    return false;
}

bool ParseLine(const std::string& raw, ScriptEvent* e, bool* empty) {
    // Without a '#', find returns npos and substr keeps the whole line.
    const std::string line = raw.substr(0, raw.find('#'));
    std::istringstream in(line);
    std::string timeWord;
    *empty = !(in >> timeWord);
    // A blank line counts as success, and *empty tells the caller to add no event.
    if (*empty) return true;
    long long at = 0;
    std::string command;
    // A negative time must fail here, as the unsigned cast below would make it huge.
    if (!ParseNumber(timeWord, &at) || at < 0 || !(in >> command)) return false;
    e->atMs = static_cast<uint64_t>(at);
    if (!ParseCommand(Lower(command), in, e)) return false;
    std::string extra;
    return !(in >> extra);
}

}  // namespace

int KeyByName(const std::string& rawName) {
    const std::string name = Lower(rawName);
    for (const NamedKey& k : NAMED_KEYS) {
        if (name == k.name) return k.key;
    }
    if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0]))) {
        // Letter and digit keys have their upper-case ASCII codes: "a" gives 65.
        return std::toupper(static_cast<unsigned char>(name[0]));
    }
    if (name.size() == 3 && name.compare(0, 2, "kp") == 0 && std::isdigit(static_cast<unsigned char>(name[2]))) {
        return VK_NUMPAD0 + (name[2] - '0');
    }
    long long n = 0;
    // "f" alone was already taken as a letter above; "f5" gives VK_F1 + 4, and "f13" falls through
    // to 0.
    if (name.size() >= 2 && name[0] == 'f' && ParseNumber(name.substr(1), &n) && n >= 1 && n <= 12) {
        return VK_F1 + static_cast<int>(n) - 1;
    }
    return 0;
}

bool ParseInputScript(const std::string& text, std::vector<ScriptEvent>* events, std::string* error) {
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // Keeps the carriage return of a CRLF file out of the error text.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        ScriptEvent e;
        bool empty = false;
        if (!ParseLine(line, &e, &empty)) {
            *error = "line " + std::to_string(number) + ": cannot read \"" + line + "\"";
            // Events of the earlier lines stay in *events.
            return false;
        }
        if (!empty) events->push_back(e);
    }
    return true;
}
