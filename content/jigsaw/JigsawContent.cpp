/*
 * Produces the jigsaw's files through one shared Output. generateJigsaw() starts a task for each
 * theme picture, writes the sheet, backgrounds and sounds on its own thread in the meantime, and
 * finally waits for the tasks.
 */
#include "content/jigsaw/JigsawContent.h"

#include <future>
#include <string>
#include <vector>

#include "common/GameCatalog.h"
#include "content/jigsaw/JigsawBackground.h"
#include "content/jigsaw/JigsawSheet.h"
#include "content/jigsaw/ThemeDesign.h"
#include "content/jigsaw/ThemePicture.h"
#include "content/toolkit/Audio.h"
#include "content/toolkit/Output.h"
#include "content/toolkit/SheetBuilder.h"
#include "content/toolkit/SuccessJingle.h"

namespace {

using content::Audio;
using content::Output;
using content::Sound;
using content::SuccessJingle;

// File names are appended directly, so the folder has to end with its slash.
const std::string kFolder = GameCatalog::folderOf("jigsaw");

void writeSheet(Output& out) {
    content::SheetBuilder sheet(kFolder + "data_item");
    content::JigsawSheet::addFrames(sheet);
    sheet.write(out);
}

void writeBackgrounds(Output& out) {
    // Counts from 1 because paint() throws on 0; the number is also the file name, 1.jpg to
    // 10.jpg.
    for (int n = 1; n <= content::JigsawBackground::kCount; ++n)
        out.write(kFolder + std::to_string(n) + ".jpg",
                  content::JigsawBackground::paint(n).toJpeg(88));
}

// A light wooden "tock" as a piece leaves the tray.
Sound pickUpSound() {
    Sound s = Audio::tone(660, 0.09, Audio::Wave::Triangle, 990, 28);
    s.mix(Audio::tone(1320, 0.05, Audio::Wave::Sine, 0, 40), 0.0, 0.4);
    // Comes after the mix so that the level is set on the sum of both tones.
    s.normalize(0.8);
    return s;
}

// A rising glockenspiel arpeggio and a cheer for the finished picture.
Sound successSound() {
    // Each melody note is also in the chord, so the two agree where they sound together.
    return SuccessJingle{.melody = {72, 76, 79, 84, 79, 84},
                         .step = 0.12,
                         .chord = {72, 76, 79, 84},
                         .chordAt = 0.75,
                         .chordProgram = 10,
                         .cheer = SuccessJingle::Cheer{"Wonderful!", 70, 1.1}}
        .render();
}

}  // namespace

void generateJigsaw(Output& out) {
    // The nineteen pictures are independent and the slowest part: draw them side by side.
    std::vector<std::future<void>> jobs;
    // Each task holds its own copy of the design, because the loop variable and the list are gone
    // before the tasks must be finished. Output is captured by reference and used by several
    // threads at once, so its write() has to allow that.
    for (const auto& design : content::ThemeDesign::all())
        jobs.push_back(std::async(std::launch::async, [&out, design] {
            content::ThemePicture(design).write(out, kFolder);
        }));
    writeSheet(out);
    writeBackgrounds(out);
    out.write(kFolder + "snd_click.mp3", Audio::effectMp3(pickUpSound()));
    out.write(kFolder + "snd_success.mp3", Audio::effectMp3(successSound()));
    out.write(kFolder + "narr_01.mp3",
              Audio::mp3(Audio::speak("Let's do a jigsaw puzzle! Drag the pieces onto the board.",
                                      65, 145)));
    // get() also rethrows an exception from a task, so a picture that failed does not go
    // unnoticed.
    for (auto& job : jobs)
        job.get();
}
