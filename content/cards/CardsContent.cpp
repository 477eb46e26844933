/*
 * Makes the pictures, skeleton, sounds and voices of the matching-card game and writes them to one
 * output under the game's folder. The picture work runs in four asynchronous jobs while the
 * calling thread makes the sounds one after another, and generateCards returns once both sides are
 * done. The jobs share the output and the folder name and pass nothing to one another.
 */
#include "content/cards/CardsContent.h"

#include <future>
#include <string>
#include <vector>

#include "common/GameCatalog.h"
#include "content/cards/CardArt.h"
#include "content/cards/CardBackground.h"
#include "content/cards/CardDesign.h"
#include "content/cards/CardEnding.h"
#include "content/toolkit/Audio.h"
#include "content/toolkit/Output.h"
#include "content/toolkit/SheetBuilder.h"
#include "content/toolkit/SuccessJingle.h"

namespace {

using content::Audio;
using content::CardArt;
using content::CardDesign;
using content::Output;
using content::Sound;
using content::SuccessJingle;

// Set during static initialisation and const, so the jobs can read it at the same time without a
// lock.
const std::string kFolder = GameCatalog::folderOf("cards");

void writeItemSheet(Output& out) {
    content::SheetBuilder sheet(kFolder + "data_item");
    sheet.add("back_box.png", CardArt::table());
    for (const CardDesign& stage : CardDesign::all())
        sheet.add(stage.letter + "_card.png", CardArt::reward(stage));
    sheet.write(out);
}

void writeCardSheet(Output& out) {
    content::SheetBuilder sheet(kFolder + "data_card");
    for (const CardDesign& stage : CardDesign::all()) {
        sheet.add(stage.letter + ".png", CardArt::back(stage));
        // Faces count from 1 in the file names as well as in the call: stage "a" with six faces
        // gives a_1.png to a_6.png.
        for (int n = 1; n <= static_cast<int>(stage.faces.size()); ++n)
            sheet.add(stage.letter + "_" + std::to_string(n) + ".png", CardArt::face(stage, n));
    }
    sheet.write(out);
}

void writeBackgrounds(Output& out) {
    for (const CardDesign& stage : CardDesign::all())
        out.write(kFolder + "back_" + stage.letter + ".jpg",
                  content::CardBackground::paint(stage).toJpeg(88));
}

// A short papery swish as a card turns over.
Sound cardTurnSound() {
    Sound s = Audio::tone(900, 0.12, Audio::Wave::Noise, 2400, 30, 7);
    s.mix(Audio::tone(520, 0.08, Audio::Wave::Triangle, 780, 35), 0.02, 0.35);
    s.normalize(0.7);
    return s;
}

// A climbing music-box run for a finished table.
Sound successSound() {
    return SuccessJingle{.melody = {67, 72, 76, 79, 84},
                         .noteLength = 0.35,
                         .chord = {72, 76, 79, 84},
                         .chordAt = 0.55,
                         .chordLength = 1.0,
                         .chordVelocity = 85,
                         .melodyProgram = 10,
                         .chordProgram = 10}
        .render();
}

// A cheer with a little fanfare for the end of the fourth table.
Sound goodSound() {
    std::vector<Audio::Note> notes;
    const int fanfare[] = {72, 72, 72, 77};
    const double starts[] = {0, 0.15, 0.3, 0.45};
    // Three notes of 0.13 s start 0.15 s apart, and the 0.02 s gap keeps the repeated pitch
    // distinct. The last one, five semitones higher, is held for 0.7 s.
    for (int i = 0; i < 4; ++i)
        notes.push_back({starts[i], i == 3 ? 0.7 : 0.13, fanfare[i], 105, 0});
    Sound s = Audio::midi(notes, {{0, 56}}, 0.5);
    s.mix(Audio::speak("Great job! You found them all!", 70, 150), 1.0, 0.95);
    s.normalize();
    return s;
}

}  // namespace

void generateCards(Output& out) {
    // The sheets and the speech are independent: make them side by side.
    std::vector<std::future<void>> jobs;
    // This launch policy forces a thread for the job; the default could put the work off until
    // get(). The output has to accept writes from several threads at once, because the calling
    // thread writes sounds meanwhile.
    jobs.push_back(std::async(std::launch::async, [&out] { writeCardSheet(out); }));
    jobs.push_back(std::async(std::launch::async, [&out] { writeItemSheet(out); }));
    jobs.push_back(std::async(std::launch::async, [&out] { writeBackgrounds(out); }));
    jobs.push_back(std::async(std::launch::async,
                              [&out] { content::CardEnding::write(out, kFolder + "ed_1"); }));
    out.write(kFolder + "snd_card_turn.mp3", Audio::effectMp3(cardTurnSound()));
    out.write(kFolder + "snd_success.mp3", Audio::effectMp3(successSound()));
    out.write(kFolder + "snd_good.mp3", Audio::mp3(goodSound()));
    out.write(kFolder + "narr_01.mp3",
              Audio::mp3(Audio::speak(
                  "Let's find the pairs! Turn over two cards that look the same.", 65, 145)));
    out.write(kFolder + "card_0.mp3",
              Audio::mp3(Audio::speak("Hooray! A shiny medal for you!", 70, 150)));
    // get() waits for the job and rethrows what it threw. Should one throw, the futures'
    // destructors still wait for the others, so no job outlives the reference to out.
    for (auto& job : jobs)
        job.get();
}
