/*
 * Maps a font choice to the absolute path of its TTF file, with DejaVu Sans Bold for values
 * outside the enum.
 */
#include "content/toolkit/Font.h"

namespace content {

const char* fontPath(Font font) {
    switch (font) {
        case Font::Round:
            return "/usr/share/fonts/truetype/nanum/NanumSquareRoundB.ttf";
        case Font::Gothic:
            return "/usr/share/fonts/truetype/nanum/NanumGothicBold.ttf";
        case Font::Sans:
            return "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    }
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
}

}  // namespace content
