/*
 * Loads a font through FreeType on first request, wraps it as a cairo face and hands out that same
 * face afterwards. A single registry, created on first use, holds the library and the faces, and
 * its mutex covers the whole lookup and load.
 */
#include "content/toolkit/FontFaces.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <array>
#include <mutex>
#include <stdexcept>
#include <string>

namespace content {

namespace {

struct Registry {
    std::mutex mutex;
    FT_Library library = nullptr;
    // The Font value is the index into both arrays, so their size must grow with the enum.
    std::array<FT_Face, 3> ftFaces{};
    std::array<cairo_font_face_t*, 3> faces{};

    ~Registry() {
        for (size_t i = 0; i < faces.size(); ++i) {
            if (faces[i]) cairo_font_face_destroy(faces[i]);
        }
        // The FreeType faces stay: cairo may still cache scaled fonts that point at them.
    }
};

Registry& registry() {
    static Registry instance;
    return instance;
}

}  // namespace

// The registry keeps ownership, so callers must not destroy the result.
cairo_font_face_t* FontFaces::face(Font font) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    const auto index = static_cast<size_t>(font);
    if (r.faces[index]) return r.faces[index];
    if (!r.library && FT_Init_FreeType(&r.library) != 0) {
        throw std::runtime_error("FreeType did not start");
    }
    if (FT_New_Face(r.library, fontPath(font), 0, &r.ftFaces[index]) != 0) {
        throw std::runtime_error(std::string("cannot load font ") + fontPath(font));
    }
    r.faces[index] = cairo_ft_font_face_create_for_ft_face(r.ftFaces[index], 0);
    return r.faces[index];
}

}  // namespace content
