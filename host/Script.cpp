#include "host/Script.h"

#include <cmath>
#include <fstream>
#include <sstream>

namespace host {

namespace {
using Kind = ScriptCommand::Kind;

bool readNumber(std::istringstream& in, float& out) {
    std::string word;
    if (!(in >> word)) return false;
    try {
        size_t used = 0;
        out = std::stof(word, &used);
        return used == word.size() && std::isfinite(out);
    } catch (...) {
        return false;
    }
}

bool readId(std::istringstream& in, int& out) {
    float value = 0;
    if (!readNumber(in, value) || value < 0 || value > 31 || value != std::floor(value))
        return false;
    out = static_cast<int>(value);
    return true;
}

bool atEnd(std::istringstream& in) {
    std::string rest;
    return !(in >> rest);
}

// Fills `cmd` from the words after the command name; false when they do not fit.
bool parseArguments(const std::string& name, std::istringstream& in, ScriptCommand& cmd) {
    if (name == "wait") {
        cmd.kind = Kind::Wait;
        return readNumber(in, cmd.seconds) && cmd.seconds >= 0;
    }
    if (name == "tap") {
        cmd.kind = Kind::Tap;
        return readNumber(in, cmd.x) && readNumber(in, cmd.y);
    }
    if (name == "down" || name == "move" || name == "up") {
        cmd.kind = name == "down" ? Kind::Down : name == "move" ? Kind::Move : Kind::Up;
        return readId(in, cmd.id) && readNumber(in, cmd.x) && readNumber(in, cmd.y);
    }
    if (name == "drag") {
        cmd.kind = Kind::Drag;
        return readNumber(in, cmd.x) && readNumber(in, cmd.y) && readNumber(in, cmd.x2) &&
               readNumber(in, cmd.y2) && readNumber(in, cmd.seconds) && cmd.seconds >= 0;
    }
    if (name == "key") {
        cmd.kind = Kind::KeyBack;
        std::string key;
        return (in >> key) && key == "back";
    }
    if (name == "shot" || name == "dump") {
        cmd.kind = name == "shot" ? Kind::Shot : Kind::Dump;
        return static_cast<bool>(in >> cmd.file);
    }
    if (name == "quit") {
        cmd.kind = Kind::Quit;
        return true;
    }
    return false;
}
}  // namespace

std::optional<Script> Script::parse(const std::string& text, std::string& error) {
    Script script;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream in(line);
        std::string name;
        if (!(in >> name)) continue;
        ScriptCommand cmd;
        cmd.line = number;
        if (!parseArguments(name, in, cmd) || !atEnd(in)) {
            error = "script line " + std::to_string(number) + ": cannot read \"" + line + "\"";
            return std::nullopt;
        }
        script.commands_.push_back(cmd);
    }
    return script;
}

std::optional<Script> Script::load(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read the script " + path;
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    return parse(text.str(), error);
}

}  // namespace host
