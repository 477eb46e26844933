#include "content/shared/SharedTexts.h"

#include "common/GameCatalog.h"

#include <cstdint>
#include <numbers>
#include <sstream>

#include <cairo.h>

#include "content/toolkit/Canvas.h"
#include "content/toolkit/XmlText.h"

namespace content::shared {

namespace {

struct GameTexts {
    const char* opText;
    const char* edText;
    int opVal[5], opSubVal[5], edVal[5];  // x, y from the top, face width, rotation, face index
};

// Index = game number: music, sketch book, stickers, hidden picture, spot the difference,
// jigsaw, sliding puzzle, matching cards.
const GameTexts kGames[GameCatalog::kGameCount] = {
    {"Let's make music together!",
     "What a lovely song!\nYou are a real musician!",
     {210, 420, 150, 0, 0},
     {820, 430, -140, 0, 1},
     {840, 430, 150, -8, 0}},
    {"Let's draw a picture!",
     "What a beautiful picture!\nYou are a great artist!",
     {210, 420, 150, 0, 1},
     {820, 430, -140, 0, 2},
     {957, 386, 116, -10, 1}},  // right of the picture frame, under the crayon friend
    {"Let's put the stickers in place!",
     "All the stickers are in place!\nWell done!",
     {210, 420, 150, 0, 2},
     {820, 430, -140, 0, 3},
     {840, 430, 150, 8, 2}},
    {"Can you find the hidden things?",
     "You found them all!\nSharp eyes!",
     {210, 420, 150, 0, 3},
     {820, 430, -140, 0, 4},
     {840, 430, 150, -6, 3}},
    {"Find what is different!",
     "You spotted every difference!\nGreat job!",
     {210, 420, 150, 0, 4},
     {820, 430, -140, 0, 5},
     {840, 430, 150, 6, 4}},
    {"Let's finish the puzzle!",
     "The puzzle is complete!\nWonderful!",
     {210, 420, 150, 0, 5},
     {820, 430, -140, 0, 6},
     {840, 430, 150, -8, 5}},
    {"Slide the pieces into place!",
     "You solved the puzzle!\nSo clever!",
     {210, 420, 150, 0, 6},
     {820, 430, -140, 0, 7},
     {840, 430, 150, 10, 6}},
    {"Find the matching cards!",
     "You matched all the cards!\nAmazing memory!",
     {210, 420, 150, 0, 7},
     {820, 430, -140, 0, 0},
     {840, 430, 150, -10, 7}},
};

const std::vector<StringEntry> kStrings = {
    {"ask_exit", "Do you want to stop playing\nand go back to the menu?"},
    {"finish", "Do you want to close the game box?"},
    {"no", "No"},
    {"yes", "Yes"},
};

std::string jsonString(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '\n') {
            out += "\\n";
        } else if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string jsonArray(const int (&values)[5]) {
    std::string out = "[";
    for (int i = 0; i < 5; ++i)
        out += (i ? ", " : "") + std::to_string(values[i]);
    return out + "]";
}

std::string stringsJson(const GameTexts& g) {
    std::ostringstream j;
    j << "{\n  \"opText\": " << jsonString(g.opText) << ",\n  \"edText\": " << jsonString(g.edText)
      << ",\n  \"opVal\": " << jsonArray(g.opVal) << ",\n  \"opSubVal\": " << jsonArray(g.opSubVal)
      << ",\n  \"edVal\": " << jsonArray(g.edVal) << "\n}\n";
    return j.str();
}

// A cap of hair over a round head of radius r centred at (cx, cy): a dome wider than the head,
// ending above the eyes in a row of curls.
void drawHair(Canvas& c, double cx, double cy, double r, Colour hair) {
    cairo_t* cr = c.cr();
    const double edge = cy - r * 0.42, halfWidth = r + 10;
    cairo_new_path(cr);
    cairo_save(cr);
    cairo_translate(cr, cx, edge);
    cairo_scale(cr, halfWidth, r * 0.78);
    cairo_arc(cr, 0, 0, 1, std::numbers::pi,
              2 * std::numbers::pi);  // the dome, left to right over the top
    cairo_restore(cr);
    constexpr int kCurls = 5;
    for (int i = 0; i < kCurls; ++i) {  // curls from right to left
        const double right = cx + halfWidth - i * 2 * halfWidth / kCurls;
        const double left = right - 2 * halfWidth / kCurls;
        cairo_curve_to(cr, right, edge + r * 0.26, left, edge + r * 0.26, left, edge);
    }
    cairo_close_path(cr);
    cairo_set_source_rgba(cr, hair.r, hair.g, hair.b, hair.a);
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, palette::outline.r, palette::outline.g, palette::outline.b, 1);
    cairo_set_line_width(cr, 4);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

// A round child's face with hair, cheeks and a big smile. The face's centre lies the recorded
// offset ABOVE the picture's centre: the ending moves the sprite down by that offset (along its
// own downward axis), which brings the face's centre onto the mark.
Canvas drawFace(int n) {
    const Colour hair[kFaceCount] = {palette::brown,  Colour::hex(0x3a2a4d), palette::orange,
                                     palette::yellow, Colour::hex(0x6b4226), palette::pink,
                                     palette::purple, Colour::hex(0x222222)};
    const Colour skin[3] = {palette::skin, Colour::hex(0xf1c27d), Colour::hex(0xc68642)};
    Canvas c(200, 200);
    const double cx = 100, cy = 100 - faceOffset(n);
    c.circle(cx, cy + 10, 70, skin[n % 3]);
    c.ellipse(cx - 70, cy + 14, 12, 16, skin[n % 3]);  // ears
    c.ellipse(cx + 70, cy + 14, 12, 16, skin[n % 3]);
    c.circle(cx, cy + 10, 66, skin[n % 3], palette::outline, 0);
    drawHair(c, cx, cy + 10, 70, hair[n]);
    c.smile(cx, cy + 14, 60);
    if (n % 2 == 1) {  // a bow for every other face
        c.circle(cx + 56, cy - 58, 12, palette::red);
        c.polygon({{cx + 56, cy - 58}, {cx + 82, cy - 74}, {cx + 82, cy - 42}}, palette::red);
        c.polygon({{cx + 56, cy - 58}, {cx + 30, cy - 74}, {cx + 30, cy - 42}}, palette::red);
    }
    return c;
}

}  // namespace

const std::vector<StringEntry>& stringTable() {
    return kStrings;
}

std::string stringTableXml(const std::vector<StringEntry>& entries) {
    std::ostringstream x;
    // The table's top-level element is the dict itself, as the app's reader expects.
    x << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<dict>\n";
    for (const auto& e : entries) {
        x << "    <key>" << XmlText::escape(e.key) << "</key>\n    <string>"
          << XmlText::escape(e.text) << "</string>\n";
    }
    x << "</dict>\n";
    return x.str();
}

int faceOffset(int n) {
    static const int8_t offsets[kFaceCount] = {8, 10, -6, 0, 10, 6, 4, -4};
    return offsets[n];
}

void writeSharedTexts(Output& out) {
    out.write("strings_game_en.xml", stringTableXml(kStrings));
    for (const GameCatalog::Entry& game : GameCatalog::kGames) {
        out.write(GameCatalog::folderOf(game.area) + "strings.json",
                  stringsJson(kGames[game.index]));
    }
    for (int n = 0; n < kFaceCount; ++n) {
        auto bytes = drawFace(n).toPng();
        // Picture decoders stop at the end chunk, so the offset byte after it is ours to read.
        bytes.push_back(static_cast<uint8_t>(static_cast<int8_t>(faceOffset(n))));
        out.write("face0_" + std::to_string(n) + ".png", bytes);
    }
    // Both texts faces need Hangul; the rounded Nanum face is friendly and has it.
    const char* font = fontPath(Font::Round);
    out.copy("myfont.ttf", font);
    out.copy("common/font/brumel.ttf", font);
}

}  // namespace content::shared
