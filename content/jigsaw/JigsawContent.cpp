#include "content/jigsaw/JigsawContent.h"

#include <future>
#include <string>
#include <vector>

#include "catalog/GameCatalog.h"
#include "content/jigsaw/JigsawBackground.h"
#include "content/jigsaw/JigsawSheet.h"
#include "content/jigsaw/ThemeDesign.h"
#include "content/jigsaw/ThemePicture.h"
#include "content/toolkit/Audio.h"
#include "content/toolkit/Output.h"
#include "content/toolkit/SheetBuilder.h"

namespace {

using content::Audio;
using content::Output;
using content::Sound;

const std::string kFolder = GameCatalog::folderOf("jigsaw");

void writeSheet(Output& out) {
    content::SheetBuilder sheet(kFolder + "data_item");
    content::JigsawSheet::addFrames(sheet);
    sheet.write(out);
}

void writeBackgrounds(Output& out) {
    for (int n = 1; n <= content::JigsawBackground::kCount; ++n)
        out.write(kFolder + std::to_string(n) + ".jpg",
                  content::JigsawBackground::paint(n).toJpeg(88));
}

// A light wooden "tock" as a piece leaves the tray.
Sound pickUpSound() {
    Sound s = Audio::tone(660, 0.09, Audio::Wave::Triangle, 990, 28);
    s.mix(Audio::tone(1320, 0.05, Audio::Wave::Sine, 0, 40), 0.0, 0.4);
    s.normalize(0.8);
    return s;
}

// A rising glockenspiel arpeggio and a cheer for the finished picture.
Sound successSound() {
    std::vector<Audio::Note> notes;
    const int melody[] = {72, 76, 79, 84, 79, 84};
    for (int i = 0; i < 6; ++i)
        notes.push_back({i * 0.12, 0.3, melody[i], 110, 0});
    for (int key : {72, 76, 79, 84})
        notes.push_back({0.75, 0.9, key, 90, 1});
    Sound s = Audio::midi(notes, {{0, 9}, {1, 10}}, 0.8);
    s.mix(Audio::speak("Wonderful!", 70, 150), 1.1, 0.9);
    s.normalize();
    return s;
}

}  // namespace

void generateJigsaw(Output& out) {
    // The nineteen pictures are independent and the slowest part: draw them side by side.
    std::vector<std::future<void>> jobs;
    for (const auto& design : content::ThemeDesign::all())
        jobs.push_back(std::async(std::launch::async, [&out, design] {
            content::ThemePicture(design).write(out, kFolder);
        }));
    writeSheet(out);
    writeBackgrounds(out);
    out.write(kFolder + "snd_click.mp3", Audio::mp3(pickUpSound()));
    out.write(kFolder + "snd_success.mp3", Audio::mp3(successSound()));
    out.write(kFolder + "narr_01.mp3",
              Audio::mp3(Audio::speak("Let's do a jigsaw puzzle! Drag the pieces onto the board.",
                                      65, 145)));
    for (auto& job : jobs)
        job.get();
}
