/*
 * Turns script text into a list of commands and gives up at the first line it cannot accept.
 * load() opens a file and parse() wraps a string in a stream; both hand over to read(), which cuts
 * the bytes into numbered lines and passes each to addLine(). There the command name picks the
 * arguments to expect. The small readers share one stream per line and each takes the next word
 * from it, so they must be called in the order the words stand.
 */
#include "host/Script.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace host {

namespace {
using Kind = ScriptCommand::Kind;

constexpr size_t kEchoedLength = 60;  // of a bad line in the error

// The whole word must be the number: stof alone would take 12 from "12px", so the characters it
// used are compared with the word's length. "nan" and "inf" do parse, and isfinite turns them
// away.
bool readNumber(std::istringstream& in, float& out) {
    std::string word;
    if (!(in >> word)) return false;
    // stof throws when a word holds no number, and when the number is beyond a float's range, as
    // 1e99 is.
    try {
        size_t used = 0;
        out = std::stof(word, &used);
        return used == word.size() && std::isfinite(out);
    } catch (...) {
        return false;
    }
}

bool readSeconds(std::istringstream& in, float& out) {
    return readNumber(in, out) && out >= 0 && out <= Script::kMaxSeconds;
}

// Read as a float first, so "3.0" is id 3 while "2.5" fails the floor test.
bool readId(std::istringstream& in, int& out) {
    float value = 0;
    if (!readNumber(in, value) || value < 0 || value > 31 || value != std::floor(value))
        return false;
    out = static_cast<int>(value);
    return true;
}

// Takes a word from the stream to find out, so ask only after the arguments are read.
bool atEnd(std::istringstream& in) {
    std::string rest;
    return !(in >> rest);
}

const std::string kSecondsRule = "seconds from 0 to " + std::to_string(int(Script::kMaxSeconds));

// Fills `cmd` from the words after the command name; "" when they fit, else what they lack.
std::string parseArguments(const std::string& name, std::istringstream& in, ScriptCommand& cmd) {
    if (name == "wait") {
        cmd.kind = Kind::Wait;
        return readSeconds(in, cmd.seconds) ? "" : "wait takes " + kSecondsRule;
    }
    if (name == "tap") {
        cmd.kind = Kind::Tap;
        return readNumber(in, cmd.x) && readNumber(in, cmd.y) ? "" : "tap takes X Y";
    }
    if (name == "down" || name == "move" || name == "up") {
        cmd.kind = name == "down" ? Kind::Down : name == "move" ? Kind::Move : Kind::Up;
        return readId(in, cmd.id) && readNumber(in, cmd.x) && readNumber(in, cmd.y)
                   ? ""
                   : name + " takes a touch id from 0 to 31, then X Y";
    }
    if (name == "drag") {
        cmd.kind = Kind::Drag;
        return readNumber(in, cmd.x) && readNumber(in, cmd.y) && readNumber(in, cmd.x2) &&
                       readNumber(in, cmd.y2) && readSeconds(in, cmd.seconds)
                   ? ""
                   : "drag takes X1 Y1 X2 Y2 and " + kSecondsRule;
    }
    if (name == "key") {
        cmd.kind = Kind::KeyBack;
        std::string key;
        return (in >> key) && key == "back" ? "" : "the only key is \"back\"";
    }
    if (name == "shot" || name == "dump") {
        cmd.kind = name == "shot" ? Kind::Shot : Kind::Dump;
        // The name ends at the first space: "shot my pic.png" takes "my", and addLine() then
        // rejects the line for the word left over.
        return (in >> cmd.file) ? "" : name + " takes a file name";
    }
    if (name == "monkey") {
        cmd.kind = Kind::Monkey;
        float seed = 0;
        return readSeconds(in, cmd.seconds) && readNumber(in, seed) && seed >= 0 &&
                       seed <= 4294967295.0f && seed == std::floor(seed)
                   ? (cmd.seed = static_cast<unsigned>(seed), "")
                   : "monkey takes " + kSecondsRule + " and a whole number as its seed";
    }
    if (name == "quit") {
        cmd.kind = Kind::Quit;
        return "";
    }
    return "unknown command \"" + name.substr(0, kEchoedLength) + "\"";
}

std::string echoed(const std::string& line) {
    if (line.size() <= kEchoedLength) return line;
    return line.substr(0, kEchoedLength) + "... (" + std::to_string(line.size()) + " bytes)";
}
}  // namespace

// One line of a script into `script`; false with `error` naming the line when it is bad.
bool Script::addLine(std::string line, int number, std::string& error) {
    // A '#' inside a word cuts it too: "shot a#b.png" names the file "a".
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream in(line);
    std::string name;
    // A blank or comment line is valid and adds no command; read() has already counted it, so
    // later line numbers still match the file.
    if (!(in >> name)) return true;
    ScriptCommand cmd;
    cmd.line = number;
    std::string reason = parseArguments(name, in, cmd);
    if (reason.empty() && !atEnd(in)) reason = "too many words for " + name;
    if (!reason.empty()) {
        error =
            "script line " + std::to_string(number) + ": " + reason + ": \"" + echoed(line) + "\"";
        return false;
    }
    commands_.push_back(cmd);
    return true;
}

std::optional<Script> Script::parse(const std::string& text, std::string& error) {
    std::istringstream lines(text);
    return read(lines, "the script", error);
}

// Line by line, each line and the whole within their limits: a script is a short list of
// commands, and a huge file must not be taken into memory whole.
std::optional<Script> Script::read(std::istream& in, const std::string& name, std::string& error) {
    Script script;
    std::string line;
    int number = 0;
    size_t total = 0;
    // `c` is an int so that a 0xFF byte is not mistaken for EOF.
    for (int c = in.get(); c != EOF; c = in.get()) {
        if (++total > kMaxBytes) {
            error = name + " is larger than " + std::to_string(kMaxBytes) + " bytes";
            return std::nullopt;
        }
        if (c != '\n') {
            if (line.size() < kMaxLineBytes)
                line += char(c);
            else if (line.size() == kMaxLineBytes)
                line += "...";  // too long: fails below
            continue;
        }
        if (!script.addLine(std::move(line), ++number, error)) return std::nullopt;
        // A moved-from string has unspecified content, so it is emptied before the next line is
        // gathered.
        line.clear();
    }
    // The last line may lack its newline.
    if (!line.empty() && !script.addLine(std::move(line), ++number, error)) return std::nullopt;
    return script;
}

std::optional<Script> Script::load(const std::string& path, std::string& error) {
    std::error_code ec;
    // On Linux a folder can be opened as a stream and fails only when read, so it is ruled out
    // first.
    if (std::filesystem::is_directory(path, ec)) {
        error = "the script " + path + " is a folder, not a file";
        return std::nullopt;
    }
    std::ifstream in(path);
    if (!in) {
        error = "cannot read the script " + path + ": " + std::strerror(errno);
        return std::nullopt;
    }
    auto script = read(in, "the script " + path, error);
    // read() sees a failed read as the end of the input; without this check a script cut short
    // would pass as complete.
    if (script && in.bad()) {
        error = "cannot read the script " + path + ": " + std::strerror(errno);
        return std::nullopt;
    }
    return script;
}

}  // namespace host
