/*
 * Writes the splash picture itself, then passes the same Output on to the writers of the shared
 * sheets, texts and sounds.
 */
#include "content/shared/SharedContent.h"

#include "content/shared/SharedSheets.h"
#include "content/shared/SharedSounds.h"
#include "content/shared/SharedTexts.h"
#include "content/shared/Splash.h"

namespace content {

void generateShared(Output& out) {
    out.write("main.jpg", shared::drawSplash().toJpeg(90));
    shared::writeSharedSheets(out);
    shared::writeSharedTexts(out);
    shared::writeSharedSounds(out);
}

}  // namespace content
