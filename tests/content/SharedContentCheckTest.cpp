// Walks every file, frame, key and member that the app shell, the game frame and the popups read
// from the generated content, and the sizes their layouts rely on.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "ContentFiles.h"
#include "SoundCheck.h"

namespace {

using content_test::contentDir;

// Cuts the pattern around its first "%d" and puts the number in the gap, so
// ("game3_%d_en/strings.json", 3) gives "game3_3_en/strings.json". The + 2 skips the two
// characters of the placeholder. The pattern must contain "%d": the result of find is used without
// a check, and a later "%d" would stay as it is.
std::string numbered(const std::string& pattern, int n) {
    const auto at = pattern.find("%d");
    return pattern.substr(0, at) + std::to_string(n) + pattern.substr(at + 2);
}

// Builds the list as paths relative to contentDir(): first the fixed names, then the families that
// differ by a suffix or a number. The ranges in the loops are inclusive, so a newly numbered sound
// or game needs its upper bound raised here.
std::vector<std::string> requiredFiles() {
    std::vector<std::string> files = {"main.jpg",
                                      "title.mp3",
                                      "back.mp3",
                                      "sound/play0.mp3",
                                      "sound/end.mp3",
                                      "sound/ui_base_1.mp3",
                                      "sound/ui_base_2.mp3",
                                      "sound/ui_base_4.mp3",
                                      "twinkle.png",
                                      "blingbling.png",
                                      "myfont.ttf",
                                      "common/font/brumel.ttf",
                                      "strings_game_en.xml",
                                      "image/toast/background.png",
                                      "image/toast/button.png",
                                      "common/img/popup/option/popup_back_4.png",
                                      "common/img/popup/option/button_close.png",
                                      "common/img/popup/option/icon_setup_privacy.png",
                                      "common/img/popup/option/button.png",
                                      "common/img/popup/network/popup_back_3.png",
                                      "common/img/popup/network/icon_wifi.png",
                                      "common/img/popup/network/button.png",
                                      "common/img/popup/maintenance/popup_back_3.png",
                                      "common/img/popup/maintenance/icon_maintenance.png",
                                      "common/img/popup/maintenance/button.png",
                                      "common/img/popup/adpopup/button_close.png",
                                      "common/img/popup/adpopup/button.png"};
    for (const char* name : {"background.jpg", "popup.png", "popup_en.png", "form.png",
                             "form_en.png", "form_select.png", "form_select_en.png", "check.png",
                             "check_select.png", "button_off.png", "button_on.png"}) {
        files.push_back(std::string("common/img/popup/privacy/") + name);
    }
    for (int i = 2; i <= 6; ++i)
        files.push_back(numbered("sound/game_base_%d.mp3", i));
    for (int i = 1; i <= 4; ++i)
        files.push_back(numbered("sound/spine_%d.mp3", i));
    for (int i = 0; i <= 7; ++i)
        files.push_back(numbered("game3_%d_en/strings.json", i));
    // A sheet is two files with the same base name, the frame list and the picture, and both have
    // to be present.
    for (const char* sheet : {"img_box", "img_effect", "img_icon", "data_game"}) {
        files.push_back(std::string(sheet) + ".plist");
        files.push_back(std::string(sheet) + ".png");
    }
    return files;
}

TEST(SharedContentCheck, EveryFileTheFrameAndPopupsReadExists) {
    // This check is fatal, so when the whole tree is absent the test stops with the hint about the
    // build target before it goes through the list of files.
    ASSERT_TRUE(std::filesystem::is_directory(contentDir()))
        << "no generated content in " << contentDir() << " (build the content target)";
    content_test::expectFilesPresent(requiredFiles());
}

TEST(SharedContentCheck, SheetsHoldEveryFrameTheAppNames) {
    // The game frame loads all four sheets; the menu loads img_box and img_icon only, so the
    // loading frames must be in one of those two.
    const std::map<std::string, std::vector<std::string>> frames = {
        {"img_box", {"load_1.png", "load_2.png", "load_3.png"}},
        {"img_effect", {}},
        {"data_game",
         {"item_slot.png", "option.png", "home.png", "edit_box.png", "edit_1.png", "edit_1_1.png",
          "cancel.png", "light.png"}},
    };
    // The img_effect entry in the map is left empty because its names are numbered. They are built
    // here, effectStar0.png to effectStar9.png, and take the place of the empty list in the loop
    // below.
    std::vector<std::string> effect;
    for (int i = 0; i <= 9; ++i)
        effect.push_back(numbered("effectStar%d.png", i));
    for (const auto& [sheetName, names] : frames) {
        const auto sheet = content_test::readSheet(contentDir() / (sheetName + ".plist"));
        // A sheet that cannot be read ends the whole test, so the sheets after it, in the map's
        // alphabetical order, are not looked at in that run.
        ASSERT_TRUE(sheet.valid) << sheetName;
        const auto& wanted = sheetName == "img_effect" ? effect : names;
        for (const auto& name : wanted) {
            EXPECT_NE(std::find(sheet.names.begin(), sheet.names.end(), name), sheet.names.end())
                << sheetName << " lacks " << name;
        }
    }
}

// Every sheet in the tree, whoever wrote it: its texture exists, has the declared size, and the
// frames lie inside it without overlapping.
TEST(SharedContentCheck, EverySheetIsConsistentWithItsTexture) {
    // Counts the sheets found, so that the test cannot pass merely because the walk met no .plist
    // file.
    int sheets = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(contentDir())) {
        if (entry.path().extension() != ".plist") continue;
        ++sheets;
        const auto sheet = content_test::readSheet(entry.path());
        const auto name = entry.path().lexically_relative(contentDir()).string();
        ASSERT_TRUE(sheet.valid) << name;
        // The texture name is taken from the sheet itself and looked up in the sheet's own folder,
        // so a renamed or moved picture fails here even if another .png lies beside the sheet.
        const auto png =
            content_test::readPngSize(entry.path().parent_path() / sheet.textureFileName);
        ASSERT_TRUE(png.valid) << name << ": texture " << sheet.textureFileName;
        EXPECT_EQ(png.width, sheet.width) << name;
        EXPECT_EQ(png.height, sheet.height) << name;
        // rects and names run in parallel: the same index gives a frame's rectangle and its name.
        for (size_t i = 0; i < sheet.rects.size(); ++i) {
            const auto& r = sheet.rects[i];
            EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.width > 0 && r.height > 0 &&
                        r.x + r.width <= png.width && r.y + r.height <= png.height)
                << name << ": " << sheet.names[i] << " outside the texture";
            // Comparing with the earlier frames alone visits each pair once and never sets a frame
            // against itself.
            for (size_t j = 0; j < i; ++j) {
                const auto& o = sheet.rects[j];
                // Two rectangles are apart when one ends at or before the start of the other on
                // either axis. Touching edges are allowed: a frame at x 0 with width 10 and one at
                // x 10 pass, while one at x 9 in the same rows fails.
                const bool apart = r.x + r.width <= o.x || o.x + o.width <= r.x ||
                                   r.y + r.height <= o.y || o.y + o.height <= r.y;
                EXPECT_TRUE(apart)
                    << name << ": " << sheet.names[i] << " overlaps " << sheet.names[j];
            }
        }
    }
    // Four is the number of sheets that requiredFiles() names; sheets elsewhere in the tree can
    // only raise the count.
    EXPECT_GE(sheets, 4);
}

