#pragma once
// The eight games of the pack, in the order of the menu's buttons: the index the menu hands to
// the game frame (Util::gameIndex), the game's class, the word for its area (the content
// generator's folder content/<area>/ and the tests' tests/<area>/) and the folder under the
// content root that holds its files. The app, the content generator and the tests all read
// this table; it depends on nothing of either, so the generator includes no game code.

#include <array>
#include <stdexcept>
#include <string>
#include <string_view>

namespace GameCatalog {

inline constexpr int kSeries = 3;                       // the only game series of this pack
inline constexpr std::string_view kLangSuffix = "_en";  // the language the generator writes

struct Entry {
    int index;
    std::string_view className;
    std::string_view area;
};

inline constexpr std::array<Entry, 8> kGames = {{
    {0, "GameMusic", "music"},
    {1, "GameSketchBook", "sketch"},
    {2, "GameSticker", "stickers"},
    {3, "GameHiddenPic", "hidden"},
    {4, "GameWrongPic", "spot"},
    {5, "GameJigsawPuzzle", "jigsaw"},
    {6, "GameSlidingPuzzle", "sliding"},
    {7, "GameSameCard", "cards"},
}};

inline constexpr int kGameCount = static_cast<int>(kGames.size());

// The entry at a menu index; null outside the table.
constexpr const Entry* at(int index) {
    return index >= 0 && index < kGameCount ? &kGames[static_cast<size_t>(index)] : nullptr;
}

// The entry of an area word. A word the table lacks is a fault of the caller: it stops the build
// in a constant expression and throws otherwise.
constexpr const Entry& byArea(std::string_view area) {
    for (const Entry& entry : kGames)
        if (entry.area == area) return entry;
    throw std::invalid_argument("no game of the area " + std::string(area));
}

// "game<series>_<index><langSuffix>/", the folder of a game's files, e.g. "game3_1_en/".
inline std::string folder(int series, int index, std::string_view langSuffix) {
    return "game" + std::to_string(series) + "_" + std::to_string(index) + std::string(langSuffix) +
           "/";
}

// The folder the content generator writes for an area, e.g. "game3_5_en/" for "jigsaw".
inline std::string folderOf(std::string_view area) {
    return folder(kSeries, byArea(area).index, kLangSuffix);
}

}  // namespace GameCatalog
