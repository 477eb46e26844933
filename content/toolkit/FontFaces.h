#pragma once

#include "content/toolkit/Font.h"

typedef struct _cairo_font_face cairo_font_face_t;

namespace content {

// The cairo font faces of the generator's fonts, loaded once through FreeType and shared by every
// thread (cairo locks a FreeType face while it uses it). They live until the process ends.
class FontFaces {
  public:
    static cairo_font_face_t* face(Font font);
};

}  // namespace content
