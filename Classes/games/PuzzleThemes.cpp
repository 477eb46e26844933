/*
 * Builds the list of theme names from a small table of words and picture counts.
 */
#include "Classes/games/PuzzleThemes.h"

namespace {
struct ThemeWord {
    const char* word;
    int count;
};
// Row order is list order: castle_1 to castle_6 come first, then halloween_1.
constexpr ThemeWord kThemeWords[] = {{"castle", 6}, {"halloween", 5}, {"magic", 4}, {"space", 4}};
}  // namespace

std::vector<std::string> PuzzleThemes::names() {
    std::vector<std::string> themes;
    for (const ThemeWord& theme : kThemeWords) {
        for (int n = 1; n <= theme.count; ++n)
            themes.push_back(std::string(theme.word) + "_" + std::to_string(n));
    }
    return themes;
}
