/*
 * Produces the files of the drawing game: a line picture and a coloured picture per page, the
 * ending, a sheet, the save question, sounds and narration. Pages and ending are made in parallel
 * tasks while the calling thread does the rest. They all write to the same Output, so its write
 * must cope with simultaneous calls. The function returns only after the tasks have finished.
 */
#include "content/sketch/SketchContent.h"

#include <cmath>
#include <future>
#include <numbers>
#include <string>
#include <vector>

#include "common/GameCatalog.h"
#include "content/shared/SharedTexts.h"
#include "content/sketch/SketchEnding.h"
#include "content/sketch/SketchSheet.h"
#include "content/sketch/SketchSubjects.h"
#include "content/toolkit/Audio.h"
#include "content/toolkit/Output.h"
#include "content/toolkit/SheetBuilder.h"

namespace {

using content::Audio;
using content::Output;
using content::Sound;

// File names are appended directly, so folderOf has to supply the trailing separator.
const std::string kFolder = GameCatalog::folderOf("sketch");

void writePage(Output& out, char letter) {
    // Both pictures come from the same drawing object, so the lines and the colours belong to one
    // and the same page.
    const content::SketchDrawing page = content::SketchSubjects::page(letter);
    const std::string stem = kFolder + "sketch_" + letter + "_";
    out.write(stem + "1.png", page.lines().toPng());
    out.write(stem + "2.png", page.coloured().toPng());
}

// A crayon on paper: soft filtered noise that swells with each scribble. Exactly four
// scribbles long and faded into its own start, so it loops without a click.
Sound paintSound() {
    constexpr double kSeconds = 1.2;
    constexpr int kScribbles = 4;
    const size_t count = static_cast<size_t>(kSeconds * Sound::kRate);
    // Made 0.2 s longer than the loop because the code below reads 0.1 s past the loop's end.
    Sound noise = Audio::tone(0, kSeconds + 0.2, Audio::Wave::Noise, 0, 0, 7);
    std::vector<float> samples(count);
    float low = 0, band = 0;
    const auto& source = noise.samples();
    for (size_t i = 0; i < count + Sound::kRate / 10; ++i) {
        low += 0.25f * (source[i % source.size()] - low);
        // Subtracting a slower average from the first one leaves a middle band: the first filter
        // dulls the hiss, the subtraction takes out the rumble.
        band += 0.5f * (low - band);
        const double t = static_cast<double>(i % count) / Sound::kRate;
        // The squared sine gives one swell every 0.3 s, from 0.35 up to 1, and is at its quietest
        // where the loop joins.
        const double swell =
            0.35 + 0.65 * std::pow(std::sin(std::numbers::pi * kScribbles * t / kSeconds), 2);
        const float value = static_cast<float>((low - band) * swell);
        if (i < count) {
            samples[i] = value;
        } else {
            // the tail beyond the loop crossfades over the start
            const size_t j = i - count;
            const float fade = static_cast<float>(j) / static_cast<float>(Sound::kRate / 10);
            // At j = 0 this is purely the tail, the sample that follows the loop's last one, so
            // the wrap is continuous. Over 0.1 s it blends back into the original start.
            samples[j] = samples[j] * fade + value * (1 - fade);
        }
    }
    Sound s(std::move(samples));
    s.normalize(0.5);
    return s;
}

// A happy chime and a cheer for the finished picture.
Sound goodSound() {
    std::vector<Audio::Note> notes;
    const int melody[] = {67, 72, 76, 79, 84};
    for (int i = 0; i < 5; ++i)
        notes.push_back({i * 0.1, 0.35, melody[i], 105, 0});
    for (int key : {72, 76, 79})
        notes.push_back({0.6, 0.6, key, 85, 1});
    Sound s = Audio::midi(notes, {{0, 9}, {1, 10}}, 0.4);
    s.mix(Audio::speak("Hooray!", 75, 150), 0.7, 0.9);  // over before the ending speaks
    s.normalize();
    return s;
}

std::string saveQuestion() {
    return content::shared::stringTableXml({{"question", "Do you want to keep\nyour picture?"},
                                            {"cancel", "Not yet"},
                                            {"confirm", "Keep it"}});
}

}  // namespace

void generateSketch(Output& out) {
    std::vector<std::future<void>> jobs;
    // The index is captured by value because the loop moves on while the task runs; out is
    // captured by reference and stays valid until the tasks are collected below.
    for (int i = 0; i < content::SketchSubjects::kCount; ++i)
        jobs.push_back(std::async(std::launch::async,
                                  [&out, i] { writePage(out, static_cast<char>('a' + i)); }));
    jobs.push_back(
        std::async(std::launch::async, [&out] { content::SketchEnding::write(out, kFolder); }));
    content::SheetBuilder sheet(kFolder + "data_item");
    content::SketchSheet::addFrames(sheet);
    sheet.write(out);
    out.write(kFolder + "strings_save.xml", saveQuestion());
    // This sound loops, and ordinary MP3 encoding pads the ends with silence, which would be heard
    // at each repeat.
    out.write(kFolder + "snd_paint.mp3", Audio::mp3Gapless(paintSound(), 96));
    out.write(kFolder + "snd_good.mp3", Audio::mp3(goodSound()));
    out.write(kFolder + "narr_01.mp3",
              Audio::mp3(Audio::speak(
                  "Let's colour a picture! Pick a crayon and paint with your finger.", 65, 145)));
    // Speaks the same words as this game's edText in SharedTexts.cpp; change both together.
    out.write(
        kFolder + "narr_ed.mp3",
        Audio::mp3(Audio::speak("What a beautiful picture! You are a great artist!", 65, 145)));
    // Besides waiting, get rethrows an exception from a task, so a failed page is not silently
    // lost.
    for (auto& job : jobs)
        job.get();
}
