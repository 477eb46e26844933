/*
 * Renders the music toy's sounds and pictures and writes them under one folder prefix. Each
 * instrument, the drum loop and the narration gets its own asynchronous job, five in all, while
 * the calling thread draws the pictures and then the characters. All of them share one Output, and
 * the function waits for every job before it returns.
 */
#include "content/music/MusicContent.h"

#include <future>
#include <string>
#include <vector>

#include "common/GameCatalog.h"
#include "content/music/KeyCharacter.h"
#include "content/music/MusicScenery.h"
#include "content/music/MusicSheet.h"
#include "content/music/MusicSounds.h"
#include "content/toolkit/Audio.h"
#include "content/toolkit/Output.h"
#include "content/toolkit/SheetBuilder.h"

namespace {

using content::Audio;
using content::MusicScenery;
using content::MusicSounds;
using content::Output;

const std::string kFolder = GameCatalog::folderOf("music");
constexpr int kWindowHeight = 614;
// Where the game stands each character, below the window's top.
constexpr double kCharacterBelowTop[MusicSounds::kKeys] = {363, 362, 373, 364, 358, 332, 406};

void writePictures(Output& out) {
    content::SheetBuilder sheet(kFolder + "game_song_img");
    content::MusicSheet::addFrames(sheet);
    sheet.write(out);
    out.write(kFolder + "1_back.jpg", MusicScenery::backdrop(-1).toJpeg(88));
    for (int key = 0; key < MusicSounds::kKeys; ++key)
        out.write(kFolder + "1_back_" + std::to_string(key) + ".jpg",
                  MusicScenery::backdrop(key).toJpeg(88));
    out.write(kFolder + "4.png", MusicScenery::topBar().toPng());
    out.write(kFolder + "3.jpg", MusicScenery::keyboardBase().toJpeg(90));
}

void writeCharacters(Output& out) {
    // The letters count keys and are not note names: "2_a" is key 0, which sounds C.
    const char* names[MusicSounds::kKeys] = {"2_a", "2_b", "2_c", "2_d", "2_e", "2_f", "2_g"};
    for (int key = 0; key < MusicSounds::kKeys; ++key) {
        // Turns a distance below the window's top into a height above its bottom. For key 0 that
        // is 614 - 363 = 251, and the lift to the 260 high keyboard is 9; for key 6 it is 208 and
        // 52.
        const double origin = kWindowHeight - kCharacterBelowTop[key];
        const double lift = key == 5 ? 0 : MusicScenery::kKeyboardHeight - origin;  // 5 flies
        content::KeyCharacter(key, lift).build().write(out, kFolder + names[key]);
    }
}

// Notes and the loop carry the encoder's information frame: a note then starts on its first
// sample, and the loop decodes to exactly its length.
void writeNotes(Output& out, int instrument) {
    // One call renders the instrument's whole scale, which is why the work is split by instrument
    // and not by note.
    const std::vector<content::Sound> notes = MusicSounds::notes(instrument);
    for (int key = 0; key < MusicSounds::kKeys; ++key)
        out.write(kFolder + "snd" + std::to_string(instrument) + "_" + std::to_string(key) + ".mp3",
                  Audio::mp3Gapless(notes[static_cast<size_t>(key)]));
}

}  // namespace

void generateMusic(Output& out) {
    std::vector<std::future<void>> jobs;
    // std::async copies its arguments: std::ref keeps out the same object, while each job gets its
    // own copy of instrument.
    for (int instrument = 0; instrument < MusicSounds::kInstruments; ++instrument)
        jobs.push_back(std::async(std::launch::async, writeNotes, std::ref(out), instrument));
    jobs.push_back(std::async(std::launch::async, [&out] {
        out.write(kFolder + "snd_drum_beat.mp3", Audio::mp3Gapless(MusicSounds::drumLoop(), 128));
    }));
    jobs.push_back(std::async(std::launch::async, [&out] {
        // Quieter than speech alone: it is heard over the game's music.
        content::Sound narration =
            Audio::speak("Let's make music! Tap the keys, and dance along!", 65, 145);
        narration.normalize(0.65);
        out.write(kFolder + "narr_01.mp3", Audio::mp3(narration));
    }));
    writePictures(out);
    writeCharacters(out);
    // Waits for the job and rethrows its exception, if it had one.
    for (auto& job : jobs)
        job.get();
}
