#pragma once

#include <string>
#include <vector>

#include "content/toolkit/Output.h"

namespace content::shared {

struct StringEntry {
    const char* key;
    const char* text;
};

// The shared string table "strings_game_en.xml": every key the app reads.
const std::vector<StringEntry>& stringTable();
std::string stringTableXml(const std::vector<StringEntry>& entries);

inline constexpr int kFaceCount = 8;
// The signed offset stored as the last byte of "face0_<n>.png": how far (in picture pixels,
// along the face's downward axis) the ending moves the face so that it sits on its mark.
int faceOffset(int n);

// String table, every game's "strings.json", the face pictures and the two font files.
void writeSharedTexts(Output& out);

}  // namespace content::shared
