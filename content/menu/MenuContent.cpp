/*
 * Renders the menu's pictures, speech and skeletons and passes each result to one shared Output.
 * Pictures and narrations run as two asynchronous jobs while the calling thread builds the
 * skeletons, so Output::write can be entered from three threads at once. The function returns only
 * after both jobs have ended.
 */
#include "content/menu/MenuContent.h"

#include "common/GameCatalog.h"

#include <array>
#include <future>
#include <string>
#include <vector>

#include "content/menu/CritterLook.h"
#include "content/menu/CritterSkeleton.h"
#include "content/menu/GameButtons.h"
#include "content/menu/Landscape.h"
#include "content/menu/MenuDecor.h"
#include "content/toolkit/Audio.h"
#include "content/toolkit/Output.h"
#include "content/toolkit/SheetBuilder.h"

namespace {

using content::Audio;
using content::Output;

// What the menu says when a game is picked, in the menu's game order.
const std::array<const char*, GameCatalog::kGameCount> kGameTitles = {
    "Music time!",          "Sketch book!",   "Sticker fun!",    "Hidden pictures!",
    "Spot the difference!", "Jigsaw puzzle!", "Sliding puzzle!", "Matching cards!"};

void writeNarrations(Output& out) {
    // The title is looked up by game.index, not by the entry's place in kGames, so kGameTitles
    // must stay in index order.
    for (const GameCatalog::Entry& game : GameCatalog::kGames)
        out.write(GameCatalog::folderOf(game.area) + "title.mp3",
                  Audio::mp3(Audio::speak(kGameTitles[static_cast<size_t>(game.index)], 72, 150)));
}

void writePictures(Output& out) {
    out.write("lumbra_back.jpg", content::Landscape::paint().toJpeg(90));
    out.write("lumbra_f.png", content::MenuDecor::title().toPng());
    out.write("image/main/button_ad.png", content::MenuDecor::adPanel().toPng());
    out.write("image/main/button_setup.png", content::MenuDecor::setupButton().toPng());
    content::SheetBuilder sheet("data_main");
    content::GameButtons::addFrames(sheet);
    sheet.write(out);
}

}  // namespace

void generateMenu(Output& out) {
    std::vector<std::future<void>> jobs;
    // The async policy starts the job at once; a deferred one would wait for get() below and run
    // after the skeletons.
    jobs.push_back(std::async(std::launch::async, [&out] { writePictures(out); }));
    jobs.push_back(std::async(std::launch::async, [&out] { writeNarrations(out); }));
    for (const auto& look : content::CritterLook::all())
        content::CritterSkeleton(look).build().write(out, look.name);
    // get() also rethrows an exception from a job, which would otherwise be lost.
    for (auto& job : jobs)
        job.get();
}
