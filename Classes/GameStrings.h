#pragma once
// Reader of a game's "strings.json": the opening and ending texts and three face placements
// (x, y from the top, width, rotation, face number). A file that is missing or not a JSON
// object gives nothing, so the caller keeps its values.

#include <optional>
#include <string>

class GameStrings {
  public:
    struct Face {
        float x = 0, yFromTop = 0;
        int width = 0, rotation = 0, index = 0;  // truncated toward zero
    };

    std::string opText, edText;                  // empty when absent
    std::optional<Face> opVal, opSubVal, edVal;  // empty when absent or not 5 numbers

    static std::optional<GameStrings> load(const std::string& file);
    static std::optional<GameStrings> parse(const std::string& json);
};
