/*
 * Produces the files of the sticker game: pictures and skeletons for each sheet, two sound effects
 * and a spoken instruction. generateStickers() starts one task per sheet layout, and writeSheet()
 * does that sheet's work from scene to sprite sheet. Meanwhile the calling thread makes the audio,
 * then collects the tasks. All of them share one Output, which therefore has to accept writes from
 * several threads at once.
 */
#include "content/stickers/StickersContent.h"

#include <algorithm>
#include <cstdlib>
#include <future>
#include <string>
#include <vector>

#include "common/GameCatalog.h"
#include "common/StickerLayout.h"
#include "content/stickers/SheetScene.h"
#include "content/stickers/StickerCharacter.h"
#include "content/stickers/StickerTheme.h"
#include "content/toolkit/Audio.h"
#include "content/toolkit/Output.h"
#include "content/toolkit/SheetBuilder.h"
#include "content/toolkit/SuccessJingle.h"

namespace {

using content::Audio;
using content::Output;
using content::Sound;
using content::SuccessJingle;

const std::string kFolder = GameCatalog::folderOf("stickers");

// For example, sheet 'a', "_shadow_" and sticker 'c' give "a_shadow_c".
std::string letters(char sheet, const char* between, char sticker) {
    return std::string(1, sheet) + between + sticker;
}

// The longest side a bar sticker may have so that it keeps clear of its neighbours.
int roomOnBar(const stickers::SheetLayout& layout, int j) {
    using content::StickerCharacter;
    // Starts at the full design width, so a sticker without neighbours is limited by kBarSize
    // alone.
    int gap = stickers::kDesignWidth;
    for (int k = 0; k < layout.count; ++k)
        if (k != j) gap = std::min(gap, std::abs(layout.spots[k].barX - layout.spots[j].barX));
    // The edge and drop shadow add 7 on either side of both neighbours, and 2 more stay free. With
    // 90 between the nearest barX values the limit is 90 - 14 - 2 = 74; from 98 on, kBarSize
    // decides.
    return std::min(StickerCharacter::kBarSize, gap - 2 * StickerCharacter::kStickerBorder - 2);
}

void writeSheet(Output& out, const stickers::SheetLayout& layout) {
    const content::StickerTheme& theme = content::StickerTheme::forSheet(layout.letter);
    const content::SheetScene scene(theme, layout);
    const char s = layout.letter;
    out.write(kFolder + "bg/" + s + "_back.jpg", scene.scene().toJpeg(88));
    out.write(kFolder + "bottom/" + s + "_a.jpg", scene.bar().toJpeg(90));

    content::SheetBuilder frames(kFolder + "item/data_item_" + s);
    // The cast is in the layout's order, so index j means the same sticker in both lists.
    const std::vector<content::StickerLook> cast = theme.cast(layout);
    for (int j = 0; j < layout.count; ++j) {
        const char sticker = layout.spots[j].letter;
        const content::StickerCharacter character(cast[static_cast<size_t>(j)]);
        frames.add(letters(s, "_sticker_", sticker) + ".png",
                   character.sticker(roomOnBar(layout, j)));
        frames.add(letters(s, "_shadow_", sticker) + ".png", character.shadow());
        // The skeleton takes the uncut character size, as the shadow does; only the bar sticker is
        // scaled.
        character.skeleton().write(out, kFolder + "spine/" + letters(s, "_", sticker));
    }
    // Written once, after the loop has added two frames for every sticker.
    frames.write(out);
}

// A soft "pop" as a sticker comes off the bar.
Sound pickUpSound() {
    Sound s = Audio::tone(520, 0.08, Audio::Wave::Sine, 880, 30);
    s.mix(Audio::tone(1040, 0.05, Audio::Wave::Triangle, 0, 40), 0.02, 0.35);
    // Levelled after mixing, because the two tones add up to a new peak.
    s.normalize(0.8);
    return s;
}

// A bright xylophone run and a cheer for a full sheet.
Sound successSound() {
    return SuccessJingle{.melody = {67, 72, 76, 79, 84},
                         .chord = {72, 76, 79},
                         .melodyProgram = 13,
                         .chordProgram = 10,
                         .cheer = SuccessJingle::Cheer{"Hooray!", 72, 1.0}}
        .render();
}

}  // namespace

void generateStickers(Output& out) {
    // The sheets are independent and each draws several characters: draw them side by side.
    std::vector<std::future<void>> jobs;
    // The tasks keep references to the layout and to out, so both must outlive them. Should the
    // audio below throw, the futures from std::async still wait for their tasks when jobs is
    // destroyed.
    for (const stickers::SheetLayout& layout : stickers::kSheetLayouts)
        jobs.push_back(
            std::async(std::launch::async, [&out, &layout] { writeSheet(out, layout); }));
    out.write(kFolder + "sound/snd_click.mp3", Audio::effectMp3(pickUpSound()));
    out.write(kFolder + "sound/snd_success.mp3", Audio::effectMp3(successSound()));
    out.write(kFolder + "narr_01.mp3",
              Audio::mp3(Audio::speak(
                  "Let's play with stickers! Drag each sticker onto its shadow.", 65, 145)));
    // get() also rethrows what a task threw, so a failed sheet fails the whole call.
    for (auto& job : jobs)
        job.get();
}