TEST(SharedContentCheck, StringTableHoldsEveryKeyTheAppReads) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file((contentDir() / "strings_game_en.xml").c_str()));
    EXPECT_STREQ(doc.document_element().name(), "dict") << "the table's top element is its dict";
    const auto keys = content_test::readStringKeys(contentDir() / "strings_game_en.xml");
    for (const char* key : {"ask_exit", "no", "yes", "finish"}) {
        EXPECT_TRUE(keys.count(key)) << "strings_game_en.xml lacks " << key;
    }
}

// Each game's strings file has the texts and the three five-number arrays, and the face the
// ending names exists, decodes despite its trailing offset byte, and carries a sane offset.
TEST(SharedContentCheck, GameStringsFilesAndTheirFaces) {
    for (int game = 0; game <= 7; ++game) {
        const auto file = numbered("game3_%d_en/strings.json", game);
        const auto bytes = content_test::readBytes(contentDir() / file);
        rapidjson::Document doc;
        // The length is passed along because the bytes come straight from the file, with no
        // terminating zero to rely on.
        doc.Parse(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        ASSERT_FALSE(doc.HasParseError()) << file;
        for (const char* text : {"opText", "edText"}) {
            // HasMember has to come first, since rapidjson's operator[] requires the member to
            // exist. The check is fatal so that the next line can read the string.
            ASSERT_TRUE(doc.HasMember(text) && doc[text].IsString()) << file << " " << text;
            EXPECT_GT(doc[text].GetStringLength(), 0u) << file << " " << text;
        }
        for (const char* array : {"opVal", "opSubVal", "edVal"}) {
            ASSERT_TRUE(doc.HasMember(array) && doc[array].IsArray()) << file << " " << array;
            // Fatal because the face number is read from index 4 of edVal further down.
            ASSERT_EQ(doc[array].Size(), 5u) << file << " " << array;
            for (const auto& v : doc[array].GetArray())
                EXPECT_TRUE(v.IsNumber()) << file;
        }
        // The last number of edVal selects the face picture face0_N.png. A negative number means
        // the ending has no face, so the picture checks are skipped for that game.
        const int face = doc["edVal"][4].GetInt();
        if (face < 0) continue;
        const auto facePath = contentDir() / numbered("face0_%d.png", face);
        const auto faceBytes = content_test::readBytes(facePath);
        // Must stay ahead of the call to back(), which is undefined on an empty vector.
        ASSERT_FALSE(faceBytes.empty()) << facePath;
        // The last byte of the file is read as a signed number, so 0xF6 means -10, not 246. The
        // limit of 40 therefore applies in both directions.
        const auto offset = static_cast<int8_t>(faceBytes.back());
        EXPECT_LE(std::abs(offset), 40) << facePath;
        SDL_Surface* picture = IMG_Load(facePath.c_str());
        ASSERT_NE(picture, nullptr) << facePath << ": " << IMG_GetError();
        EXPECT_GT(picture->w, 0);
        SDL_FreeSurface(picture);
    }
}

// Adds nothing to the base fixture; TEST_F takes the suite name from the class, so this gives the
// shared sounds a suite of their own.
class SharedSoundCheck : public content_test::SoundCheck {};

// Every sound decodes, is audible, and has the length its use needs: music long enough to loop
// under play, interface sounds short enough not to lag behind a tap.
TEST_F(SharedSoundCheck, SoundsDecodeAndFitTheirUse) {
    // The two numbers of a case are the shortest and the longest length accepted for that file.
    std::vector<content_test::SoundCase> cases = {{"back.mp3", 10, 60},
                                                  {"sound/play0.mp3", 10, 60},
                                                  {"sound/end.mp3", 5, 60},
                                                  {"title.mp3", 1, 2.5},
                                                  {"sound/ui_base_1.mp3", 0.03, 0.6},
                                                  {"sound/ui_base_2.mp3", 0.03, 0.6},
                                                  {"sound/ui_base_4.mp3", 0.03, 0.6}};
    for (int i = 2; i <= 6; ++i)
        cases.push_back({numbered("sound/game_base_%d.mp3", i), 0.1, 4});
    for (int i = 1; i <= 4; ++i)
        cases.push_back({numbered("sound/spine_%d.mp3", i), 0.3, 3});
    expectSoundsFit(cases);
}

// --- sizes the layouts rely on ------------------------------------------------------------------

content_test::PngSize pictureSize(const std::string& file) {
    // The pictures measured through this helper are all listed in requiredFiles() too, so a
    // missing one is also reported by name in the file check.
    return content_test::readPngSize(contentDir() / file);
}

// The pause panel places home at x 59.5, the sound switch (scale 1.3) at 150.5 and close at
// 243.5, all on its middle line: they must fit the panel side by side.
TEST(SharedContentLayout, PausePanelHoldsItsThreeButtons) {
    const auto sheet = content_test::readSheet(contentDir() / "data_game.plist");
    ASSERT_TRUE(sheet.valid);
    const auto panel = content_test::rectOf(sheet, "edit_box.png");
    const auto home = content_test::rectOf(sheet, "home.png");
    const auto sound = content_test::rectOf(sheet, "edit_1.png");
    const auto close = content_test::rectOf(sheet, "cancel.png");
    // The scale applies about the centre, so half the drawn width is what counts on each side: a
    // frame 60 wide reaches 39 to the left and right of 150.5.
    const double soundHalf = sound.width * 1.3 / 2;
    // The checks run from left to right: panel edge, home, sound switch, close, panel edge. The +
    // 1 lets neighbours overlap by up to one unit. With centres 91 apart, half of home plus half
    // of the scaled switch may come to 92; between the switch and close the sum may be 94.
    EXPECT_GE(59.5 - home.width / 2.0, 0);
    EXPECT_LE(59.5 + home.width / 2.0, 150.5 - soundHalf + 1);
    EXPECT_LE(150.5 + soundHalf, 243.5 - close.width / 2.0 + 1);
    EXPECT_LE(243.5 + close.width / 2.0, panel.width);
    EXPECT_GE(panel.height, std::max(home.height, close.height));
    EXPECT_EQ(content_test::rectOf(sheet, "edit_1_1.png").width,
              sound.width);  // the switch swaps in place
}

TEST(SharedContentLayout, PopupPanelsHoldTheirParts) {
    const std::string option = "common/img/popup/option/";
    const auto settings = pictureSize(option + "popup_back_4.png");
    // An exact match, unlike the minimums around it: x 351 is the middle of the panel only when
    // the panel is 702 wide.
    EXPECT_EQ(settings.width, 2 * 351);  // the privacy button is centred at x 351
    // The icon is centred at height 203 and the button at 99. The first check keeps the icon's far
    // edge within the panel, the next keeps the button from passing the zero edge, which a button
    // 198 high just reaches.
    EXPECT_GE(settings.height, 203 + pictureSize(option + "icon_setup_privacy.png").height / 2);
    EXPECT_GE(99 - pictureSize(option + "button.png").height / 2, 0);

    // Both popups use the same positions, icon at 291 and button at 73, and differ in their folder
    // and icon file, so one set of checks serves both.
    for (const std::string folder :
         {"common/img/popup/network/", "common/img/popup/maintenance/"}) {
        const auto panel = pictureSize(folder + "popup_back_3.png");
        const auto icon = pictureSize(folder + (folder.find("network") != std::string::npos
                                                    ? "icon_wifi.png"
                                                    : "icon_maintenance.png"));
        EXPECT_GE(panel.height, 291 + icon.height / 2) << folder;
        EXPECT_GE(73 - pictureSize(folder + "button.png").height / 2, 0) << folder;
        EXPECT_GE(panel.width, 480) << folder << ": two lines of message at size 36";
    }

    // The consent panel: rows at Hp - 165 and Hp - 253, touch areas from x 76 to 576, "View"
    // at x 664 and the Accept button at Hp - 351.
    const std::string privacy = "common/img/popup/privacy/";
    for (const std::string suffix : {"", "_en"}) {
        const auto panel = pictureSize(privacy + "popup" + suffix + ".png");
        const auto form = pictureSize(privacy + "form" + suffix + ".png");
        EXPECT_GE(panel.width, 664 + 40) << suffix;
        // The form picture is taken as centred in the panel and has to reach from x 76 or less to
        // x 689 or more, behind the touch areas and "View". In a panel 720 wide, a form of 660
        // spans 30 to 690 and passes; one of 640 ends at 680 and fails.
        EXPECT_LE((panel.width - form.width) / 2, 76) << suffix;
        EXPECT_GE((panel.width + form.width) / 2, 664 + 25) << suffix;
        EXPECT_GE(panel.height - 351 - pictureSize(privacy + "button_off.png").height / 2, 0);
        EXPECT_GE(pictureSize(privacy + "form_select" + suffix + ".png").width, form.width);
    }
    // The two pictures stand for one box in its two states, so equal widths keep it from changing
    // size when it is ticked.
    EXPECT_EQ(pictureSize(privacy + "check.png").width,
              pictureSize(privacy + "check_select.png").width);
}

}  // namespace

