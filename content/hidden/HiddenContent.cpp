#include "content/hidden/HiddenContent.h"

#include <future>
#include <string>
#include <vector>

#include "common/GameCatalog.h"
#include "content/hidden/HiddenEnding.h"
#include "content/hidden/HiddenScenePicture.h"
#include "content/toolkit/Audio.h"
#include "content/toolkit/Icons.h"
#include "content/toolkit/Output.h"
#include "content/toolkit/SheetBuilder.h"
#include "content/toolkit/SuccessJingle.h"

namespace {

using content::Audio;
using content::Canvas;
using content::HiddenScenePicture;
using content::Output;
using content::Sound;
using content::SuccessJingle;
namespace palette = content::palette;

const std::string kFolder = GameCatalog::folderOf("hidden");

std::string numbered(const char* pattern, int a, int b = 0) {
    char name[64];
    std::snprintf(name, sizeof name, pattern, a, b);
    return name;
}

// A round badge with a pictogram: green with a tick for a find, red with a cross for a miss.
Canvas mark(bool found) {
    Canvas c(76, 76);
    c.circle(38, 38, 33, found ? palette::green : palette::red, palette::outline, 5);
    if (found)
        content::Icons::tick(c, 38, 40, 48, palette::white);
    else
        content::Icons::cross(c, 38, 38, 52, palette::white);
    return c;
}

// Draws scene n, writes its picture and data file, and returns its icons in data order.
std::vector<Canvas> writeScene(Output& out, const content::HiddenSceneDesign& design, int n) {
    const HiddenScenePicture picture(design, n);
    out.write(kFolder + numbered("hidden_%d_bg.jpg", n), picture.full().toJpeg(90));
    out.write(kFolder + numbered("data_%d.json", n), picture.dataJson());
    std::vector<Canvas> icons;
    for (size_t k = 0; k < design.hidden.size(); ++k)
        icons.push_back(picture.icon(k));
    return icons;
}

// A bright two-note chime for a finished scene, then a cheer.
Sound successSound() {
    return SuccessJingle{.melody = {67, 72, 76, 79, 84}, .chord = {72, 76, 79}, .normalized = false}
        .render();
}

// A soft whoosh as the next scene slides down.
Sound slideSound() {
    Sound s = Audio::tone(900, 0.45, Audio::Wave::Noise, 0, 5, 7);
    s.mix(Audio::tone(520, 0.35, Audio::Wave::Sine, 260, 6), 0.05, 0.5);
    s.normalize(0.6);
    return s;
}

}  // namespace

void generateHidden(Output& out) {
    // Twenty-five large pictures are the slow part: draw them side by side.
    const auto designs = content::HiddenSceneDesign::all();
    std::vector<std::future<std::vector<Canvas>>> jobs;
    for (size_t n = 0; n < designs.size(); ++n)
        jobs.push_back(std::async(std::launch::async, [&out, &designs, n] {
            return writeScene(out, designs[n], static_cast<int>(n));
        }));

    content::HiddenEnding::skeleton().write(out, kFolder + "ed_2");
    out.write(
        kFolder + "narr_01.mp3",
        // short: a quick child finds the first easy scene before a long one ends
        Audio::mp3(Audio::speak("Find the things shown at the bottom, and tap them!", 65, 145)));
    out.write(kFolder + "snd_success.mp3", Audio::effectMp3(successSound()));
    out.write(kFolder + "snd_good.mp3",
              Audio::mp3(Audio::speak("Well done! You found them all!", 70, 150)));
    out.write(kFolder + "snd_layer.mp3", Audio::effectMp3(slideSound()));

    content::SheetBuilder sheet(kFolder + "data_item");
    sheet.add("hidden_c_1.png", mark(true));
    sheet.add("hidden_c_2.png", mark(false));
    for (size_t n = 0; n < jobs.size(); ++n) {
        std::vector<Canvas> icons = jobs[n].get();
        for (size_t k = 0; k < icons.size(); ++k)
            sheet.add(numbered("hidden_%d_%d.png", static_cast<int>(n), static_cast<int>(k + 1)),
                      icons[k]);
    }
    sheet.write(out);
}
