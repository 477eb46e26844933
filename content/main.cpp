// gamepack-content OUTDIR [--only AREA[,AREA...]]: writes every content file the app reads.

#include <chrono>
#include <cstdio>
#include <exception>
#include <functional>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "content/cards/CardsContent.h"
#include "content/hidden/HiddenContent.h"
#include "content/jigsaw/JigsawContent.h"
#include "content/menu/MenuContent.h"
#include "content/music/MusicContent.h"
#include "content/popups/PopupContent.h"
#include "content/promo/PromoContent.h"
#include "content/shared/SharedContent.h"
#include "content/sketch/SketchContent.h"
#include "content/sliding/SlidingContent.h"
#include "content/spot/SpotContent.h"
#include "content/stickers/StickersContent.h"
#include "content/toolkit/Audio.h"
#include "content/toolkit/Output.h"

namespace {

using namespace content;

// One selectable unit of work: main matches name against the --only list and runs generate on a
// thread of its own. All chosen areas write through the same Output object at the same time.
struct Area {
    const char* name;
    std::function<void(Output&)> generate;
};

std::vector<Area> areas() {
    std::vector<Area> list = {
        {"shared", [](Output& out) { generateShared(out); }},
        {"popups", [](Output& out) { generatePopups(out); }},
        {"promo", [](Output& out) { generatePromo(out); }},
        {"jigsaw", [](Output& out) { generateJigsaw(out); }},
        {"menu", [](Output& out) { generateMenu(out); }},
        {"sketch", [](Output& out) { generateSketch(out); }},
        {"cards", [](Output& out) { generateCards(out); }},
        {"sliding", [](Output& out) { generateSliding(out); }},
        {"spot", [](Output& out) { generateSpot(out); }},
        {"hidden", [](Output& out) { generateHidden(out); }},
        {"music", [](Output& out) { generateMusic(out); }},
        {"stickers", [](Output& out) { generateStickers(out); }},
    };
    return list;
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Splits at commas, drops empty items and merges duplicates, so "menu,,cards,menu" gives {cards,
// menu}. Spaces are kept, so "menu, cards" yields " cards", which matches no area.
std::set<std::string> parseOnly(const std::string& text) {
    std::set<std::string> names;
    std::stringstream stream(text);
    std::string name;
    while (std::getline(stream, name, ',')) {
        if (!name.empty()) names.insert(name);
    }
    return names;
}

int usage() {
    std::fprintf(stderr, "usage: gamepack-content OUTDIR [--only AREA[,AREA...]]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    // Tested before the argument count is checked, because the speech child is started with its
    // own arguments, which are passed on unparsed.
    if (argc > 1 && std::string(argv[1]) == "--speak") return Audio::speechChildMain(argc, argv);
    // On Linux this path names the running program itself, so the speech process is this same
    // binary, entered through the --speak branch above.
    Audio::useSpeechProcess("/proc/self/exe");
    if (argc != 2 && argc != 4) return usage();
    std::set<std::string> only;
    if (argc == 4) {
        if (std::string(argv[2]) != "--only") return usage();
        only = parseOnly(argv[3]);
    }

    std::vector<Area> chosen;
    for (auto& area : areas()) {
        // An empty set selects every area, which covers both a missing --only and a list holding
        // nothing but commas. An unknown name is ignored as long as another one matches.
        if (only.empty() || only.count(area.name)) chosen.push_back(area);
    }
    if (chosen.empty()) {
        std::fprintf(stderr, "gamepack-content: no such area\n");
        return 2;
    }

    Output out(argv[1]);
    const auto start = std::chrono::steady_clock::now();
    std::mutex printMutex;
    int failures = 0;
    std::vector<std::thread> threads;
    for (const auto& area : chosen) {
        // The area is copied, as the loop variable changes with each round. Everything else is
        // captured by reference and stays valid because main joins all threads before it returns.
        threads.emplace_back([&, area] {
            const auto areaStart = std::chrono::steady_clock::now();
            std::string error;
            // An exception leaving a thread function would end the whole program, so it becomes a
            // message here and the other areas carry on.
            try {
                area.generate(out);
            } catch (const std::exception& e) {
                error = e.what();
            }
            // Taken only after generating, so areas run in parallel while their report lines and
            // the failure count are updated one at a time.
            std::lock_guard lock(printMutex);
            if (error.empty()) {
                std::printf("[content] %-8s done in %5.2f s\n", area.name, secondsSince(areaStart));
            } else {
                std::fprintf(stderr, "[content] %-8s FAILED: %s\n", area.name, error.c_str());
                ++failures;
            }
            std::fflush(stdout);
        });
    }
    // Joining comes before the totals are read: only then are failures and the file counts final.
    for (auto& thread : threads)
        thread.join();
    std::printf("[content] %zu files (%zu changed) in %.2f s\n", out.written().size(),
                out.changedCount(), secondsSince(start));
    return failures == 0 ? 0 : 1;
}