namespace {

// The message-box panel is drawn as nine slices with the middle third stretched: every row must
// be flat across the middle third, and every column flat down it, or stretching smears.
TEST(SharedContentLayout, ToastPanelStretchesCleanlyAsNineSlices) {
    SDL_Surface* loaded = IMG_Load((contentDir() / "image/toast/background.png").c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // Converting to a fixed four-byte format lets the test compare whole pixels, alpha included,
    // as single 32-bit values whatever format the file was loaded in.
    SDL_Surface* picture = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    // Freed before the result is checked, so the loaded surface is released even if the conversion
    // failed.
    SDL_FreeSurface(loaded);
    ASSERT_NE(picture, nullptr);
    auto pixel = [&](int x, int y) {
        // Rows are stepped by pitch, in bytes, because a surface row may be padded beyond w * 4.
        // There is no bounds check: x and y must lie inside the picture.
        return *reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(picture->pixels) +
                                                  static_cast<size_t>(y) * picture->pitch + x * 4);
    };
    const int w = picture->w, h = picture->h;
    // Counts differing pixels across both passes, so a bad panel gives one failure with a total
    // instead of one message per pixel.
    int smeared = 0;
    // Each row is compared with its own pixel in the middle column. At a width of 30, columns 10
    // to 19 must equal column 15; the outer thirds are free to vary.
    for (int y = 0; y < h; ++y) {
        for (int x = w / 3; x < 2 * w / 3; ++x)
            smeared += pixel(x, y) != pixel(w / 2, y);
    }
    // The same test turned round: within the middle third of the height, each column must equal
    // its own pixel in the middle row.
    for (int x = 0; x < w; ++x) {
        for (int y = h / 3; y < 2 * h / 3; ++y)
            smeared += pixel(x, y) != pixel(x, h / 2);
    }
    // Not fatal, so the surface is still freed below when the count is above zero.
    EXPECT_EQ(smeared, 0);
    SDL_FreeSurface(picture);
}

}  // namespace
