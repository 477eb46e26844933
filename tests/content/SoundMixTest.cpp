// The generated sounds as the games play them together: voices one after another, nothing
// clipped, effects of a kind equally loud in every game, the music under the voices.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "ContentFiles.h"
#include "SoundCheck.h"

namespace {

using content_test::contentDir;
using content_test::SoundFigures;

class SoundMix : public content_test::SoundCheck {
  protected:
    // Gives paths relative to the content tree with forward slashes, the form measure takes. They
    // are sorted because directory iteration has no fixed order, and the printed table should be
    // comparable between runs.
    static std::vector<std::string> allSounds() {
        std::vector<std::string> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(contentDir())) {
            if (entry.path().extension() == ".mp3")
                files.push_back(entry.path().lexically_relative(contentDir()).generic_string());
        }
        std::sort(files.begin(), files.end());
        return files;
    }
};

const std::vector<std::string> kGames = {"game3_0_en/", "game3_1_en/", "game3_2_en/",
                                         "game3_3_en/", "game3_4_en/", "game3_5_en/",
                                         "game3_6_en/", "game3_7_en/"};

TEST_F(SoundMix, EverySoundDecodesAudibleAndUnclipped) {
    const std::vector<std::string> files = allSounds();
    // With an empty list the loop below would pass without checking a thing.
    ASSERT_GT(files.size(), 60u);
    std::printf("%-34s %7s %7s %6s %8s\n", "sound", "length", "audible", "peak", "loudness");
    for (const std::string& file : files) {
        const SoundFigures f = measure(file);
        ASSERT_TRUE(f.decoded) << file;
        std::printf("%-34s %6.2fs %6.2fs %6d %6.1fdB\n", file.c_str(), f.seconds, f.audibleUntil,
                    f.peak, f.loudnessDb);
        EXPECT_EQ(f.clipped, 0u) << file << " clips";
        EXPECT_GT(f.loudnessDb, -30) << file << " is too quiet";
    }
}

// A voice the game plays, and the next voice it schedules after it, in seconds from one event.
struct VoiceTurn {
    // Only labels the failure trace; at and nextAt are what is compared, and both count from this
    // event.
    const char* when;
    std::string voice;
    double at;
    std::string next;
    double nextAt;
};

TEST_F(SoundMix, EveryVoiceEndsBeforeTheNextOneStarts) {
    // In the first row the voice starts at 1.0 and the next at 3.0, so its audible part may last
    // at most 2 s.
    std::vector<VoiceTurn> turns = {
        {"spot the difference starts", "game3_4_en/narr_01.mp3", 1.0,
         "game3_4_en/snd_tollin_smile.mp3", 3.0},
        {"the fuse burns down", "game3_4_en/snd_tollin_bomb.mp3", 0.5, "game3_4_en/snd_replay.mp3",
         3.0},
        {"the sliding puzzle starts", "game3_6_en/snd_tollin_smile.mp3", 0.0,
         "game3_6_en/narr_01.mp3", 1.0},
        {"the sliding puzzle's time is up", "game3_6_en/snd_tollin_fail.mp3", 0.0,
         "game3_6_en/snd_replay.mp3", 3.0},
        {"the sketch book's ending", "game3_1_en/snd_good.mp3", 0.0, "game3_1_en/narr_ed.mp3", 1.5},
    };
    // The menu says the game's title, opens it 1 s later and the game speaks 1 s after that.
    for (const std::string& game : kGames)
        turns.push_back({"a game is chosen", game + "title.mp3", 0.0, game + "narr_01.mp3", 2.0});
    for (const VoiceTurn& turn : turns) {
        SCOPED_TRACE(turn.when);
        const SoundFigures voice = measure(turn.voice);
        ASSERT_TRUE(voice.decoded) << turn.voice;
        // The next voice only has to decode; its own length does not matter here.
        ASSERT_TRUE(measure(turn.next).decoded) << turn.next;
        // Uses audibleUntil, not the file's full length, so a quiet tail may overlap the next
        // voice.
        EXPECT_LE(turn.at + voice.audibleUntil, turn.nextAt)
            << turn.voice << " still speaks when " << turn.next << " starts";
    }
}

// Effects of one kind sound equally loud whichever game plays them.
TEST_F(SoundMix, EffectsOfAKindAreEvenAcrossGames) {
    // Keyed by the bare file name, so the same effect in several game folders lands in one group.
    std::map<std::string, std::vector<std::string>> kinds;
    for (const std::string& file : allSounds()) {
        const std::string name = std::filesystem::path(file).filename().string();
        // rfind with position 0 is a prefix test. The "tollin" files are voices, as the turns
        // above show, and are left out.
        if (name.rfind("snd_", 0) == 0 && name.find("tollin") == std::string::npos)
            kinds[name].push_back(file);
    }
    // These two carry the effect prefix but are spoken, so they are taken out by name.
    for (const char* voice : {"snd_good.mp3", "snd_replay.mp3"})
        kinds.erase(voice);
    int compared = 0;
    for (const auto& [name, files] : kinds) {
        if (files.size() < 2) continue;
        // Each starts at the far end of the scale so the first file replaces both: at -14 dB,
        // min(0, -14) and max(-120, -14) are both -14.
        double quietest = 0, loudest = -120;
        for (const std::string& file : files) {
            const double db = measure(file).loudnessDb;
            quietest = std::min(quietest, db);
            loudest = std::max(loudest, db);
        }
        std::printf("%-22s in %zu games: %.1f dB to %.1f dB\n", name.c_str(), files.size(),
                    quietest, loudest);
        // A group from -16.5 to -14 dB spreads 2.5 dB and passes.
        EXPECT_LE(loudest - quietest, 3.0) << name;
        ++compared;
    }
    // Guards against renamed files leaving no groups to compare, which would otherwise pass.
    EXPECT_GE(compared, 3);
}

// The frame plays its music at 0.7 under a game's voices and ducks it to 0.35 under a reward's.
TEST_F(SoundMix, MusicStaysUnderTheVoices) {
    constexpr double kPlayVolume = 0.7, kDuckedVolume = 0.35, kClearance = 6;
    // Turns a volume factor into decibels to add to a loudness: 0.7 gives about -3.1 dB and 0.35
    // about -9.1 dB.
    const auto gain = [](double volume) { return 20 * std::log10(volume); };
    // Music measured at -20 dB plays at about -23.1 dB, so a narration over it needs at least
    // -17.1 dB.
    const double play = measure("sound/play0.mp3").loudnessDb + gain(kPlayVolume);
    const double ending = measure("sound/end.mp3").loudnessDb + gain(kPlayVolume);
    const double ducked = measure("sound/play0.mp3").loudnessDb + gain(kDuckedVolume);
    for (const std::string& game : kGames) {
        const double narration = measure(game + "narr_01.mp3").loudnessDb;
        EXPECT_GE(narration - play, kClearance) << game << "narr_01.mp3";
        // A game without this file skips the check. The ending narration is held against the
        // ending music at full play volume, not the ducked one.
        if (std::filesystem::exists(contentDir() / (game + "narr_ed.mp3"))) {
            EXPECT_GE(measure(game + "narr_ed.mp3").loudnessDb - ending, kClearance) << game;
        }
        // Also optional, and compared with the ducked music, which is about 6 dB lower than during
        // play. Only the first card is measured, standing for the rest.
        if (std::filesystem::exists(contentDir() / (game + "card_0.mp3"))) {
            EXPECT_GE(measure(game + "card_0.mp3").loudnessDb - ducked, kClearance) << game;
        }
    }
}

}  // namespace
