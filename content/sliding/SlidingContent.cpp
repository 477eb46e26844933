/*
 * Produces the sliding game's folder: sheet, tile mask, backgrounds, theme pictures, kitten
 * skeleton and sounds. generateSliding() paints each theme picture in its own asynchronous job
 * while the calling thread makes the rest, then waits for the jobs. They all write through the
 * same Output, which therefore has to accept calls from several threads at once.
 */
#include "content/sliding/SlidingContent.h"

#include <future>
#include <string>
#include <vector>

#include "common/GameCatalog.h"
#include "content/jigsaw/JigsawBackground.h"
#include "content/jigsaw/ThemeDesign.h"
#include "content/jigsaw/ThemePicture.h"
#include "content/sliding/SlidingCharacter.h"
#include "content/sliding/SlidingSheet.h"
#include "content/sliding/SlidingSounds.h"
#include "content/toolkit/Audio.h"
#include "content/toolkit/Output.h"

namespace {

using content::Audio;
using content::Output;
using content::SlidingSounds;

// File names are appended directly, so the folder must end with a slash.
const std::string kFolder = GameCatalog::folderOf("sliding");

void writeSheet(Output& out) {
    content::SheetBuilder sheet(kFolder + "data_item");
    content::SlidingSheet::addFrames(sheet);
    sheet.write(out);
}

void writeBackgrounds(Output& out) {
    for (int n = 1; n <= content::JigsawBackground::kCount; ++n)
        out.write(kFolder + std::to_string(n) + ".jpg",
                  content::JigsawBackground::paint(n).toJpeg(88));
}

void writeSounds(Output& out) {
    // The tables hold functions, not sounds, so each sound is made only when its turn comes to be
    // encoded.
    const std::pair<const char*, content::Sound (*)()> effects[] = {
        {"snd_piece_move.mp3", SlidingSounds::pieceMove},
        {"snd_time.mp3", SlidingSounds::halfTime},
        {"snd_alarm.mp3", SlidingSounds::alarm},
        {"snd_success.mp3", SlidingSounds::success},
    };
    for (const auto& [file, make] : effects)
        out.write(kFolder + file, Audio::effectMp3(make()));
    const std::pair<const char*, content::Sound (*)()> voices[] = {
        {"snd_tollin_smile.mp3", SlidingSounds::kittenSmile},
        {"snd_tollin_fail.mp3", SlidingSounds::kittenFail},
        {"snd_tollin_success.mp3", SlidingSounds::kittenSuccess},
        {"snd_replay.mp3", SlidingSounds::replay},
        {"narr_01.mp3", SlidingSounds::narration},
    };
    for (const auto& [file, make] : voices)
        out.write(kFolder + file, Audio::mp3(make()));
}

}  // namespace

// The theme pictures and the backgrounds are the jigsaw's own, so both games show the same
// nineteen pictures.
void generateSliding(Output& out) {
    // Each job copies its design but refers to out, which must outlive it. Futures from std::async
    // wait in their destructors, so this holds even if an exception leaves the function early.
    std::vector<std::future<void>> jobs;
    for (const auto& design : content::ThemeDesign::all())
        jobs.push_back(std::async(std::launch::async, [&out, design] {
            content::ThemePicture(design).write(out, kFolder);
        }));
    writeSheet(out);
    out.write(kFolder + "box.jpg", content::SlidingSheet::tileMask().toJpeg(95));
    writeBackgrounds(out);
    content::SlidingCharacter::build().write(out, kFolder + "sliding");
    writeSounds(out);
    // get() also rethrows an exception from a job, so a failed picture does not go unnoticed.
    for (auto& job : jobs)
        job.get();
}
